// The editor's files and pages: the slot table of the fifty pages, the pages' buttons and tiles,
// the save with its backup and what a failed write leaves, the physics snapshot, the play-test
// and its way back, and a slot file that cannot be read.
#include "editor/editor_slots.h"
#include "editor/play_test.h"
#include "play/destruction.h"
#include "play/level_frame.h"
#include "progress/level_catalogue.h"
#include "support/editor_game.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::editorEntry;
using testing::EditorGame;
using testing::editorLevel;

// The page numbers test more than the packs: in each case the first index is (page - 1) * 21 + 1,
// so page 12 starts at 11 * 21 + 1 = 232 and page 50 at 49 * 21 + 1 = 1030. A page with only 15
// slots still takes up 21 numbers, so page 15 ends at 309 while page 16 starts at 316.
TEST(EditorSlots, PagesNumberTheirSlotsOnFromTheCataloguesPacks) {
    testing::TestGame t(testing::shippedData());
    buildLevelCatalogue(t.g().progress);
    const struct {
        int page;
        const char* title;
        std::size_t count;
        int first;
        const char* folder;
        const char* firstFile;
        const char* lastFile;
    } cases[] = {
        {1, "pack1", 21, 1, "levels/pack1/", "Level1", "Level44"},
        {2, "pack2", 21, 22, "levels/pack2/", "Level52", "Level96"},
        {12, "pack12", 15, 232, "levels/pack12/", "LevelP5_515", "LevelP5_596"},
        {15, "goldeneggs1", 15, 295, "levels/goldeneggs1/", "LevelGE_4", "LevelGE_15"},
        {16, "Theme16", 21, 316, "levels/pack16/", "Level316", "Level336"},
        {20, "Theme20", 21, 400, "levels/pack20/", "Level400", "Level420"},
        {50, "Theme50", 21, 1030, "levels/pack50/", "Level1030", "Level1050"},
    };
    for (const auto& c : cases) {
        const EditorPageSlots page = editorPageSlots(t.g(), c.page);
        EXPECT_EQ(page.title, c.title) << c.page;
        // Stops the test on a wrong count, because front() and back() on an empty list would be
        // undefined behaviour.
        ASSERT_EQ(page.slots.size(), c.count) << c.page;
        const EditorSlot& first = page.slots.front();
        const EditorSlot& last = page.slots.back();
        EXPECT_EQ(first.levelIndex, c.first) << c.page;
        EXPECT_EQ(last.levelIndex, c.first + static_cast<int>(c.count) - 1) << c.page;
        // Two numberings run side by side: levelIndex goes on across the pages and pageLevelIndex
        // starts again at 1. The last slot of page 16 is 336 in the first and 21 in the second.
        EXPECT_EQ(last.pageLevelIndex, static_cast<int>(c.count)) << c.page;
        EXPECT_EQ(first.themeIndex, c.page);
        EXPECT_EQ(first.folder, c.folder) << c.page;
        EXPECT_EQ(first.filename, c.firstFile) << c.page;
        EXPECT_EQ(last.filename, c.lastFile) << c.page;
    }
    // Ten to a row, rows a quarter of the screen apart.
    EXPECT_NEAR(editorSlotX(480, 1), 480 / 10.5 - 12, 1e-9);
    // Columns are 480 / 10.5, about 45.7, apart, so slot 1 sits near 33.7 and slot 10 near 445.1.
    // Slot 11 must fall back to the x of slot 1.
    EXPECT_NEAR(editorSlotX(480, 10), 480 / 10.5 * 10 - 12, 1e-9);
    EXPECT_NEAR(editorSlotX(480, 11), 480 / 10.5 - 12, 1e-9);
    // Slots 10 and 11 are the two sides of a row change: 320 / 4 = 80 for the first row, then 160.
    // Slot 21 is alone in the third row at 240, so a full page needs three rows.
    EXPECT_EQ(editorSlotY(320, 10), 80);
    EXPECT_EQ(editorSlotY(320, 11), 160);
    EXPECT_EQ(editorSlotY(320, 21), 240);
}

