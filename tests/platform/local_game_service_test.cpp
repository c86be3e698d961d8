// The local game service: answers only at a later poll, unlocks and posts kept in its file,
// repeats harmless, unavailable unless asked; its own views list every achievement and the best
// scores, take the input while open and close with a click or Escape.
#include "platform/common/local_game_service.h"

#include "base/data_file.h"
#include "support/inert_services.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

// Records the callbacks; can call back into the service from inside one, as the game does.
struct Listener : GameServiceListener {
    // One word for each callback, in the order they arrive. Tests compare the whole list, so an
    // extra or early callback fails them as surely as a missing one.
    std::vector<std::string> calls;
    // Left empty unless a test sets it, and checked before the call because calling an empty
    // std::function throws.
    std::function<void()> onEnable;

    // The word is recorded before the hook runs, so a callback that the hook set off at once would
    // show up behind "enable".
    void enableGameCenter() override {
        calls.push_back("enable");
        if (onEnable) {
            onEnable();
        }
    }
    void disableGameCenter() override { calls.push_back("disable"); }
    void showAchievementPopUp() override { calls.push_back("notice"); }
    void hideLoadingInitGameCenter() override { calls.push_back("signInDone"); }
    void hideLoadingLeaderboards() override { calls.push_back("leaderboardsClosed"); }
    void hideLoadingAchievements() override { calls.push_back("achievementsClosed"); }
};

// GoogleTest builds a new fixture for each test, so none sees the files or calls of another. The
// services are locals of the test bodies and are destroyed before the listener they point to.
struct ServiceFixture : ::testing::Test {
    TempFolder folder;
    std::vector<std::string> logLines;
    Listener listener;

    // Reads the file from disk again, so it shows what was really written and not what the service
    // holds in memory. If the file can't be parsed, the test is marked as failed and an empty
    // value is returned, since there is no parsed value to dereference.
    DataValue fileRecord() const {
        Result<DataValue> top = readDataFile(test::readText(folder / "gameservice.tbl"));
        EXPECT_TRUE(top.ok()) << top.error;
        return top.ok() ? (*top.value)["gameservice"] : DataValue();
    }
};

// Being available is only a wish at this point: a service built with these options still reports
// false until its first poll.
LocalGameService::Options availableWithBoards() {
    LocalGameService::Options options;
    options.available = true;
    options.boards = {"1", "2", "3", "4"};
    return options;
}

TEST_F(ServiceFixture, AnAvailableServiceSaysSoAtTheFirstPollAndLoadsItsListAtTheNext) {
    LocalGameService service(folder.path(), {}, availableWithBoards());
    service.setListener(&listener);
    // Neither the constructor nor setListener may announce anything; the news waits for the poll.
    EXPECT_FALSE(service.available());
    EXPECT_TRUE(listener.calls.empty());
    service.poll();
    EXPECT_TRUE(service.available());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable"}));
    // The list takes one poll longer than the service itself: loading is true after the first poll
    // and false after the second.
    EXPECT_EQ(service.status()["achievements"]["loading"], DataValue(true));
    // A board starts out as posted although no score was sent, which a test of posting has to
    // allow for.
    EXPECT_EQ(service.status()["leaderboards"]["3"]["posted"], DataValue(true));
    service.poll();
    EXPECT_EQ(service.status()["achievements"]["loading"], DataValue(false));
}

TEST_F(ServiceFixture, EveryAnswerComesAtTheNextPollNeverInsideTheCall) {
    LocalGameService::Options options;
    // Availability itself is left off, so the "enable" below can only come from the sign-in.
    options.signInSucceeds = true;
    LocalGameService service(folder.path(), {}, options);
    service.setListener(&listener);
    service.startSignIn();
    EXPECT_EQ(service.status()["signingIn"], DataValue(true));
    // Both views are asked for before the service is available. That works because the same poll
    // completes the sign-in.
    service.showLeaderboards();
    service.showAchievements();
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(service.view(), LocalGameService::View::None);
    service.poll();
    // One poll delivers both, the availability first and the end of the sign-in after it.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable", "signInDone"}));
    EXPECT_EQ(service.status()["signingIn"], DataValue(false));
    EXPECT_TRUE(service.available());
    // The second view replaced the first, which is told closed at the next poll.
    EXPECT_EQ(service.view(), LocalGameService::View::Achievements);
    service.poll();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable", "signInDone", "leaderboardsClosed"}));
    service.poll();
    EXPECT_EQ(listener.calls.size(), 3u) << "a view stays until it is closed";
}

