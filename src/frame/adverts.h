// Advert scheduling: a banner at each level start, hidden after 5 seconds, and a full-screen
// video advert asked for once a minute and shown at the next level start once ready. Only the
// "android" model shows adverts; on every other model each step does nothing and logs nothing,
// except that a dismissed full-screen advert still has the menus laid out again.
#pragma once

#include <optional>

namespace nf {

struct Game;

struct AdvertState {
    bool isShowingAd = false;
    // The banner's hiding has been asked for.
    bool isHidingAd = false;
    // Game time at which the banner on screen started or was last given a fresh 5 seconds.
    double lastAdTime = 0;
    bool videoAdRequested = false;
    // Game time of the last video shown; the first frame's time until then.
    std::optional<double> lastVideoAdTime;
};

// The frame loop's hooks: after a level start, the ready video, else the banner; every frame,
// after the clocks, the banner's hiding and the next video request.
void levelStartAdvertHook(Game& game);
void advertClockHook(Game& game);

void showAd(Game& game);
void hideAd(Game& game);
void showVideoAd(Game& game);

// The advert service's answers, between frames.
void requestAdSuccesful(Game& game);
void requestAdFailed(Game& game);
void startAdTimer(Game& game);
void fullScreenAdDismissed(Game& game);

} // namespace nf
