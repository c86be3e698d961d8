// Advert scheduling: inert on the shipped model, and on "android" the banner's five seconds, the
// video advert's minute, and the stand-in service that answers on a later frame.
#include "frame/adverts.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "platform/common/local_advert_service.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nf {
namespace {

using testing::TestGame;

// A binary fraction, so the clock lands exactly on the whole seconds the rules compare with.
constexpr double kFrame = 0.125;

// Installed as the current game mode by the fixture, so update() runs its frames with no mode
// logic mixed into what the tests observe.
void idleMode(Game&, double, double) {}

// Hands the service's answers to the game, as the app does.
class Forwarder : public AdvertListener {
public:
    explicit Forwarder(Game& game) : game_(game) {}
    // The nf:: is needed in these four overrides: inside the class the plain name finds the
    // member, which takes no Game, and the call would not compile.
    void requestAdSuccesful() override { nf::requestAdSuccesful(game_); }
    void requestAdFailed() override { nf::requestAdFailed(game_); }
    void startAdTimer() override { nf::startAdTimer(game_); }
    void fullScreenAdDismissed() override { nf::fullScreenAdDismissed(game_); }

private:
    Game& game_;
};

// Wires a loop: the game calls the service, the service answers the forwarder, and the forwarder
// calls back into the game. The answers move when poll() runs, so a test decides through frame()
// when they arrive.
struct AdvertsTest : ::testing::Test {
    explicit AdvertsTest(const char* model = "android", LocalAdvertService::Options options = {})
        : t(dataFor(model)), service({}, options), forwarder(*t.game) {
        game.services.adverts = &service;
        service.setListener(&forwarder);
        game.frame.currentGameMode = idleMode;
    }

    // Static because the constructor calls it while building t, before the fixture's members
    // exist.
    static GameData dataFor(const char* model) {
        GameData data;
        data.deviceModel = model;
        return data;
    }