TEST_F(ServiceFixture, AskingFromInsideACallbackIsAnsweredAtTheFollowingPoll) {
    LocalGameService service(folder.path(), {}, availableWithBoards());
    service.setListener(&listener);
    // The game posts its totals when it hears the service is back.
    listener.onEnable = [&] {
        // This runs inside poll(), so the post and the unlock have to wait for the next poll
        // instead of joining the one in progress.
        service.postScore("1", 37000, false);
        service.unlockAchievement("3", "Haunted Ham");
    };
    service.poll();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable"}));
    // The flag already reads true on a new service. It is cleared by hand so that the true found
    // after the next poll proves that the poll set it.
    service.status()["leaderboards"]["1"].set("posted", false);
    service.poll();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable", "notice"}));
    EXPECT_EQ(service.status()["leaderboards"]["1"]["posted"], DataValue(true));
    const DataValue& list = service.status()["achievements"];
    // The id of the achievement to announce sits in the same table as the entries themselves,
    // which are keyed by id next to "loading" and "show".
    EXPECT_EQ(list["show"], DataValue("3"));
    EXPECT_EQ(list["3"]["title"], DataValue("Haunted Ham"));
}

TEST_F(ServiceFixture, UnlocksAndPostsAreKeptAndRepeatsAreHarmless) {
    LocalGameService service(folder.path(), {}, availableWithBoards());
    service.setListener(&listener);
    service.poll();
    service.unlockAchievement("7", "Woodpecker");
    service.postScore("2", 37000, false);
    // The lower score doesn't replace the best one but is still stored as the last one: best stays
    // 37000 and last becomes 30000.
    service.postScore("2", 30000, false);
    service.poll();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable", "notice"}));
    // A copy of the file's text, to be compared after the repeats.
    const std::string written = test::readText(folder / "gameservice.tbl");

    service.unlockAchievement("7", "Woodpecker");
    // The repeat has to be 30000, the score already stored as last. Sending 37000 again would
    // change that entry, and with it the file.
    service.postScore("2", 30000, false);
    service.poll();
    // No second notice, and the file stays as it was.
    EXPECT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(test::readText(folder / "gameservice.tbl"), written);

    const DataValue kept = fileRecord();
    EXPECT_EQ(kept["achievements"]["7"], DataValue("Woodpecker"));
    EXPECT_EQ(kept["leaderboards"]["2"]["best"], DataValue(37000));
    EXPECT_EQ(kept["leaderboards"]["2"]["last"], DataValue(30000));

    // A new run finds them again, and lists the unlocked achievement once available.
    LocalGameService again(folder.path(), {}, availableWithBoards());
    // What was kept is there before any poll, because the constructor reads the file.
    EXPECT_EQ(again.kept()["achievements"]["7"], DataValue("Woodpecker"));
    // Two polls are needed: the first makes the service available, the second fills in its list.
    again.poll();
    again.poll();
    EXPECT_EQ(again.status()["achievements"]["7"]["title"], DataValue("Woodpecker"));
}

TEST_F(ServiceFixture, UnavailableByDefaultItLogsAndKeepsButShowsNothing) {
    // No options are passed, so the service is neither available nor able to sign in with success.
    LocalGameService service(folder.path(), [this](std::string_view l) { logLines.emplace_back(l); });
    service.setListener(&listener);
    service.unlockAchievement("1", "Pork O'Lantern");
    service.postScore("1", 120000, false);
    service.poll();
    service.poll();
    EXPECT_FALSE(service.available());
    EXPECT_TRUE(listener.calls.empty());
    // The status has no achievements table at all while the service is unavailable, as opposed to
    // an empty one.
    EXPECT_FALSE(service.status().has("achievements"));
    // The log names both the id and the title of an achievement, and each request logs one line
    // even though no listener hears of it.
    EXPECT_EQ(logLines, (std::vector<std::string>{"game service: achievement 1 (Pork O'Lantern)",
                                                  "game service: score 120000 on 1"}));
    EXPECT_EQ(fileRecord()["achievements"]["1"], DataValue("Pork O'Lantern"));

    // A sign-in on the desktop ends without making it available.
    service.startSignIn();
    service.poll();
    // The game is told that the sign-in has ended even when it failed; the missing "enable" is
    // what tells the two outcomes apart.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"signInDone"}));
    EXPECT_FALSE(service.available());
}