// The menu game as a tester's run, which is what brings up the editor item. A plain MenuGame has
// none, as the release test below shows.
struct EditorMenuGame : testing::MenuGame {
    EditorMenuGame()
        : MenuGame(DataValue::table(), DataValue::table(),
                   [](Services&, testing::TestServices& f) { f.host.setTesterRun(true); }) {}
    // Pages count from 1 and the container from 0, so page 16 is element 15. The cast would turn
    // page 0 into a huge index, so n must start at 1.
    MenuPage& page(int n) { return game->menu.levelSelectionEdit[static_cast<std::size_t>(n - 1)]; }
    // The navigation buttons hang above and to the right of their point.
    void tapButton(MenuPage& on, std::string_view name) {
        // Screen y grows downwards, so subtracting moves the tap up: a button whose point is (100,
        // 300) is tapped at (110, 290). A coordinate the item lacks counts as 0.
        const MenuItem& it = itemNamed(on, name);
        tap(it.x.value_or(0) + 10, it.y.value_or(0) - 10);
    }
};

TEST(EditorPages, TheTitleLeadsThroughFiftyPagesAndSlotsShowTilesOnlyForFiles) {
    EditorMenuGame t;
    ASSERT_TRUE(getItemByName(t.game->menu.mainMenu.items, "editor"));
    // Page 16 starts at Level316, so this file belongs to its second slot and leaves the first one
    // empty. It has to be there before the pages are opened.
    t.levels.files["levels/pack16/Level317"] = testing::kPlayableLevel;
    t.tapItem(t.game->menu.mainMenu, "editor");
    t.frames(2);
    EXPECT_EQ(t.game->frame.currentMenuPage, &t.page(1));
    // Fifteen taps lead from page 1 to page 16. Each tap uses the button of the page it expects to
    // be on, so the frames in between let the page change take effect first.
    for (int n = 1; n < 16; ++n) {
        t.tapButton(t.page(n), "next");
        t.frames(2);
    }
    ASSERT_EQ(t.game->frame.currentMenuPage, &t.page(16));
    EXPECT_EQ(itemNamed(t.page(16), "slot1").sprite, "");
    EXPECT_EQ(itemNamed(t.page(16), "slot2").sprite, "LS_LEVEL_BG_NORMAL_OPEN_1");
    EXPECT_EQ(itemNamed(t.page(16), "back").page, &t.page(15));
    EXPECT_EQ(itemNamed(t.page(1), "back").page, &t.game->menu.mainMenu);
    EXPECT_FALSE(getItemByName(t.page(50).items, "next"));
    // The page has two ways back that must not be mixed up: its "back" button steps to the page
    // before, while the page's own back entry leaves straight for the main menu.
    EXPECT_EQ(t.page(16).back.page, &t.game->menu.mainMenu);

    // A slot without a file opens the bare ground in the editor, with no world number.
    t.game->menu.currentWorldNumber = 14;
    t.tapItem(t.page(16), "slot1");
    EXPECT_EQ(t.game->frame.currentGameMode, &updateEditor);
    EXPECT_EQ(t.game->menu.levelName, "Level316");
    EXPECT_EQ(t.game->menu.levelFolder, "levels/pack16/");
    EXPECT_EQ(t.game->menu.currentThemeNumber, 16);
    // The world number was set to 14 before the tap, so this fails if opening a slot leaves a
    // stale number from earlier play.
    EXPECT_EQ(t.game->menu.currentWorldNumber, -1);
    EXPECT_EQ(t.game->editor.session, EditorSession::Editing);
    EXPECT_EQ(t.game->play.objects.world.size(), 1u);
    // Saved, then left: back on page 16, where the slot has its tile now.
    t.fakes->input.press("CONTROL");
    t.key("S");
    t.fakes->input.release("CONTROL");
    // The order counts as well as the names: the level itself is written first and the backup in
    // temp/ after it.
    EXPECT_EQ(t.levels.writes,
              (std::vector<std::string>{"levels/pack16/Level316", "levels/pack16/temp/Level316.temp"}));
    t.key("ESCAPE");
    t.frames(2);
    EXPECT_EQ(t.game->frame.currentGameMode, &updateMenu);
    EXPECT_EQ(t.game->frame.currentMenuPage, &t.page(16));
    EXPECT_EQ(itemNamed(t.page(16), "slot1").sprite, "LS_LEVEL_BG_NORMAL_OPEN_1");
    EXPECT_EQ(t.game->editor.session, EditorSession::None);
}

