// The sound-screen mode on the reference screen (480 by 320): the sound-effect board acting out a
// shot and its hidden order, the radio's presets, wheel, needle and hidden station, and what the
// mode gives all four screens: the sound button, the back button, the play flag, the star popup
// that holds their input, and screen ids that name nothing.
#include "bonus/radio.h"
#include "bonus/sound_board.h"
#include "frame/sound_switch.h"

#include "support/bonus_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nf {
namespace {

using testing::BonusGame;

// The board's buttons, by their place in its table.
enum Button {
    Ice = 1,
    Wood,
    Stone,
    Tnt,
    Slingshot,
    PigKing,
    PigOld,
    PigHelmet,
    PigSmall,
    LevelFail,
    LevelStart,
    BirdWhite,
    BirdBlack,
    BirdYellow,
    BirdRed,
    BirdBlue,
};

struct BoardTest : ::testing::Test {
    BonusGame t;
    BoardTest() { t.enterSound("SOUNDBOARD1", 4); }
    SoundboardPage& board() { return *t.game->bonus.soundboardPage; }
    void press(Button b) {
        const SoundPageItem& item = board().items[static_cast<std::size_t>(b)];
        t.touch(item.x, item.y);
    }
    void pressAll(std::initializer_list<Button> buttons) {
        for (Button b : buttons) {
            press(b);
        }
    }
    std::string lastSound() const { return t.audio.plays.empty() ? "" : t.audio.plays.back().id; }
    // The last sound was this clip, or one of this audio group's.
    bool lastSoundWas(const std::string& name) const {
        const std::string last = lastSound();
        const auto& groups = t.game->audio.audioGroups;
        if (auto it = groups.find(name); it != groups.end()) {
            return std::find(it->second.begin(), it->second.end(), last) != it->second.end();
        }
        return last == name;
    }
};

TEST_F(BoardTest, TheHiddenOrderAwardsTheStarWithItsPopupOncePerVisit) {
    EXPECT_EQ(t.eventsNamed("Golden egg level started"),
              (std::vector<std::string>{"Golden egg level started | Level=SOUNDBOARD1"}));
    // The explosive, a block in flight and the flying bird's own button sit between the steps.
    pressAll({Slingshot, Tnt, BirdRed, Wood, BirdRed, PigSmall});
    EXPECT_EQ(board().starState, 3);
    EXPECT_EQ(t.slot("Level4"), 1) << "started on entry, not yet won";
    press(LevelStart);
    EXPECT_EQ(board().starState, 0);
    EXPECT_EQ(board().state, 0);
    EXPECT_EQ(t.slot("Level4"), 2);
    EXPECT_EQ(t.game->highscores["SOUNDBOARD1"]["completed"], DataValue(true));
    EXPECT_EQ(t.eventsNamed("Golden egg level completed"),
              (std::vector<std::string>{"Golden egg level completed | Level=SOUNDBOARD1"}));
    EXPECT_EQ(t.game->frame.popupPage, &t.game->menu.goldenEggStarAchievedPage);
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);

    // Under the popup the board takes no press.
    const std::size_t plays = t.audio.plays.size();
    press(Slingshot);
    EXPECT_EQ(t.audio.plays.size(), plays);
    t.steps(200);
    ASSERT_EQ(t.game->frame.popupPage, nullptr);
    pressAll({Slingshot, BirdBlue, PigKing, LevelStart});
    EXPECT_TRUE(lastSoundWas("level_start_military")) << "the order's sounds still play";
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    EXPECT_EQ(t.eventsNamed("Golden egg level completed").size(), 1u);
}

