// A Game in the level editor on a small catalogue: the recording physics world answering as a
// running level, the real event-driven input, level files in memory, a 480 x 320 screen. A level
// opened from a file (or none) shows the world's origin at the screen's centre at scale 1, so a
// pointer at (x, y) is the physics point ((x - 240) / 20, (y - 160) / 20).
#pragma once

#include "editor/editor_files.h"
#include "editor/editor_mode.h"
#include "frame/frame_loop.h"
#include "menu/kit/page.h"
#include "support/input_events.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf::testing {

inline constexpr const char* kEditorCatalogue = R"(
blocks = {
    Bird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD", controllable = true,
             damageFactors = "F", group = "birds", groupIndex = 1, },
    Pig = { type = "circle", material = "piglette", radius = 1, levelGoal = true, sprite = "PIG",
            group = "pigs", groupIndex = 1, },
    Plank = { type = "box", material = "wood", width = 2, height = 1, sprite = "PLANK", group = "wood",
              groupIndex = 1, },
    Crate = { type = "box", material = "wood", width = 1, height = 1, sprite = "CRATE", group = "wood",
              groupIndex = 2, },
    Wedge = { type = "polygon", material = "wood", width = 2, height = 2, sprite = "WEDGE", group = "wood",
              groupIndex = 3, vertices = { { x = 0, y = 0, }, { x = 1, y = 1, }, { x = 0, y = 1, }, }, },
    NightRock = { type = "box", material = "rock", width = 1, height = 1, sprite = "NIGHT_ROCK", group = "rock",
                  groupIndex = 1, theme = "themeA", },
    DayRock = { type = "box", material = "rock", width = 1, height = 1, sprite = "DAY_ROCK", group = "rock",
                groupIndex = 1, theme = "themeB", },
    Lamp = { type = "box", material = "wood", width = 1, height = 1, sprite = "LAMP", group = "rock",
             groupIndex = 2, },
}
groups = {
    birds = { keyUp = "Q", keyDown = "A", firstIndex = 1, lastIndex = 1, },
    wood = { keyUp = "E", keyDown = "D", firstIndex = 1, lastIndex = 3, },
    rock = { keyUp = "Y", keyDown = "G", firstIndex = 1, lastIndex = 2, },
}
themes = {
    themeA = { index = 1, color = { r = 1, g = 2, b = 3, }, },
    themeB = { index = 2, color = { r = 4, g = 5, b = 6, }, },
    settings = { keyCode = "T", themeAmount = 2, },
}
)";

// The level path the editor tests edit, and its page.
inline constexpr const char* kEditorFolder = "levels/pack16/";
inline constexpr const char* kEditorLevel = "Level316";

struct EditorGame : TestGame, InputEvents {
    // On another catalogue and level store (the shipped ones: real levels from files) when given.
    explicit EditorGame(GameData data = catalogue(), LevelStore* store = nullptr)
        : TestGame(std::move(data), [=](Services& s, TestServices& f) {
              f.recordingPhysics.followsLevel = true;
              s.physics = &f.recordingPhysics;
              s.input = &f.events;
              if (store) {
                  s.levels = store;
              }
          }) {
        game->editor.numberKeys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        game->play.view.physicsToWorld = 20;
        game->play.view.physicsScale = 1.0 / 20;
    }

    static GameData catalogue() {
        GameData data;
        data.blockTable = parseTable(kEditorCatalogue);
        data.blockTable.set("materials", shippedData().blockTable["materials"]);
        return data;
    }

    // An editor page's first slot naming this level file.
    static MenuItem slot(const std::string& folder, const std::string& filename, int levelIndex,
                         int themeIndex) {
        MenuItem item{"slot1"};
        item.folder = folder;
        item.filename = filename;
        item.levelIndex = levelIndex;
        item.pageLevelIndex = 1;
        item.themeIndex = themeIndex;
        return item;
    }
    // The slot of page 16 that names Level316.
    static MenuItem slot() { return slot(kEditorFolder, kEditorLevel, 316, 16); }
    static std::string path(const char* suffix = "") {
        return std::string(kEditorFolder) + suffix + kEditorLevel;
    }

    // Opens Level316 from `file` (empty: no file) in the editor mode.
    Result<void> open(const std::string& file = "") {
        if (!file.empty()) {
            levels->files[path()] = file;
        }
        MenuPage page;
        setGameMode(*game, updateEditor);
        Result<void> opened = openEditorLevel(*game, page, slot());
        if (!opened) {
            ADD_FAILURE() << opened.error;
        }
        return opened;
    }

    // One frame of the current mode with these events, after forgetting the last frame's changes.
    void frame(const std::vector<InputEvent>& events = {}, double dt = 1.0 / 60) {
        input->beginFrame();
        for (const InputEvent& event : events) {
            input->apply(event);
        }
        game->frame.currentGameMode(*game, dt, 0);
    }
    // A key pressed and released over two frames, with others held around it.
    void tapKey(const std::string& name, const std::vector<std::string>& held = {}) {
        std::vector<InputEvent> down;
        for (const std::string& h : held) {
            down.push_back(key(h));
        }
        down.push_back(key(name));
        frame(down);
        std::vector<InputEvent> up{keyUp(name)};
        for (const std::string& h : held) {
            up.push_back(keyUp(h));
        }
        frame(up);
    }
    // A right click at a screen point (pressed and released in two frames).
    void rightClick(double x, double y, const std::vector<std::string>& held = {}) {
        frame({move(x, y)});
        tapKey("RBUTTON", held);
    }
    void leftClick(double x, double y) {
        frame({move(x, y), down(x, y)});
        frame({up()});
    }

    const std::vector<std::string>& selection() const { return game->editor.selectedObjects; }
    WorldState& level() { return game->play.objects; }

    RecordingPhysics* physics = &fakes->recordingPhysics;
    MemoryLevelStore* levels = &fakes->levels;
    EventInput* input = &fakes->events;
};

// A level file of these world entries ("name = { ... },") and more top-level text.
inline std::string editorLevel(const std::string& world, const std::string& more = "") {
    return "physicsToWorld = 20\nworld = {\n" + world + "}\n" + more;
}
inline std::string editorEntry(const std::string& name, const std::string& definition, double x, double y,
                               const std::string& more = "") {
    return "    " + name + " = { name = \"" + name + "\", definition = \"" + definition +
           "\", x = " + std::to_string(x) + ", y = " + std::to_string(y) + ", angle = 0, " + more + " },\n";
}

} // namespace nf::testing
