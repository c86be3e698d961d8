// The bird keyboard on the reference screen: keys pressed and sounded by touches, up to three
// notes of a key at once, the record of notes cut back by a wrong note, the trigger tune that
// brings the reward tune and the star, the click areas of C and D, the pressed key's hit test,
// the sound switched off, and tunes that name no key.
#include "bonus/keyboard.h"

#include "support/bonus_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::BonusGame;

struct Point {
    double x, y;
};

Point keyAt(std::string_view key) {
    static const std::map<std::string, Point, std::less<>> keys = {
        {"C", {39, 221}},  {"Cis", {72, 132}}, {"D", {123, 218}},   {"dis", {168, 132}},
        {"E", {212, 218}}, {"F", {315, 215}},  {"Fis", {392, 134}}, {"G", {434, 222}},
    };
    return keys.find(key)->second;
}

struct KeyboardTest : ::testing::Test {
    BonusGame t;
    KeyboardTest() { t.enterSound("KEYBOARD", 12); }
    KeyboardPage& k() { return *t.game->bonus.keyboardPage; }
    void tapKey(std::string_view key) { t.touch(keyAt(key).x, keyAt(key).y); }
    void play(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            tapKey(key);
        }
    }
    // The notes played since play n, as key names.
    std::vector<std::string> notesSince(std::size_t n) const {
        std::vector<std::string> out;
        for (std::size_t i = n; i < t.audio.plays.size(); ++i) {
            if (t.audio.plays[i].id.rfind("note", 0) == 0) {
                out.push_back(t.audio.plays[i].id.substr(4));
            }
        }
        return out;
    }
    bool pressed(const char* key) { return k().notes[key].pressed; }
};

TEST_F(KeyboardTest, TheTriggerTuneBringsTheRewardTuneAndTheStarOnce) {
    EXPECT_EQ(t.eventsNamed("Golden egg level started"),
              (std::vector<std::string>{"Golden egg level started | Level=KEYBOARD"}));
    play({"C", "E", "G", "E"});
    // The last note of the trigger is held through the reward tune's first wait.
    t.step({BonusGame::down(keyAt("C").x, keyAt("C").y)});
    EXPECT_TRUE(k().playMelody);
    const std::size_t start = t.audio.plays.size();
    t.step({BonusGame::up()});
    t.steps(28);
    EXPECT_TRUE(pressed("C"));
    EXPECT_TRUE(notesSince(start).empty());
    t.steps(240);
    EXPECT_EQ(notesSince(start),
              (std::vector<std::string>{"C", "dis", "F", "G", "F", "dis", "C", "dis", "F", "G", "dis", "C"}));
    EXPECT_FALSE(k().playMelody);
    EXPECT_TRUE(k().sessionStarCollected);
    EXPECT_EQ(t.slot("Level12"), 2);
    EXPECT_EQ(t.game->highscores["KEYBOARD"]["completed"], DataValue(true));
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    EXPECT_EQ(t.game->frame.popupPage, &t.game->menu.goldenEggStarAchievedPage);

    // Under the popup the keys keep their looks and take no touch.
    const std::size_t underPopup = t.audio.plays.size();
    tapKey("G");
    EXPECT_TRUE(notesSince(underPopup).empty());
    t.steps(200);
    // Played again in the same visit, the trigger plays its notes only.
    t.audio.endOncePlays();
    const std::size_t again = t.audio.plays.size();
    play({"C", "E", "G", "E", "C"});
    t.steps(300);
    EXPECT_EQ(notesSince(again), (std::vector<std::string>{"C", "E", "G", "E", "C"}));
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
}

TEST_F(KeyboardTest, AHeldKeySoundsOnceATouchAgainOverlapsAndAFullKeyStaysSilent) {
    t.step({BonusGame::down(keyAt("F").x, keyAt("F").y)});
    t.steps(10);
    EXPECT_EQ(t.audio.playsOf("noteF"), 1) << "holding does not repeat";
    EXPECT_TRUE(pressed("F"));
    t.step({BonusGame::up()});
    t.step();
    EXPECT_FALSE(pressed("F"));
    tapKey("F");
    tapKey("F");
    EXPECT_EQ(t.audio.playsOf("noteF"), 3);
    EXPECT_EQ(k().notes["F"].playCounter, 3);
    // A fourth touch while three of its notes sound leaves it up, silent and unrecorded.
    k().notesPlayed.clear();
    t.step({BonusGame::down(keyAt("F").x, keyAt("F").y)});
    EXPECT_FALSE(pressed("F"));
    EXPECT_EQ(t.audio.playsOf("noteF"), 3);
    EXPECT_EQ(k().notesPlayed, "");
    t.step({BonusGame::up()});
    t.audio.endOncePlays();
    tapKey("F");
    EXPECT_EQ(t.audio.playsOf("noteF"), 4) << "once its notes have ended it plays again";
    EXPECT_EQ(t.audio.playsNamed("noteF").back().track, 0);
}