    // One host frame: the service's answers first, then the game's frame.
    void frame() {
        // Polling first means that update() already sees the state this frame's answers have set.
        service.poll();
        update(game, kFrame, kFrame);
    }
    // Runs frames until the clock has reached the time, and none if it is already there. From a
    // clock at 1, framesUntil(3) runs 16 frames of 0.125 and stops at 3 itself, not one frame past
    // it.
    void framesUntil(double time) {
        // The clock is unset before the first update; -1 stands in for it so that the loop still
        // starts.
        while (game.frame.time.value_or(-1) < time - 1e-9) {
            frame();
        }
    }
    // Counts over the whole test, since the fixture never clears the calls. A second banner
    // therefore shows as 2, not as 1 again.
    int count(const std::string& call) const {
        const auto& calls = service.calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Matches a whole line anywhere in the log, so it tells that something was logged but not
    // when.
    bool logged(const std::string& line) const {
        const auto& lines = t.fakes->host.logLines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    const std::vector<std::string>& log() const { return t.fakes->host.logLines; }

    // Members are built in this order, and both game and forwarder are bound to what t owns, so t
    // has to stay first.
    TestGame t;
    Game& game = *t.game;
    LocalAdvertService service;
    Forwarder forwarder;
};

// The service stays connected here as well, so the silence comes from the device model and not
// from a missing service.
struct IphoneAdvertsTest : AdvertsTest {
    IphoneAdvertsTest() : AdvertsTest("iphone") {}
};

TEST_F(IphoneAdvertsTest, NothingRunsOrLogsButADismissedAdvertStillLaysTheMenusOut) {
    frame();
    levelStartAdvertHook(game);
    requestAdSuccesful(game);
    startAdTimer(game);
    requestAdFailed(game);
    // More than two minutes, long enough for an advert timer of a minute to have shown itself.
    framesUntil(130);
    EXPECT_TRUE(service.calls().empty());
    EXPECT_FALSE(game.frame.adverts.isShowingAd);
    EXPECT_FALSE(game.frame.adverts.videoAdRequested);
    EXPECT_TRUE(log().empty());

    // A layout resets a page's dim, which shows that the page and the popup were laid out.
    MenuPage page{"page"};
    MenuPage popup{"popup"};
    for (MenuPage* p : {&page, &popup}) {
        // A shade other than 0, or the reset checked at the end could not be told from the
        // starting state.
        p->backgroundOverlay = {"DIM_BLOCK", true, 0.5};
    }
    game.frame.currentMenuPage = &page;
    game.frame.popupPage = &popup;
    fullScreenAdDismissed(game);
    EXPECT_TRUE(game.frame.prepareMenusAfterAd);
    EXPECT_TRUE(logged("Fullscreen ad dismissed."));
    // The dismissal just raises the flag; it is the next update that lays out the menus and lowers
    // it.
    frame();
    EXPECT_FALSE(game.frame.prepareMenusAfterAd);
    EXPECT_DOUBLE_EQ(page.backgroundOverlay.shade, 0);
    EXPECT_DOUBLE_EQ(popup.backgroundOverlay.shade, 0);
}

TEST_F(AdvertsTest, TheStandInAnswersOnALaterFrameNeverInsideTheCall) {
    frame();
    levelStartAdvertHook(game);
    EXPECT_EQ(count("showBanner"), 1);
    EXPECT_FALSE(game.frame.adverts.isShowingAd);
    frame();
    EXPECT_TRUE(game.frame.adverts.isShowingAd);
    EXPECT_TRUE(logged("Starting Ad Timer, starting to show ad"));
}

TEST_F(AdvertsTest, ABannerIsHiddenOnTheFirstFrameMoreThanFiveSecondsAfterItStarted) {
    frame();
    levelStartAdvertHook(game);
    frame();
    // Taken from the game, not assumed, so the five seconds are measured from the moment the game
    // itself recorded.
    const double started = game.frame.adverts.lastAdTime;
    framesUntil(started + 5);
    // Exactly five seconds have passed and the banner stays, as the limit must be exceeded; the
    // frame at 5.125 hides it.
    EXPECT_EQ(count("hideBanner"), 0);
    frame();
    EXPECT_EQ(count("hideBanner"), 1);
    EXPECT_TRUE(logged("Trying to hide ad"));
    EXPECT_TRUE(logged("hideAd"));
}

TEST_F(AdvertsTest, ALevelStartDuringABannerGivesItAFreshFiveSeconds) {
    frame();
    levelStartAdvertHook(game);
    frame();
    framesUntil(3);
    levelStartAdvertHook(game);
    EXPECT_TRUE(logged("Still showing previous ad, reseting ad timer"));
    EXPECT_EQ(count("showBanner"), 1);
    // The second level start at 3 moves the limit to 8. With the first start still counting, the
    // banner would have gone soon after 5.
    framesUntil(8);
    EXPECT_EQ(count("hideBanner"), 0);
    frame();
    EXPECT_EQ(count("hideBanner"), 1);
}

TEST_F(AdvertsTest, AfterTheBannerIsHiddenTheNextLevelStartShowsANewOne) {
    frame();
    levelStartAdvertHook(game);
    frame();
    framesUntil(6);
    ASSERT_EQ(count("hideBanner"), 1);
    EXPECT_FALSE(game.frame.adverts.isShowingAd);
    EXPECT_FALSE(game.frame.adverts.isHidingAd);
    levelStartAdvertHook(game);
    EXPECT_EQ(count("showBanner"), 2);
    frame();
    // The second banner starts just after 6 and is due soon after 11, so 12.5 leaves room to
    // spare.
    framesUntil(12.5);
    EXPECT_EQ(count("hideBanner"), 2);
}

TEST_F(AdvertsTest, OneVideoIsRequestedAMinuteAfterTheFirstFrameAndShownAtTheNextLevelStart) {
    frame();
    framesUntil(60);
    EXPECT_EQ(count("requestVideo"), 0);
    frame();
    EXPECT_EQ(count("requestVideo"), 1);
    EXPECT_TRUE(logged("Requesting next video ad"));
    // Another 140 seconds go by without a second request, because videoAdRequested stays set until
    // the video is shown.
    framesUntil(200);
    EXPECT_EQ(count("requestVideo"), 1) << "no second request until the video has been shown";
    ASSERT_TRUE(service.videoReady());

    levelStartAdvertHook(game);
    EXPECT_EQ(count("showVideo"), 1);
    EXPECT_EQ(count("showBanner"), 0);
    EXPECT_TRUE(logged("Show video"));
    EXPECT_DOUBLE_EQ(*game.frame.adverts.lastVideoAdTime, *game.frame.time);
    // Clearing the flag at the showing is what lets the next minute end in a new request.
    EXPECT_FALSE(game.frame.adverts.videoAdRequested);
    frame();
    frame();
    EXPECT_TRUE(logged("Fullscreen ad dismissed."));
    // The video was shown at 200, so at 260 exactly 60 seconds have passed and that is not yet
    // enough; by 261 the request has gone out.
    framesUntil(260);
    EXPECT_EQ(count("requestVideo"), 1);
    framesUntil(261);
    EXPECT_EQ(count("requestVideo"), 2);
}

TEST_F(AdvertsTest, AVideoWaitsWhileABannerShowsAndRunsOnceTheBannerIsGone) {
    frame();
    levelStartAdvertHook(game);
    frame();
    framesUntil(3);
    // Asks by hand, flag and service both, because waiting a minute for the game's own request
    // would outlast the banner.
    game.frame.adverts.videoAdRequested = true;
    service.requestVideo();
    frame();
    frame();
    frame();
    ASSERT_TRUE(service.videoReady());
    // The video is ready and the clock is at 3.375, well inside the banner's five seconds, so the
    // banner alone holds it back.
    showVideoAd(game);
    EXPECT_TRUE(logged("Checking if it's time for video ad"));
    EXPECT_EQ(count("showVideo"), 0);
    framesUntil(7);
    ASSERT_EQ(count("hideBanner"), 1);
    levelStartAdvertHook(game);
    EXPECT_EQ(count("showVideo"), 1);
}

struct SucceedingBannerTest : AdvertsTest {
    // Static because its result is an argument of the base constructor, which runs before this
    // object is complete.
    static LocalAdvertService::Options succeeding() {
        LocalAdvertService::Options o;
        o.bannerAnswer = LocalAdvertService::BannerAnswer::RequestSucceeded;
        return o;
    }
    SucceedingBannerTest() : AdvertsTest("android", succeeding()) {}
};

TEST_F(SucceedingBannerTest, ASuccessfulRequestShowsTheBannerOnceAndStartsItsClock) {
    frame();
    levelStartAdvertHook(game);
    // Runs several polls, so that an answer to the game's second showBanner would have had time to
    // come.
    framesUntil(1);
    EXPECT_TRUE(logged("requestAdSuccesful"));
    EXPECT_TRUE(logged("showAdvertisement"));
    EXPECT_TRUE(game.frame.adverts.isShowingAd);
    // The game shows the banner again on success; the service does not answer that a second time.
    EXPECT_EQ(count("showBanner"), 2);
    // A second line would mean that success shows the banner, which succeeds again, and so on for
    // as long as frames run.
    EXPECT_EQ(std::count(log().begin(), log().end(), "requestAdSuccesful"), 1);
}

// Drives the service without a Game, one poll at a time: the banner fails on the first, the video
// starts on the second and is dismissed on the third.
TEST(LocalAdvertService, AnswersWaitForTheirPolls) {
    struct Record : AdvertListener {
        void requestAdSuccesful() override { calls.push_back("success"); }
        void requestAdFailed() override { calls.push_back("failed"); }
        void startAdTimer() override { calls.push_back("timer"); }
        void fullScreenAdDismissed() override { calls.push_back("dismissed"); }
        std::vector<std::string> calls;
    } listener;
    LocalAdvertService::Options options;
    options.bannerAnswer = LocalAdvertService::BannerAnswer::RequestFailed;
    options.videoReadyAfterPolls = 2;
    options.videoDismissedAfterPolls = 1;
    LocalAdvertService service({}, options);
    service.setListener(&listener);

    service.showBanner();
    service.requestAndShowVideo();
    EXPECT_TRUE(listener.calls.empty());
    service.poll();
    EXPECT_EQ(listener.calls, std::vector<std::string>{"failed"});
    EXPECT_FALSE(service.bannerShowing());
    service.poll();
    EXPECT_TRUE(service.videoShowing()) << "requested and shown as soon as it is ready";
    // Showing the video uses it up, which is why the later showVideo() has nothing to show.
    EXPECT_FALSE(service.videoReady());
    service.poll();
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed", "dismissed"}));
    service.showVideo();
    // With dismissal set to one poll, a video wrongly shown would add a third answer here.
    service.poll();
    EXPECT_EQ(listener.calls.size(), 2u) << "no video is ready, so none is shown";
}

} // namespace
} // namespace nf
