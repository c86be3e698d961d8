// The slingshot and the bird queue: birds hop into the seat in launch order, the seated bird is
// picked and pulled back against the band, launched, and leaves a trail; the band springs back,
// and shot birds that have come to rest leave the level. Positions are physics units, trail
// points world units, the pointer screen pixels.
#pragma once

#include <optional>
#include <string>

namespace nf {

struct Game;

// The bird a level may launch as number `startNumber`: controllable, with that start number.
std::optional<std::string> getNextBird(const Game& game, int startNumber);
// The bird that takes the seat after the numbers below `startNumber`: the lowest start number
// at or above it, so a gap in the numbering (a level without a bird 1) is stepped over.
std::optional<std::string> nextBirdInQueue(const Game& game, int startNumber);

// Takes a bird out of the level with its particles and sound.
void removeBird(Game& game, const std::string& name);

// The queue step: the timer after a launch calls the next bird, which hops into the seat.
void animateBirdToSlingShot(Game& game, double frameTime);
// Volume of the next-bird sound: full with the view at the slingshot, 0.25 from three quarters
// of the way to the structure on.
double nextBirdVolume(const Game& game);

// A drag that starts near the seated bird picks it (one touch only).
void pickSeatedBird(Game& game);
// One frame of pulling the selected bird back against the band.
void pullBand(Game& game);
// The launch statistics, for a launch that a release of the button made (a button that is
// simply no longer held counts nothing).
void countLaunch(Game& game);
// Launches the selected bird along the pull; false when the release gave it no direction (the
// bird then stays seated).
bool launchSelectedBird(Game& game);

// The shot trails of this frame, then the seated bird held at the band's end, then the band
// springing back after a launch.
void recordShotTrails(Game& game);
void holdSeatedBird(Game& game);
void springBandBack(Game& game, double frameTime);
// Shot birds that have rested a second leave the level, once the camera follows nothing.
void removeRestingBirds(Game& game, double frameTime);

} // namespace nf
