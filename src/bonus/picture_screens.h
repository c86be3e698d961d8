// The two picture screens, each a single picture with one hidden two-finger gesture: the
// SkyWarden's beak to pull open over a golden-egg star, and the pig's nostrils to press until its
// nose falls off. Both record the star of their slot, only while it is started, with no popup.
#pragma once

#include "bonus/widgets.h"

namespace nf {

struct Game;

class WardenPage : public Page {
public:
    explicit WardenPage(Game& game);
    void update(Game& game, double dt);

    // The grab bands, fixed from the rest positions when the screen is built.
    struct BeakHitBoxes {
        // A touch must lie right of it.
        double x = 0;
        double beakUpperBotY = 0;
        double beakUpperTopY = 0;
        double beakLowerBotY = 0;
        double beakLowerTopY = 0;
    };

    double beakUpperY = 0;
    double beakLowerY = 0;
    // Rest positions; the open positions once the beak locks open.
    double beakUpperRestY = 0;
    double beakLowerRestY = 0;
    // The touch dragging each beak, -1 for none, with that touch's y and the beak's y at its anchor.
    int beakUpperDragTouchId = -1;
    int beakLowerDragTouchId = -1;
    double beakUpperDragStartCursorY = 0;
    double beakLowerDragStartCursorY = 0;
    double beakUpperDragStartY = 0;
    double beakLowerDragStartY = 0;
    BeakHitBoxes beakHitBoxes;
    // Vertical bounds of the tap that twitches the beak.
    double twitchBotY = 0;
    double twitchTopY = 0;
    // The upper beak's open position (it rises no higher) and the lower one's (it sinks no lower).
    double botLimit = 0;
    double topLimit = 0;
    bool beakTwitch = false;
    double beakTwitchTimer = 0;
    // False once the beak is locked open.
    bool beakMovable = true;
    bool drawStarEffect = false;
    // The slot's star was collected when the screen was built.
    bool starCollected = false;
    // The opening's star record and completion event have happened.
    bool opened = false;

private:
    void takeTouches(Game& game);
    void twitch(double dt);
    void open(Game& game);
    SpriteItem* beakUpper_ = nullptr;
    SpriteItem* beakLower_ = nullptr;
    SpriteItem* starEffect_ = nullptr;
};

class PiggyPage : public Page {
public:
    explicit PiggyPage(Game& game);
    void update(Game& game, double dt);

    bool starCollected = false;
    // The nostril gesture has happened, and the seconds since.
    bool drawStarEffect = false;
    double starAnimationTimer = 0;
    // The star moment (2.3 s after the gesture) has passed.
    bool starSoundPlayed = false;
    double nosey = 0;
    double nosevel = 0;
    double noseSpriteHeight = 0;
    bool noseTwitch = false;
    double noseTwitchTimer = 0;
    // Nostril centres and the nose's tap circle, as offsets from the screen centre.
    double leftNostrilX = 0;
    double leftNostrilY = 0;
    double rightNostrilX = 0;
    double rightNostrilY = 0;
    double nostrilRadius = 0;
    double hitboxX = 0;
    double hitboxY = 0;
    double noseRadius = 0;
    // The completion event has been sent.
    bool completionSent = false;

private:
    bool nostrilsPressed(Game& game) const;
    void trigger();
    void afterTrigger(Game& game, double dt);
    SpriteItem* nose_ = nullptr;
    SpriteItem* eyesOpen_ = nullptr;
    SpriteItem* starEffect_ = nullptr;
};

// Makes the picture screen that `currentPictureLevel` names; an unknown id makes none.
void initPictureLevel(Game& game);
// The picture-screen game mode: the current picture's update, then its drawing; nothing else.
void updatePictureLevel(Game& game, double frameTime, double gameTime);

} // namespace nf
