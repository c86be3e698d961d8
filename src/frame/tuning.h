// Tuning values of play, in force from the end of start-up for the whole run. The start values
// equal the tuned ones so that a level can be played in a test without the start-up.
#pragma once

namespace nf {

struct Tuning {
    double defaultForce = -925;
    double boostForce = -925;
    double collisionParticleForceThreshold = 10;
    double collisionSoundForceThreshold = 3;
    double blockDestroyedScoreIncrement = 500;
    double pigletteDestroyedScoreIncrement = 5000;
    double birdsLeftScoreIncrement = 10000;
};

} // namespace nf
