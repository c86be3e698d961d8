// The drum sequencer: a loop of eight steps over three rows of piglets (hi-hat, snare, bass drum),
// each switched on or off by a tap, and a big bird that starts and stops the loop when tapped and
// sets the tempo when dragged along its footprints. The whole grid on at the fastest tempo
// awards the slot's star at the end of a step.
#pragma once

#include "bonus/widgets.h"

#include <array>

namespace nf {

struct Game;

// A piglet of the grid; the sprite it shows is its state.
class PigletItem : public SpriteItem {
public:
    // Off, on, sounding in the current step, and on while the loop is stopped.
    std::string spriteDefault;
    std::string spriteOn;
    std::string spriteActive;
    std::string spriteSleep;
    // The scale of every look but the off one.
    double xOns = 1;
    double yOns = 1;
    // 1 (hi-hat) to 3 (bass drum).
    int row = 1;

    bool isOff() const { return sprite == spriteDefault; }
    void show(const std::string& look);
};

class PlayBirdItem : public SpriteItem {
public:
    std::string spriteDefault;
    std::string spritePressed;
    std::string spritePlay;
};

class SequencerPage : public Page {
public:
    explicit SequencerPage(Game& game);
    void update(Game& game, double dt);
    void checkComplete(Game& game);
    void playBirdAnimation(double dt);
    void play(Game& game, double dt);

    bool isPlaying = false;
    // The step being played, 0 to 7.
    int currentPosition = 0;
    // Seconds a step lasts.
    double currentTempo = 0.25;
    double timerTempo = 0;
    double timerPlayAnim = 0;
    bool birdAnimationClockwise = true;
    std::optional<std::vector<std::string>> activatedItems;
    bool dragging = false;
    double birdStartDraggingX = 0;
    // The bird was last held beyond the right end of its footprints.
    bool maxTempo = false;
    bool starAchieved = false;
    double barHeight = 0;
    // The footprints' width.
    double bfpw = 0;

    // Column by column, the row 1, 2 and 3 piglet of each.
    std::array<PigletItem*, 24> piglets{};
    PlayBirdItem* bird = nullptr;

private:
    void dragTempo(Game& game);
    void actOnRelease(Game& game);
    void toggleLoop(Game& game);
    void stopLoop();
    void placeMarker(Game& game);
    SpriteItem* highlight_ = nullptr;
    SpriteItem* shadow_ = nullptr;
};

} // namespace nf