TEST_F(BoardTest, AWrongPressStartsTheOrderOverAndTheSlingshotAlwaysCountsAsItsFirstStep) {
    struct Case {
        std::vector<Button> presses;
        int starState;
    };
    const Case cases[] = {
        {{Slingshot, Ice}, 0},               // a block while armed ends the shot and the order
        {{Slingshot, BirdRed, Ice, Tnt}, 2}, // a block in flight and the explosive keep it
        {{Slingshot, BirdRed, BirdBlue}, 0}, // another bird in flight
        {{Slingshot, PigOld}, 0},            // a pig with no bird in flight
        {{Slingshot, BirdRed, PigOld, Slingshot}, 1},
        {{Slingshot, BirdRed, BirdRed, PigHelmet}, 3}, // the special, then the pig
        {{LevelStart}, 0},
    };
    for (const Case& c : cases) {
        t.enterSound("SOUNDBOARD1", 4);
        for (Button b : c.presses) {
            press(b);
        }
        EXPECT_EQ(board().starState, c.starState)
            << "after " << c.presses.size() << " presses ending in " << c.presses.back();
    }
    // A press between the buttons changes nothing.
    t.enterSound("SOUNDBOARD1", 4);
    pressAll({Slingshot, BirdRed});
    const std::size_t plays = t.audio.plays.size();
    t.touch(120, 230);
    EXPECT_EQ(t.audio.plays.size(), plays);
    EXPECT_EQ(board().starState, 2);
    EXPECT_EQ(board().state, 2);
}

TEST_F(BoardTest, TheButtonsActOutAShot) {
    struct Case {
        Button button;
        const char* sound;
        int state;
    };
    // One shot after another, each row pressed after the rows above it.
    const Case shot[] = {
        {Wood, "wood_collision", 0},
        {Slingshot, "slingshot_stretched", 1},
        {BirdYellow, "bird_03_flying", 2},
        {Stone, "rock_destroyed", 2},
        {BirdYellow, "special_boost", 3},
        {BirdYellow, "bird_03_collision", 3},
        {Ice, "light_destroyed", 3},
        {PigKing, "piglette_destroyed", 0},
        {PigKing, "piglette", 0},
        {BirdRed, "bird_misc", 0},
        {Slingshot, "slingshot_stretched", 1},
        {BirdWhite, "bird_05_flying", 2},
        {BirdBlack, "bird_misc", 0},
        {Tnt, "tnt_explodes", 0},
    };
    for (const Case& c : shot) {
        press(c.button);
        EXPECT_TRUE(lastSoundWas(c.sound)) << "button " << c.button << " sounded " << lastSound();
        EXPECT_EQ(board().state, c.state) << "button " << c.button;
    }
    EXPECT_EQ(t.audio.plays.back().track, std::optional(0));

    // Level start pressed again while its jingle plays stops it before the next one starts.
    press(LevelStart);
    const std::string first = lastSound();
    press(LevelStart);
    EXPECT_NE(std::find(t.audio.stopped.begin(), t.audio.stopped.end(), first), t.audio.stopped.end());

    // A pressed button is drawn larger for 0.2 s.
    press(Tnt);
    auto tntDraw = [&] {
        for (const auto& d : t.sprites.draws) {
            if (d.key == "SOUNDBOARD_1_TNT") {
                return d.transform.sx;
            }
        }
        return 0.0;
    };
    t.sprites.draws.clear();
    t.step();
    EXPECT_DOUBLE_EQ(tntDraw(), 1.1);
    t.steps(12);
    t.sprites.draws.clear();
    t.step();
    EXPECT_DOUBLE_EQ(tntDraw(), 1);
}

