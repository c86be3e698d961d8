// Advert scheduling (see adverts.h).
#include "frame/adverts.h"

#include "frame/device_models.h"
#include "frame/game.h"

namespace nf {

namespace {

// The limit is compared with a strict greater-than, so a banner started at game time 10 is still
// up at 15 and goes at the first frame after that.
constexpr double kBannerSeconds = 5;
constexpr double kVideoIntervalSeconds = 60;

bool showsAdverts(const Game& game) {
    return deviceModelOf(game).adverts;
}

// Stamps and comparisons here use game time. Before the clock has a value it reads as 0.
double now(const Game& game) {
    return game.frame.time.value_or(0);
}

} // namespace

void levelStartAdvertHook(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    // One level start takes one branch only. If a banner is still marked as showing, showVideoAd
    // declines and the ready video waits for a later start.
    if (game.services.adverts->videoReady()) {
        showVideoAd(game);
    } else {
        showAd(game);
    }
}

void advertClockHook(Game& game) {
    AdvertState& ads = game.frame.adverts;
    // Set ahead of the model check and before the dereference below. With a first frame at time 2,
    // the first video request comes after 62.
    if (!ads.lastVideoAdTime) {
        ads.lastVideoAdTime = now(game);
    }
    if (!showsAdverts(game)) {
        return;
    }
    if (ads.isShowingAd && !ads.isHidingAd && now(game) - ads.lastAdTime > kBannerSeconds) {
        ads.isHidingAd = true;
        hideAd(game);
    }
    // One request at a time: the flag holds back further ones until showVideoAd clears it.
    if (!ads.videoAdRequested && !game.services.adverts->videoReady() &&
        now(game) - *ads.lastVideoAdTime > kVideoIntervalSeconds) {
        game.services.adverts->requestVideo();
        ads.videoAdRequested = true;
        game.log("Requesting next video ad");
    }
}

void showAd(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    AdvertState& ads = game.frame.adverts;
    game.log("Trying to show ad");
    // The showing flag is not set here but by requestAdSuccesful or startAdTimer. For a banner
    // already up only the clock restarts: started at 10 and renewed at 13, it goes after 18.
    if (!ads.isShowingAd) {
        game.log("showAd");
        game.services.adverts->showBanner();
    } else {
        game.log("Still showing previous ad, reseting ad timer");
        ads.lastAdTime = now(game);
    }
}

void hideAd(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    AdvertState& ads = game.frame.adverts;
    game.log("Trying to hide ad");
    if (ads.isShowingAd) {
        game.services.adverts->hideBanner();
        game.log("hideAd");
    }
    // Nothing else says the banner has gone; left set, both flags would keep every later
    // banner and video from showing.
    ads.isShowingAd = false;
    ads.isHidingAd = false;
}

void showVideoAd(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    AdvertState& ads = game.frame.adverts;
    game.log("Checking if it's time for video ad");
    if (game.services.adverts->videoReady() && !ads.isShowingAd) {
        game.log("Show video");
        game.services.adverts->showVideo();
        // The next interval runs from the showing, not from the request.
        ads.lastVideoAdTime = now(game);
        ads.videoAdRequested = false;
    }
}

void requestAdSuccesful(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    AdvertState& ads = game.frame.adverts;
    game.log("requestAdSuccesful");
    game.log("showAdvertisement");
    ads.lastAdTime = now(game);
    ads.isShowingAd = true;
    ads.isHidingAd = false;
    game.services.adverts->showBanner();
}

void requestAdFailed(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    game.log("requestAdFailed");
}

void startAdTimer(Game& game) {
    if (!showsAdverts(game)) {
        return;
    }
    AdvertState& ads = game.frame.adverts;
    ads.isShowingAd = true;
    ads.lastAdTime = now(game);
    game.log("Starting Ad Timer, starting to show ad");
}

void fullScreenAdDismissed(Game& game) {
    game.log("Fullscreen ad dismissed.");
    // Only a mark is left here; the menus are not laid out within this call.
    game.frame.prepareMenusAfterAd = true;
}

} // namespace nf