TEST(EditorPages, APlayTestsPausePanelRestartsTheTestAndLeadsBackToTheEditor) {
    EditorMenuGame t;
    t.levels.files["levels/pack16/Level316"] = testing::kPlayableLevel;
    t.frames(2);
    t.tapItem(t.game->menu.mainMenu, "editor");
    t.frames(2);
    for (int n = 1; n < 16; ++n) {
        t.tapButton(t.page(n), "next");
        t.frames(2);
    }
    t.tapItem(t.page(16), "slot1");
    ASSERT_EQ(t.game->frame.currentGameMode, &updateEditor);
    // P has two meanings here: with SHIFT in the editor it starts the play-test, and alone in the
    // running game it opens the pause panel.
    t.fakes->input.press("SHIFT");
    t.key("P");
    t.fakes->input.release("SHIFT");
    ASSERT_EQ(t.game->editor.session, EditorSession::PlayTest) << t.game->editor.message;
    t.frames(70);
    t.key("P");
    t.frames(40);
    MenuPage& pause = t.game->menu.pausePage;
    ASSERT_EQ(t.game->frame.currentMenuPage, &pause);
    // The level's name, not a world and level number of a strip that it is not on.
    EXPECT_EQ(itemNamed(pause, "levelText").text, "Level316");

    // Restart: the copy again, still a test.
    t.levels.reads.clear();
    t.tapItem(pause, "buttonRestart");
    t.frames(2);
    EXPECT_EQ(t.game->frame.currentGameMode, &updateGame);
    EXPECT_EQ(t.game->editor.session, EditorSession::PlayTest);
    EXPECT_TRUE(t.game->play.run.startedFromEditor);
    // The list of reads was cleared just before the tap, so an entry now proves that the restart
    // loaded a file again. The check also keeps back() off an empty list.
    ASSERT_FALSE(t.levels.reads.empty());
    EXPECT_EQ(t.levels.reads.back(), "levels/pack16/temp/Level316.temp.playtest");

    // The menu button: back to the editor, not to the strip.
    t.frames(70);
    t.key("P");
    t.frames(40);
    ASSERT_EQ(t.game->frame.currentMenuPage, &pause);
    t.tapItem(pause, "buttonMenu");
    t.frames(2);
    EXPECT_EQ(t.game->frame.currentGameMode, &updateEditor);
    EXPECT_EQ(t.game->editor.session, EditorSession::Editing);
    EXPECT_EQ(t.game->menu.currentThemeNumber, 16);
    // The play-test has its own copy, ending in .temp.playtest. With no save and no physics switch
    // in this session, the plain .temp file must not exist.
    EXPECT_EQ(t.levels.files.count("levels/pack16/temp/Level316.temp"), 0u);
}

TEST(EditorPages, AReleaseRunShowsNoEditor) {
    testing::MenuGame t;
    EXPECT_TRUE(t.game->config.releaseBuild);
    EXPECT_FALSE(t.game->config.showEditor);
    EXPECT_FALSE(getItemByName(t.game->menu.mainMenu.items, "editor"));
    EXPECT_TRUE(t.game->menu.levelSelectionEdit.front().items.empty());
}

TEST(EditorPages, AnUnreadableSlotFileIsSaidOnThePageAndLeftAlone) {
    EditorMenuGame t;
    t.levels.files["levels/pack1/Level1"] = "world = { broken";
    t.tapItem(t.game->menu.mainMenu, "editor");
    t.frames(2);
    t.tapItem(t.page(1), "slot1");
    EXPECT_EQ(t.game->frame.currentGameMode, &updateMenu);
    EXPECT_EQ(t.game->editor.session, EditorSession::None);
    // The failed load leaves the menu mode running, and the popup is looked for only after one
    // more frame.
    t.frame();
    EXPECT_EQ(t.game->frame.popupPage, &t.game->menu.levelLoadFailedPage);
    const std::string shown = *itemNamed(t.game->menu.levelLoadFailedPage, "message").text;
    EXPECT_NE(shown.find("levels/pack1/Level1.tbl could not be read"), std::string::npos) << shown;
    EXPECT_TRUE(t.levels.writes.empty());
    EXPECT_EQ(t.levels.files.at("levels/pack1/Level1"), "world = { broken");
}