struct RadioTest : ::testing::Test {
    BonusGame t;
    RadioTest() { t.enterSound("RADIO", 7); }
    RadioPage& r() { return *t.game->bonus.radioPage; }
    // The centre of a sprite drawn by its pivot at the screen's centre.
    std::pair<double, double> centreOf(const std::string& sprite) {
        const SpriteSize s = t.sprites.sizes.at(sprite);
        return {240 - s.pivotX + s.width / 2, 160 - s.pivotY + s.height / 2};
    }
    std::pair<double, double> preset(int n) {
        return centreOf("SOUNDBOARD_2_BUTTON_UP_" + std::to_string(n));
    }
    void tapPreset(int n) { t.touch(preset(n).first, preset(n).second); }
    // Grabs the wheel at its right edge and turns it by `radians` on the screen (clockwise when
    // positive), a small step a frame, without letting go.
    void turnWheel(double radians) {
        const auto [cx, cy] = centreOf("SOUNDBOARD_2_WHEEL");
        const double radius = 20;
        t.step({BonusGame::down(cx + radius, cy)});
        const int steps = static_cast<int>(std::ceil(std::abs(radians) / 0.2));
        for (int i = 1; i <= steps; ++i) {
            const double a = radians * i / steps;
            t.step({BonusGame::move(cx + radius * std::cos(a), cy + radius * std::sin(a))});
        }
    }
    void runTravel() {
        for (int i = 0; i < 200 && r().animating; ++i) {
            t.step();
        }
    }
    int clicks() const { return t.audio.playsOf("button_radio"); }
};

