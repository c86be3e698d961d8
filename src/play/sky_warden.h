// The SkyWarden strike: the bait, called from the pause or the level-failed panel, is launched
// like a bird; from its first contact a clock runs, a giant bird dives at it, thumps the ground,
// throws the pigs up and breaks every joint, and when the clock runs out every pig left goes.
// Such a run scores as a percentage of the level's target, never as the level's score.
#pragma once

namespace nf {

struct Game;

// The strike clock at the bait's first contact, when the body dives in, and after the thump.
inline constexpr double kStrikeClockStart = 8.7;
inline constexpr double kStrikeArrivalSounds = 7.7;
inline constexpr double kStrikeBodyArrives = 6.2;
inline constexpr const char* kStrikeBodyName = "SkyWarden_a";

// Game modes of the two panels' SkyWarden buttons. From the pause panel the seated and waiting
// birds leave and the bait hops straight into the seat while the panel slides out; from the
// level-failed panel the bait is called as the next bird.
void launchWardenBaitFromPauseMenu(Game& game, double frameTime, double gameTime);
void launchWardenBait(Game& game, double frameTime, double gameTime);

// The strike body, diving from the left limit at a point (physics units).
void createSkyWarden(Game& game, double targetX, double targetY);

// Level-frame steps: the clock and the darkness fade; the bait and the strike body; the strike
// sequence (sounds, shake, the pigs cleared at 0, the joints broken); the bait's spin in flight.
void updateWardenClock(Game& game, double frameTime);
void updateWardenObjects(Game& game, double frameTime);
void updateStrikeSequence(Game& game, double frameTime);
void spinWardenBait(Game& game, double frameTime);

// A level load ends every strike: the body leaves through the removal path (the load then resets
// the strike's part of the play state with the other per-level parts). It also hands the pause
// and the level-failed panel their SkyWarden launches.
void resetSkyWardenForLevelLoad(Game& game);
// The two launches as the panels' SkyWarden buttons' game modes.
void offerSkyWardenLaunches(Game& game);

} // namespace nf