const std::string kLevel =
    editorLevel(editorEntry("Bird_1", "Bird", -5, -1, "startNumber = 1,") +
                editorEntry("Pig_1", "Pig", 5, -2) + editorEntry("Plank_1", "Plank", 0, -1));

TEST(EditorFiles, AFailedSaveStaysUnsavedSaysWhyAndWritesNoBackup) {
    EditorGame t;
    t.open(kLevel);
    // The view is 480 by 320 with the origin in its middle and 20 pixels to a physics unit, so the
    // pig at (5, -2) is at 240 + 100 = 340 and 160 - 40 = 120.
    t.rightClick(340, 120);
    t.tapKey("DELETE");
    ASSERT_FALSE(t.game->editor.levelSaved);
    t.levels->refuseWrites = true;
    t.levels->folders = {"levels/pack16/", "levels/pack16/temp/"};
    t.tapKey("S", {"CONTROL"});
    EXPECT_FALSE(t.game->editor.levelSaved);
    EXPECT_TRUE(t.levels->writes.empty());
    EXPECT_NE(t.game->editor.message.find("levels/pack16/Level316.tbl"), std::string::npos);
    EXPECT_TRUE(t.logged("not saved: levels/pack16/Level316.tbl"));
    // The stored file must still hold the pig although the level in memory has lost it: a refused
    // write may not damage what was there.
    EXPECT_NE(t.levels->files.at(EditorGame::path()).find("Pig_1"), std::string::npos);
    // Nor do a snapshot and a play-test start: the physics stays off, the editor stays.
    t.tapKey("TAB");
    EXPECT_FALSE(t.game->editor.physicsEnabled);
    EXPECT_FALSE(t.physics->running);
    t.tapKey("P", {"SHIFT"});
    EXPECT_EQ(t.game->frame.currentGameMode, &updateEditor);
    EXPECT_EQ(t.game->editor.session, EditorSession::Editing);
    EXPECT_NE(t.game->editor.message.find("no play-test"), std::string::npos);
    // The refused commands must not reload the old file either, or the unsaved deletion would be
    // lost.
    EXPECT_EQ(t.level().world.count("Pig_1"), 0u);

    t.levels->refuseWrites = false;
    t.tapKey("S", {"CONTROL"});
    EXPECT_TRUE(t.game->editor.levelSaved);
    EXPECT_EQ(t.levels->writes,
              (std::vector<std::string>{EditorGame::path(), EditorGame::path("temp/") + ".temp"}));
    EXPECT_EQ(t.levels->files.at(EditorGame::path()).find("Pig_1"), std::string::npos);
}

TEST(EditorFiles, ALevelLoadedWithSkippedEntriesIsKeptAsideAtTheFirstSave) {
    EditorGame t;
    t.open(editorLevel(editorEntry("Plank_1", "Plank", 0, -1) + editorEntry("Ghost_1", "Ghost", 0, -1)));
    EXPECT_NE(t.game->editor.message.find("1 entries"), std::string::npos) << t.game->editor.message;
    // Taken before the save, since the save writes the level without the skipped entry. From then
    // on only the copy put aside still holds Ghost_1.
    const std::string original = t.levels->files.at(EditorGame::path());
    t.tapKey("S", {"CONTROL"});
    ASSERT_EQ(t.levels->files.count(EditorGame::path() + ".tbl.bad-1"), 1u);
    EXPECT_EQ(t.levels->files.at(EditorGame::path() + ".tbl.bad-1"), original);
    EXPECT_EQ(t.levels->files.at(EditorGame::path()).find("Ghost_1"), std::string::npos);
    // Once only.
    t.levels->files.erase(EditorGame::path() + ".tbl.bad-1");
    // The copy was erased first, so a second save that made one again would show.
    t.tapKey("S", {"CONTROL"});
    EXPECT_EQ(t.levels->files.count(EditorGame::path() + ".tbl.bad-1"), 0u);
}