TEST_F(RadioTest, APresetClicksAtOnceTheNeedleGlidesAndItsTuneLoopsOnArrival) {
    EXPECT_EQ(t.eventsNamed("Golden egg level started"),
              (std::vector<std::string>{"Golden egg level started | Level=RADIO"}));
    const double start = r().indicatorX;
    tapPreset(3);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(r().radioSwitches, (std::array<int, 4>{0, 0, 1, 0}));
    const double before = r().indicatorX;
    t.step();
    EXPECT_NEAR(r().indicatorX - before, r().defaultMultiplier / 60, 1e-9);
    EXPECT_GT(before, start - 1e-9);
    runTravel();
    EXPECT_DOUBLE_EQ(r().indicatorX, r().presetCoords[2]);
    EXPECT_EQ(clicks(), 1) << "no second click on arrival";
    const std::vector<testing::FakeAudio::Play> tune = t.audio.playsNamed("ambient_theme2");
    ASSERT_EQ(tune.size(), 1u);
    EXPECT_TRUE(tune[0].looped);
    EXPECT_DOUBLE_EQ(tune[0].volume, 0.8);
    EXPECT_TRUE(r().musicPlaying);

    // The pressed preset ignores a press; another stops the tune and clears its flag.
    tapPreset(3);
    EXPECT_EQ(clicks(), 1);
    tapPreset(1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_FALSE(r().musicPlaying);
    runTravel();
    EXPECT_EQ(t.audio.playsOf("title_theme"), 1);
    EXPECT_EQ(t.slot("Level7"), 1) << "no star from a preset";
}

TEST_F(RadioTest, TheWheelStopsAtTheEndStationsTurningStopsTheTuneAndLettingGoSnapsToTheNearest) {
    tapPreset(1);
    runTravel();
    ASSERT_TRUE(r().musicPlaying);
    // Turned back from station 1 the needle and the wheel stay put, but the tune stops.
    const double wheelAngle = r().items[3].angle;
    turnWheel(-1.0);
    EXPECT_DOUBLE_EQ(r().indicatorX, r().presetCoords[0]);
    EXPECT_DOUBLE_EQ(r().items[3].angle, wheelAngle);
    EXPECT_FALSE(r().musicPlaying);
    t.step({BonusGame::up()});
    runTravel();
    EXPECT_EQ(clicks(), 2) << "the snap clicks on arrival";

    // Turned far to the right the needle stops at station 4.
    turnWheel(14.0);
    EXPECT_DOUBLE_EQ(r().indicatorX, r().presetCoords[3]);
    t.step({BonusGame::up()});
    runTravel();
    EXPECT_EQ(r().radioSwitches, (std::array<int, 4>{0, 0, 0, 1}));

    // Turned back to a little past halfway from preset 2 to the hidden station, let go: the
    // hidden station, with its pair shown pressed, the funky tune and the star.
    const double target = (r().presetCoords[1] + r().presetCoords[4]) / 2 + 2;
    turnWheel(-(r().presetCoords[3] - target) / 12);
    EXPECT_NEAR(r().indicatorX, target, 0.5);
    t.step({BonusGame::up()});
    EXPECT_EQ(r().radioSwitches, (std::array<int, 4>{0, 1, 1, 0}));
    runTravel();
    EXPECT_DOUBLE_EQ(r().indicatorX, r().presetCoords[4]);
    EXPECT_EQ(t.audio.playsOf("funky_theme"), 1);
    EXPECT_EQ(t.slot("Level7"), 2);
}

TEST_F(RadioTest, TwoPresetsHeldTuneToTheHiddenStationOnceTheFingersLiftAndTheStarComesOncePerVisit) {
    const auto [x1, y1] = preset(1);
    const auto [x4, y4] = preset(4);
    t.step({BonusGame::down(x1, y1), BonusGame::down(x4, y4, 1)});
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(r().radioSwitches, (std::array<int, 4>{1, 0, 0, 1}));
    const double held = r().indicatorX;
    t.steps(10);
    EXPECT_DOUBLE_EQ(r().indicatorX, held) << "no travel while two fingers are down";
    EXPECT_GT(r().birdDanceY, 0) << "the bird dances from the moment the station is chosen";
    t.step({BonusGame::up(), BonusGame::up(1)});
    runTravel();
    EXPECT_EQ(t.slot("Level7"), 2);
    EXPECT_EQ(t.game->highscores["RADIO"]["completed"], DataValue(true));
    EXPECT_EQ(t.audio.playsOf("funky_theme"), 1);
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    t.step();
    ASSERT_EQ(t.game->frame.popupPage, &t.game->menu.goldenEggStarAchievedPage);

    // Under the popup the needle stands and presets take nothing; the bird keeps dancing.
    const double dance = r().birdDanceY;
    tapPreset(2);
    EXPECT_EQ(clicks(), 1);
    EXPECT_NE(r().birdDanceY, dance);
    t.steps(200);
    ASSERT_EQ(t.game->frame.popupPage, nullptr);

    // Held again while tuned there, two presets only change which show pressed.
    const auto [x2, y2] = preset(2);
    const auto [x3, y3] = preset(3);
    t.step({BonusGame::down(x2, y2), BonusGame::down(x3, y3, 1)});
    EXPECT_EQ(r().radioSwitches, (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ(clicks(), 1);
    t.step({BonusGame::up(), BonusGame::up(1)});

    // Another station, then the hidden one again: no second star in the visit; the hop ends.
    tapPreset(4);
    runTravel();
    t.steps(40);
    EXPECT_DOUBLE_EQ(r().birdDanceY, 0);
    t.step({BonusGame::down(x1, y1), BonusGame::down(x4, y4, 1)});
    t.step({BonusGame::up(), BonusGame::up(1)});
    runTravel();
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    EXPECT_EQ(t.eventsNamed("Golden egg level completed").size(), 1u);
}

// The sound button in the top-left corner and the back button in the bottom-left one.
constexpr double kSoundX = 10, kSoundY = 10, kBackX = 10, kBackY = 310;

TEST(SoundScreens, TheSoundButtonSwitchesTheSoundStoppingEveryClipButTheRadiosTune) {
    for (const char* id : {"SOUNDBOARD1", "RADIO"}) {
        SCOPED_TRACE(id);
        BonusGame t;
        t.enterSound(id, 4);
        t.audio.play("title_theme", 0.8, true, std::nullopt);
        t.touch(kSoundX, kSoundY);
        EXPECT_TRUE(soundSwitchedOff(*t.game));
        EXPECT_NE(std::find(t.writes().begin(), t.writes().end(), "settings.tbl"), t.writes().end());
        const bool radio = std::string(id) == "RADIO";
        EXPECT_EQ(t.audio.isPlaying("title_theme"), radio) << "the radio leaves its tune to the fade";
        t.touch(kSoundX, kSoundY);
        EXPECT_FALSE(soundSwitchedOff(*t.game));
    }
}

TEST(SoundScreens, ATuneStartedWithTheSoundOffPlaysOnceMoreWhenItIsSwitchedOn) {
    BonusGame t;
    t.enterSound("RADIO", 7);
    t.touch(kSoundX, kSoundY);
    RadioPage& r = *t.game->bonus.radioPage;
    t.audio.stopAll();
    const SpriteSize up = t.sprites.sizes.at("SOUNDBOARD_2_BUTTON_UP_2");
    const double x = 240 - up.pivotX + up.width / 2, y = 160 - up.pivotY + up.height / 2;
    t.touch(x, y);
    t.steps(60);
    ASSERT_TRUE(r.musicPlaying);
    EXPECT_EQ(t.audio.playsOf("ambient_theme1"), 1);
    // The fade over, nothing sounds; switched on, the tune plays again, and only once.
    t.audio.stopAll();
    t.touch(kSoundX, kSoundY);
    EXPECT_EQ(t.audio.playsOf("ambient_theme1"), 2);
    t.touch(kSoundX, kSoundY);
    t.touch(kSoundX, kSoundY);
    EXPECT_EQ(t.audio.playsOf("ambient_theme1"), 2) << "a tune that plays is never started again";
}

TEST(SoundScreens, TheDrumsAndTheRadioKeepThePlayFlagOnUntilTheBackButtonReturnsToTheBonusPage) {
    struct Case {
        const char* id;
        int slot;
        bool playOn;
    };
    for (const Case& c : {Case{"KEYBOARD", 12, false}, Case{"SEQUENCER", 17, true},
                          Case{"SOUNDBOARD1", 4, false}, Case{"RADIO", 7, true}}) {
        SCOPED_TRACE(c.id);
        BonusGame t;
        t.enterSound(c.id, c.slot);
        t.steps(5);
        EXPECT_EQ(t.fakes->host.playOn(), c.playOn);
        t.audio.play("title_theme", 0.8, true, std::nullopt);
        t.step({BonusGame::down(kBackX, kBackY)});
        EXPECT_FALSE(t.audio.isPlaying("title_theme"));
        EXPECT_FALSE(t.fakes->host.playOn());
        EXPECT_EQ(t.game->frame.currentGameMode, gotoLevelSelectionGoldenEggs);
        t.step({BonusGame::up()});
        t.step();
        EXPECT_EQ(t.game->frame.currentMenuPage, &t.game->menu.levelSelectionPagesGoldenEggs);
    }
}

TEST(SoundScreens, AnUnknownScreenBuildsNothingAndSaysSoWhileItsButtonsStillWork) {
    BonusGame t;
    t.enterSound("JUKEBOX", 4);
    EXPECT_EQ(t.logLinesWith("JUKEBOX"), 1);
    EXPECT_TRUE(t.eventsNamed("Golden egg level started").empty());
    t.touch(kSoundX, kSoundY);
    EXPECT_TRUE(soundSwitchedOff(*t.game));
    t.step({BonusGame::down(kBackX, kBackY)});
    EXPECT_EQ(t.game->frame.currentGameMode, gotoLevelSelectionGoldenEggs);
}

TEST(SoundScreens, AChangeOfScreenSizeStartsTheScreenOver) {
    BonusGame t;
    t.enterSound("SOUNDBOARD1", 4);
    SoundboardPage* first = t.game->bonus.soundboardPage.get();
    first->starState = 2;
    t.fakes->host.width = 568;
    t.step();
    ASSERT_NE(t.game->bonus.soundboardPage, nullptr);
    EXPECT_EQ(t.game->bonus.soundboardPage->starState, 0);
    EXPECT_EQ(t.eventsNamed("Golden egg level started").size(), 2u) << "the start event again";
}

} // namespace
} // namespace nf