TEST_F(KeyboardTest, AFingerSlidingToAnotherKeyAndTwoKeysInOneFrameAreEachSoundedAndRecorded) {
    t.step({BonusGame::down(keyAt("D").x, keyAt("D").y)});
    t.step({BonusGame::move(keyAt("F").x, keyAt("F").y)});
    EXPECT_FALSE(pressed("D"));
    EXPECT_TRUE(pressed("F"));
    EXPECT_EQ(t.audio.playsOf("noteF"), 1);
    // A touch on no key shows every key up.
    t.step({BonusGame::move(240, 40)});
    EXPECT_FALSE(pressed("F"));
    t.step({BonusGame::up()});
    t.step();
    k().notesPlayed.clear();
    t.step({BonusGame::down(keyAt("C").x, keyAt("C").y), BonusGame::down(keyAt("E").x, keyAt("E").y, 1)});
    EXPECT_TRUE(pressed("C"));
    EXPECT_TRUE(pressed("E"));
    EXPECT_EQ(k().notesPlayed, "CE");
}

TEST_F(KeyboardTest, AWrongNoteCutsTheRecordBackToTheTunesOpening) {
    const struct {
        std::vector<const char*> notes;
        const char* record;
    } cases[] = {
        {{"C", "E", "D"}, ""}, {{"C", "E", "C"}, "C"},       {{"C", "C", "E"}, "CE"},
        {{"G", "C"}, "C"},     {{"C", "E", "G", "Cis"}, ""},
    };
    for (const auto& c : cases) {
        k().notesPlayed.clear();
        // The notes of the case before have ended: no key is full.
        t.audio.endOncePlays();
        for (const char* note : c.notes) {
            tapKey(note);
        }
        EXPECT_EQ(k().notesPlayed, c.record) << c.notes.size() << " notes";
    }
}

TEST_F(KeyboardTest, CAndDAnswerOnlyWithinTheirClickAreas) {
    const struct {
        double x, y;
        const char* key;
    } cases[] = {
        {11, 186, "C"},  {69, 240, "C"},     {78, 176, "D"},
        {159, 249, "D"}, {73, 221, nullptr}, {39, 243, nullptr},
    };
    for (const auto& c : cases) {
        t.step({BonusGame::down(c.x, c.y)});
        for (const char* key : {"C", "D"}) {
            EXPECT_EQ(pressed(key), c.key && std::string_view(c.key) == key)
                << c.x << "," << c.y << " " << key;
        }
        t.step({BonusGame::up()});
        t.step();
    }
}

TEST_F(KeyboardTest, APressedKeyIsHitWhereItsNormalPoseStandsWithItsSquashKept) {
    // E rests at y 218, 28 pixels tall; squashed to 0.85 it is drawn 2 pixels lower.
    t.step({BonusGame::down(212, 218)});
    ASSERT_TRUE(pressed("E"));
    EXPECT_EQ(k().keys["E"]->y, 220);
    EXPECT_EQ(k().keys["E"]->sprite, "BIRD_YELLOW_YELL");
    t.step({BonusGame::move(212, 207)});
    EXPECT_TRUE(pressed("E")) << "inside the squashed box at the rest position";
    EXPECT_EQ(t.audio.playsOf("noteE"), 1);
    EXPECT_EQ(k().keys["E"]->y, 220);
    t.step({BonusGame::move(212, 205)});
    EXPECT_FALSE(pressed("E")) << "the squash stays in the hit test";
    EXPECT_EQ(k().keys["E"]->y, 218);
    EXPECT_EQ(k().keys["E"]->sprite, "BIRD_YELLOW");
}

TEST(Keyboard, WithTheSoundOffKeysStillPressAndTheTuneStillAwardsItsStar) {
    BonusGame t;
    t.enterSound("KEYBOARD", 12);
    KeyboardPage& k = *t.game->bonus.keyboardPage;
    // The sound button: the fade goes on for half a second while the clips are stopped.
    t.touch(10, 10);
    ASSERT_EQ(t.game->settings["audioEnabled"], DataValue(false));
    t.step({BonusGame::down(keyAt("C").x, keyAt("C").y)});
    EXPECT_TRUE(t.audio.isPlaying("noteC"));
    t.step();
    EXPECT_FALSE(t.audio.isPlaying("noteC")) << "stopped within a frame";
    t.step({BonusGame::up()});
    for (const char* key : {"E", "G", "E", "C"}) {
        t.touch(keyAt(key).x, keyAt(key).y);
    }
    t.steps(300);
    EXPECT_TRUE(k.sessionStarCollected);
    EXPECT_EQ(t.slot("Level12"), 2);
}

TEST(Keyboard, ATuneNamingNoKeyIsNotPlayedAndSaysSo) {
    BonusGame t;
    t.enterSound("KEYBOARD", 12);
    t.game->bonus.keyboardPage =
        std::make_unique<KeyboardPage>(*t.game, KeyboardTunes{{"C", "E", "G", "E", "C"}, "CdFGFdCdXGdC"});
    EXPECT_TRUE(t.logged("keyboard: the reward tune \"CdFGFdCdXGdC\" is not twelve notes of its keys"));
    const std::size_t before = t.audio.plays.size();
    for (const char* key : {"C", "E", "G", "E", "C"}) {
        t.touch(keyAt(key).x, keyAt(key).y);
    }
    t.steps(300);
    EXPECT_EQ(t.audio.plays.size() - before, 5u + 1u) << "the five notes and the star";
    EXPECT_EQ(t.slot("Level12"), 2);

    t.game->bonus.keyboardPage =
        std::make_unique<KeyboardPage>(*t.game, KeyboardTunes{{"C", "H", "G", "E", "C"}, "CdFGFdCdFGdC"});
    EXPECT_TRUE(t.logged("keyboard: the trigger tune names no key \"H\""));
}

} // namespace
} // namespace nf