TEST(EditorFiles, ThePhysicsRunsFromASnapshotThatTheSwitchOffRestores) {
    EditorGame t;
    t.open(kLevel);
    t.tapKey("TAB");
    EXPECT_TRUE(t.game->editor.physicsEnabled);
    EXPECT_TRUE(t.physics->running);
    ASSERT_EQ(t.levels->writes, std::vector<std::string>{EditorGame::path("temp/") + ".temp"});
    // What the physics does to the level is undone by the restore.
    t.physics->placeBody("Plank_1", 9, 9);
    // Both the body and the level's object are moved, so the 0 expected below can only come from
    // reading the snapshot back.
    t.game->play.objects.world.at("Plank_1").x = 9;
    t.tapKey("TAB");
    EXPECT_FALSE(t.game->editor.physicsEnabled);
    EXPECT_FALSE(t.physics->running);
    EXPECT_EQ(t.level().world.at("Plank_1").x, 0);
    EXPECT_EQ(t.levels->reads.back(), EditorGame::path("temp/") + ".temp");
}

TEST(EditorFiles, APlayTestRunsTheUnsavedLevelAndComesBackToIt) {
    EditorGame t;
    t.game->settings["openGoldenEggLevels"].set("Level18", 0);
    t.open(editorLevel(editorEntry("Bird_1", "Bird", -5, -1, "startNumber = 1,") +
                       editorEntry("Pig_1", "Pig", 5, -2) + editorEntry("Plank_1", "Plank", 0, -1) +
                       editorEntry("ExtraGoldenEgg_1", "Crate", 3, -1)));
    // The level of the hidden egg whose slot is found: an editor session keeps the egg anyway.
    t.game->menu.currentWorldNumber = 14;
    t.game->menu.currentLevelNumberInTheme = 2;
    t.rightClick(340, 120);
    t.tapKey("DELETE");
    // Physics is switched on before the test so that the checks after the return mean something:
    // the editor must come back with it off, whatever it was before.
    t.tapKey("TAB");
    t.tapKey("P", {"SHIFT"});
    EXPECT_EQ(t.game->frame.currentGameMode, &updateGame);
    EXPECT_EQ(t.game->editor.session, EditorSession::PlayTest);
    EXPECT_TRUE(t.game->play.run.startedFromEditor);
    EXPECT_EQ(t.game->play.session.levelSelectionPageNumber, 16);
    // During the test this number follows the editor's theme index. After the return it is the
    // page number 16 again, so the way back has to restore it.
    EXPECT_EQ(t.game->menu.currentThemeNumber, t.game->editor.currentThemeIndex);
    EXPECT_EQ(t.levels->reads.back(), EditorGame::path("temp/") + ".temp.playtest");
    EXPECT_EQ(t.level().world.count("Pig_1"), 0u);
    EXPECT_EQ(t.level().world.count("ExtraGoldenEgg_1"), 1u);
    // Writing the copy for the test does not count as a save, so the deleted pig is still an
    // unsaved change.
    EXPECT_FALSE(t.game->editor.levelSaved);

    // In play the level changes; the way back shows it as it was when the test began.
    removeWorldObject(*t.game, "Plank_1");
    // The level is rebuilt from the file and not from the objects in play, so the plank removed
    // above is back while the pig, deleted before the test, stays away.
    returnToEditor(*t.game);
    EXPECT_EQ(t.game->frame.currentGameMode, &updateEditor);
    EXPECT_EQ(t.game->editor.session, EditorSession::Editing);
    EXPECT_EQ(t.game->menu.currentThemeNumber, 16);
    EXPECT_EQ(t.level().world.count("Plank_1"), 1u);
    EXPECT_EQ(t.level().world.count("Pig_1"), 0u);
    EXPECT_EQ(t.level().world.count("ExtraGoldenEgg_1"), 1u);
    EXPECT_FALSE(t.game->editor.physicsEnabled);
    EXPECT_FALSE(t.physics->running);
    EXPECT_TRUE(t.selection().empty());
    // Nothing but the snapshot and the copy was written.
    EXPECT_EQ(t.levels->files.count(EditorGame::path("temp/") + ".temp.playtest"), 1u);
    // The slot's own file still has the pig: neither the physics, the test nor the return may
    // write the unsaved edit into it.
    EXPECT_NE(t.levels->files.at(EditorGame::path()).find("Pig_1"), std::string::npos);
}

} // namespace
} // namespace nf
