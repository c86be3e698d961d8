// A game on the menu pages for the bonus screens: the event input of the program (so touches
// come and go as fingers do), the sprite sizes of the art manifest, every clip known to the
// mixer, and helpers that enter a screen, touch and run frames.
#pragma once

#include "bonus/bonus_screens.h"
#include "bonus/picture_screens.h"
#include "bonus/sound_screens.h"
#include "frame/audio.h"
#include "platform/standin/art_manifest_sprites.h"
#include "platform/temp_folder.h"
#include "progress/saved_records.h"
#include "support/menu_game.h"

#include <initializer_list>

namespace nf::testing {

// Every sprite of the art manifest with the size and pivot its sheet gives it.
inline const std::map<std::string, SpriteSize>& manifestSpriteSizes() {
    static const std::map<std::string, SpriteSize> sizes = [] {
        const std::string path = NF_SOURCE_DATA_DIR "/../tools/assetgen/manifest.tbl";
        std::map<std::string, SpriteSize> out;
        Result<ArtManifestSprites> sprites = ArtManifestSprites::load(path);
        Result<DataValue> manifest = readDataFile(test::readText(path), path);
        if (!sprites || !manifest) {
            ADD_FAILURE() << "the art manifest does not read";
            return out;
        }
        const DataValue& sheets = (*manifest.value)["sheets"];
        for (std::size_t i = 1; i <= sheets.listSize(); ++i) {
            const DataValue& list = sheets.at(i)["sprites"];
            for (std::size_t k = 1; k <= list.listSize(); ++k) {
                const std::string key = list.at(k)["key"].stringOr("");
                out[key] = sprites.value->spriteSize("", key);
            }
        }
        return out;
    }();
    return sizes;
}

struct BonusGame : MenuGame {
    explicit BonusGame(DataValue settings = DataValue::table(), DataValue highscores = DataValue::table())
        : MenuGame(std::move(settings), std::move(highscores), [](Services& services, TestServices& fakes) {
              services.input = &fakes.events;
              for (const auto& [key, size] : manifestSpriteSizes()) {
                  fakes.sprites.sizes[key] = size;
              }
          }) {
        // Every clip of the catalogue is known and the output runs, as after the start-up load.
        loadAudio(*game);
        fakes->saves.writes.clear();
    }

    static InputEvent point(InputEventType type, double x, double y, int touch) {
        return {type, x, y, "", 0, touch};
    }
    static InputEvent down(double x, double y, int touch = 0) {
        return point(InputEventType::Down, x, y, touch);
    }
    static InputEvent move(double x, double y, int touch = 0) {
        return point(InputEventType::Move, x, y, touch);
    }
    static InputEvent up(int touch = 0) { return point(InputEventType::Up, 0, 0, touch); }
    static InputEvent key(const char* name, bool pressed = true) {
        InputEvent e;
        e.type = pressed ? InputEventType::Key : InputEventType::KeyUp;
        e.key = name;
        return e;
    }

    // One frame with these events, applied as the host does before the update.
    void step(std::initializer_list<InputEvent> events = {}, double dt = 1.0 / 60) {
        fakes->events.beginFrame();
        for (const InputEvent& e : events) {
            fakes->events.apply(e);
        }
        update(*game, dt, dt);
    }
    void steps(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            step({}, dt);
        }
    }
    // A tap: the finger stays listed in the frame it lifts, so a frame without it follows.
    void touch(double x, double y) {
        step({down(x, y)});
        step({up()});
        step();
    }
    void pressKey(const char* name) {
        step({key(name)});
        step({key(name, false)});
    }

    // The screen as its egg on the bonus page would start it, then one frame of it.
    void enterPicture(const char* id, int slot) {
        MenuItem item;
        item.pictureLevel = id;
        item.pageLevelIndex = slot;
        setGameMode(*game, updatePictureLevel);
        launchPictureScreen(*game, item);
        step();
    }
    void enterSound(const char* id, int slot) {
        MenuItem item;
        item.soundboard = id;
        item.pageLevelIndex = slot;
        setGameMode(*game, updateSoundboard);
        launchSoundScreen(*game, item);
        step();
    }
    // A tester run, where key C completes a gesture.
    void tester() { game->config.releaseBuild = false; }

    std::optional<int> slot(const char* name) const {
        return SettingsView(game->settings).goldenEggSlot(name);
    }
    const std::vector<std::string>& writes() const { return fakes->saves.writes; }

    FakeAudio& audio = fakes->audio;
    FakeSprites& sprites = fakes->sprites;
};

} // namespace nf::testing