TEST_F(ServiceFixture, AvailabilityChangesAreToldAtThePoll) {
    LocalGameService service(folder.path(), {});
    service.setListener(&listener);
    service.setAvailable(true);
    // setAvailable only notes the change; the old answer holds until the poll.
    EXPECT_FALSE(service.available());
    service.poll();
    EXPECT_TRUE(service.available());
    service.setAvailable(false);
    service.poll();
    EXPECT_FALSE(service.available());
    // Going away also takes the boards out of the status, so nothing stale is left to read there.
    EXPECT_FALSE(service.status().has("leaderboards"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enable", "disable"}));
}

// Keeps what the views write.
struct TextLog : InertFontRenderer {
    // Only the text is recorded, not its position, in the order of drawing. The row check depends
    // on that order.
    void drawText(std::string_view text, double, double, HAnchor, VAnchor) override {
        texts.emplace_back(text);
    }
    // The text must match in full, so a score counts as written only if it was drawn as a text of
    // its own.
    bool wrote(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::vector<std::string> texts;
};

// The events share one fixed position, so what becomes of them depends on their type, their key
// and the state of the service.
InputEvent event(InputEventType type, std::string key = "") {
    InputEvent e;
    e.type = type;
    e.x = 100;
    e.y = 100;
    e.key = std::move(key);
    return e;
}

TEST_F(ServiceFixture, ItsViewsListEveryAchievementAndTheBestScoresUntilAClickOrEscape) {
    LocalGameService service(folder.path(), {}, availableWithBoards());
    service.setListener(&listener);
    Result<DataValue> ids = readDataFile(R"(achievements = { ["Pork O'Lantern"] = "1", Woodpecker = "7",
        ["Bird Slinger"] = "11", }
leaderboards = { totalScore = "1", totalScoreHalloweenWorld1 = "2", }
)");
    ASSERT_TRUE(ids) << ids.error;
    // The first table maps titles to ids and the second maps board names to ids. The views need
    // both to list achievements that are still locked and boards without a score.
    service.describe((*ids.value)["achievements"], (*ids.value)["leaderboards"]);
    service.poll();
    service.unlockAchievement("7", "Woodpecker");
    service.postScore("1", 37179, false);
    InertSpriteRenderer sprites;

    service.showAchievements();
    // This is the second poll, so it finishes loading the list, takes in the unlock and opens the
    // view together.
    service.poll();
    ASSERT_EQ(service.view(), LocalGameService::View::Achievements);
    TextLog achievements;
    service.drawView(sprites, achievements, 480, 320);
    // In the order of their ids, each with its state.
    EXPECT_TRUE(achievements.wrote("Local player: achievements 1 of 3"));
    // Skips the heading and takes the next six texts, a title and a state for each of three
    // achievements. The ids run 1, 7, 11 as numbers; sorted as text, 11 would come before 7.
    const std::vector<std::string> rows(achievements.texts.begin() + 1, achievements.texts.begin() + 7);
    EXPECT_EQ(rows, (std::vector<std::string>{"Pork O'Lantern", "Locked", "Woodpecker", "Unlocked",
                                              "Bird Slinger", "Locked"}));
    // Open, it takes the game's input; a click closes it, its release is taken too.
    EXPECT_TRUE(service.takeInput(event(InputEventType::Move)));
    // True means that the service took the event and the game must not see it. The press closes
    // the view at once, without waiting for a poll.
    EXPECT_TRUE(service.takeInput(event(InputEventType::Down)));
    EXPECT_EQ(service.view(), LocalGameService::View::None);
    // The view is already closed, but its press was taken, so the release has to be taken as well.
    // Otherwise the game would get a release without a press.
    EXPECT_TRUE(service.takeInput(event(InputEventType::Up)));
    // The next press and release go to the game again, so the taking ends with that one release.
    EXPECT_FALSE(service.takeInput(event(InputEventType::Down)));
    EXPECT_FALSE(service.takeInput(event(InputEventType::Up)));
    // The view is gone since the click, but the listener hears of it only at a poll.
    service.poll();
    EXPECT_EQ(listener.calls.back(), "achievementsClosed");

    // Opened while the game holds the button, the release still reaches the game; Escape closes it.
    EXPECT_FALSE(service.takeInput(event(InputEventType::Down)));
    service.showLeaderboards();
    service.poll();
    TextLog boards;
    service.drawView(sprites, boards, 480, 320);
    // The heading is made from the board's name by splitting it into words: totalScore becomes
    // "Total Score", and a number at the end gets a space before it.
    EXPECT_TRUE(boards.wrote("Total Score"));
    EXPECT_TRUE(boards.wrote("37179"));
    EXPECT_TRUE(boards.wrote("Total Score Halloween World 1"));
    // Only board 1 got a score, so board 2 is listed with this text in place of a number.
    EXPECT_TRUE(boards.wrote("no score yet"));
    // The game still holds the button it pressed before the view opened, so moves stay with the
    // game until the release, even under an open view.
    EXPECT_FALSE(service.takeInput(event(InputEventType::Move)));
    EXPECT_FALSE(service.takeInput(event(InputEventType::Up)));
    // Loss of focus is passed on to the game although the view is open.
    EXPECT_FALSE(service.takeInput(event(InputEventType::FocusLost)));
    // Escape closes the view, and both its press and its release are kept from the game.
    EXPECT_TRUE(service.takeInput(event(InputEventType::Key, "ESCAPE")));
    EXPECT_TRUE(service.takeInput(event(InputEventType::KeyUp, "ESCAPE")));
    EXPECT_EQ(service.view(), LocalGameService::View::None);
    service.poll();
    EXPECT_EQ(listener.calls.back(), "leaderboardsClosed");
    TextLog closed;
    service.drawView(sprites, closed, 480, 320);
    EXPECT_TRUE(closed.texts.empty());
}

TEST_F(ServiceFixture, ABrokenFileIsKeptAsideAndTheServiceStartsEmpty) {
    // The braces are left open, as in a file cut short, so it can't be parsed.
    test::writeText(folder / "gameservice.tbl", "gameservice = { achievements = {");
    LocalGameService service(folder.path(), [this](std::string_view l) { logLines.emplace_back(l); });
    // After a failed read the achievements are an empty table, not a missing one, so they can be
    // used as usual.
    EXPECT_EQ(service.kept()["achievements"], DataValue::table());
    // The broken file is kept under a new name with this beginning, so the next write doesn't
    // destroy its content.
    EXPECT_EQ(test::namesStartingWith(folder.path(), "gameservice.tbl.bad-").size(), 1u);
    // Checked before the unlock, which logs a line of its own.
    ASSERT_EQ(logLines.size(), 1u);
    service.unlockAchievement("2", "Ominous \"Oinker\"");
    // No poll was needed for the file to be written. Double quotes in a title are stored as single
    // ones.
    EXPECT_EQ(fileRecord()["achievements"]["2"], DataValue("Ominous 'Oinker'"));
}

TEST_F(ServiceFixture, AnUnwritableFolderIsLoggedNotThrown) {
    ::chmod(folder.path().c_str(), 0500);
    // Root may write to the folder whatever its mode says, so the write wouldn't fail and the test
    // would prove nothing.
    if (::access((folder / "probe").c_str(), F_OK) == 0 || ::geteuid() == 0) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    LocalGameService service(folder.path(), [this](std::string_view l) { logLines.emplace_back(l); });
    service.unlockAchievement("2", "Ominous Oinker");
    // The unlock still counts in memory for this run although it couldn't be saved.
    EXPECT_EQ(service.kept()["achievements"]["2"], DataValue("Ominous Oinker"));
    // An unlock logs one line by itself, so the count of two leaves room for exactly one more.
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(ServiceFixture, TempFilesOfInterruptedWritesAreRemovedWhenItOpens) {
    // The ending decides: a temp file with a number behind "tmp-" is removed, while the one ending
    // in "notes" stays.
    test::writeText(folder / "gameservice.tbl.tmp-31337", "gameservice = {");
    test::writeText(folder / "gameservice.tbl.tmp-notes", "kept");
    LocalGameService service(folder.path(), [&](std::string_view line) { logLines.emplace_back(line); });
    EXPECT_FALSE(test::exists(folder / "gameservice.tbl.tmp-31337"));
    EXPECT_TRUE(test::exists(folder / "gameservice.tbl.tmp-notes"));
    // The constructor does the cleaning, with no poll, and logs only the file that it removed.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("gameservice.tbl.tmp-31337 was left by an interrupted write"),
              std::string::npos);
}

} // namespace
} // namespace nf
