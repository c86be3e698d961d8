// Recipes of the game's sound effects: impacts and breakage of the three block materials, bird
// and pig voices, explosions, the slingshot, menu clicks, jingles and the bonus screens' notes
// and drums. Each recipe takes the clip's own noise source and a variant number where a clip
// comes in several takes, and returns raw samples; the catalogue levels them.
#pragma once

#include "synth.h"

namespace nf::soundgen {

enum class Material { Wood, Rock, Light };

// Bird numbers follow the clip names: 1 to 6 the flock, 0 the big brother.
Samples materialCollision(Material material, int variant, Rng& rng);
Samples materialDamage(Material material, int variant, Rng& rng);
Samples materialDestroyed(Material material, int variant, Rng& rng);
// A seamless loop.
Samples materialRolling(Material material, Rng& rng);

Samples birdCollision(int bird, int variant, bool low, Rng& rng);
Samples birdFlying(int bird, Rng& rng);
Samples birdSelect(int bird, Rng& rng);
Samples birdMisc(int variant, Rng& rng);
Samples birdShot(int variant, Rng& rng);
Samples birdDestroyed(Rng& rng);
Samples birdNextMilitary(int variant, Rng& rng);
Samples redBirdYell(int variant, Rng& rng);
Samples birdPushingEggOut(Rng& rng);
Samples bigBrotherFlying(Rng& rng);
Samples bigBrotherAwakens(Rng& rng);
Samples bigBrotherSelect(Rng& rng);
Samples bigBrotherYell(Rng& rng);
Samples boomerangSelect(Rng& rng);
Samples boomerangSwish(Rng& rng);
Samples boomerangActivate(Rng& rng);

Samples pigCollision(int variant, Rng& rng);
Samples pigDamage(int variant, Rng& rng);
Samples pigIdle(int variant, Rng& rng);
Samples pigDestroyed(Rng& rng);
Samples pigStory(Rng& rng);

Samples levelFailedPiglets(int variant, Rng& rng);
Samples levelClearMilitary(int variant, Rng& rng);
Samples levelStartMilitary(int variant, Rng& rng);

// size 1 is the explosive box, less an egg's blast.
Samples explosion(double size, bool woodenBox, Rng& rng);
Samples slingshotStretched(Rng& rng);
Samples balloonPop(Rng& rng);
Samples trampoline(Rng& rng);
Samples starCollect(Rng& rng);
Samples buttonRadio(Rng& rng);
Samples goldenEgg(Rng& rng);
Samples ballBounce(Rng& rng);
Samples menuSelect(Rng& rng);
Samples menuConfirm(Rng& rng);
Samples menuBack(Rng& rng);
Samples specialBoost(Rng& rng);
Samples specialEgg(Rng& rng);
Samples specialGroup(Rng& rng);

Samples lanternBreak(Rng& rng);
Samples pumpkinSmash(int variant, Rng& rng);
Samples pumpkinBatsLaughter(int variant, Rng& rng);

// A bird's tweet at the given pitch, for the bird keyboard.
Samples keyboardNote(double hz, Rng& rng);
Samples drumKick(Rng& rng);
Samples drumHiHat(int variant, Rng& rng);
Samples drumSnare(int variant, Rng& rng);

} // namespace nf::soundgen
