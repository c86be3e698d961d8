// Idle life of the characters: pigs blink, grunt (louder the nearer the view) and all grin once
// the level is lost; birds not yet launched blink or yell now and then, and those not in the
// slingshot hop on the ground, sometimes rolling over, and hop high without pause once the
// level is won. Timers are seconds drawn from the game's random generator.
#pragma once

namespace nf {

struct Game;

// One play frame of the idle animations.
void updateCharacterAnimations(Game& game, double frameTime);

} // namespace nf
