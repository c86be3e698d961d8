// A Game set up as after the splashes, with every menu page created on the shipped catalogues:
// fonts that measure six pixels a character, sprites of known sizes (centred pivots unless
// said), level files from memory, recorded analytics, and helpers that press and release the
// pointer and run frames.
#pragma once

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/slide_animation.h"
#include "frame/startup.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/kit/text.h"
#include "menu/level_launch.h"
#include "menu/level_selection.h"
#include "menu/menu_pages.h"
#include "menu/pause_panel.h"
#include "play/level_frame.h"
#include "progress/initialize_menu.h"
#include "progress/progress.h"
#include "support/test_game.h"

#include <memory>
#include <string>
#include <vector>

namespace nf::testing {

// The least a level needs to be played: one bird and one pig of the shipped catalogue.
inline constexpr const char* kPlayableLevel = R"(world = {
    RedBird_1 = { name = "RedBird_1", definition = "RedBird", x = -10, y = -1, angle = 0, startNumber = 1, },
    SmallPiglette_1 = { name = "SmallPiglette_1", definition = "SmallPiglette", x = 10, y = -1, angle = 0, },
}
)";

struct MenuGame : TestGame {
    explicit MenuGame(DataValue settings = DataValue::table(), DataValue highscores = DataValue::table(),
                      const ServiceSwap& swap = {})
        : TestGame(shippedData(), std::move(settings), std::move(highscores), swap) {
        // Six pixels a character, leading 10; wraps at spaces and at line breaks.
        fonts.measure(6, 10, 8, 2, true);
        setSpriteSizes();
        FakeTexts& texts = fakes->texts;
        texts.entries["TEXT_PLAY_SPRITE"] = "MENU_PLAY";
        texts.entries["TEXT_SCORE_SPRITE"] = "LS_TEXT_SCORE";
        texts.entries["TEXT_HIGHSCORE_SPRITE"] = "NEW_HIGHSCORE_TEXT";
        initializeMenu(*game);
        createMenuPages(*game);
        setGameMode(*game, updateMenu);
        frame();
    }

    void sprite(const std::string& key, double w, double h) { sprite(key, w, h, w / 2, h / 2); }
    void sprite(const std::string& key, double w, double h, double px, double py) {
        fakes->sprites.sizes[key] = SpriteSize{w, h, px, py};
    }
    void setSpriteSizes() {
        for (const char* key : {"BUTTON_EMPTY", "BUTTON_OPTIONS", "BUTTON_SLIDER", "BUTTON_LEADERBOARDS",
                                "BUTTON_ACHIEVEMENTS"}) {
            sprite(key, 44, 44);
        }
        for (const char* key : {"BUTTON_SOUNDS_SMALL", "BUTTON_ABOUT_SMALL", "BUTTON_TRAILER_SMALL",
                                "BUTTON_FACEBOOK_SMALL", "BUTTON_TWITTER_SMALL", "BUTTON_SOUNDS_OFF_SMALL"}) {
            sprite(key, 34, 34);
        }
        sprite("MENU_PLAY", 124, 56);
        for (const char* key :
             {"LS_LEVEL_BG_NORMAL_OPEN_1", "LS_LEVEL_BG_NORMAL_OPEN_2", "LS_LEVEL_BG_NORMAL_OPEN_3",
              "LS_LEVEL_BG_NORMAL_OPEN_7", "LS_LEVEL_BG_NORMAL_OPEN_8", "LS_LEVEL_BG_NORMAL_CLOSED"}) {
            sprite(key, 56, 56);
        }
        sprite("LS_BACK_BUTTON", 44, 44, 0, 44);
        sprite("HW_LS_SCORE_BG", 110, 30);
        sprite("GOLDEN_EGG_3", 40, 50);
        sprite("MENU_PUMPKIN", 90, 80);
        sprite("MENU_PUMPKIN_SILHOUETTE", 90, 80);
        sprite("BUTTON_SIGN_UP_NEWSLETTER", 150, 56);
        for (const char* key : {"BUTTON_SFX", "BUTTON_OFF_SMALL", "MENU_TUTORIALS", "INGAME_BUTTON_WARDEN"}) {
            sprite(key, 40, 40);
        }
        for (const char* key : {"BUTTON_MENU", "BUTTON_RESTART", "BUTTON_NEXT_LEVEL", "BUTTON_CUTSCENE",
                                "BUTTON_WARDEN_LOST", "MENU_YES"}) {
            sprite(key, 48, 48);
        }
        sprite("BUTTON_RESUME", 34, 64);
        sprite("MAIN_SETTINGS_LEFT", 14, 16);
        sprite("MAIN_ABOUT_RIGHT", 14, 16);
        sprite("POPUP_TOP_MIDDLE", 8, 16);
        sprite("POPUP_BOTTOM_MIDDLE", 8, 16);
        sprite("POPUP_LEFT", 16, 8);
        sprite("COMPLETE_TOP_MIDDLE", 8, 12);
        for (int stars = 0; stars <= 3; ++stars) {
            sprite("RESULT_STARS_" + std::to_string(stars), 66, 22);
            sprite("STARS_BIG_" + std::to_string(stars), 132, 46);
        }
        sprite("NEW_HIGHSCORE_BG", 84, 84);
        sprite("NEW_HIGHSCORE_TEXT", 100, 30);
        sprite("WARDEN_METER_FILL", 40, 80);
        sprite("TUTORIAL_OK", 48, 30);
    }

    void frame(double dt = 1.0 / 60) {
        update(*game, dt, dt);
        fakes->input.nextFrame();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            frame(dt);
        }
    }
    void pressAt(double x, double y) {
        fakes->input.setCursor(x, y);
        fakes->input.press("LBUTTON");
        frame();
    }
    void releaseAt(double x, double y) {
        fakes->input.setCursor(x, y);
        fakes->input.release("LBUTTON");
        frame();
    }
    void tap(double x, double y) {
        pressAt(x, y);
        releaseAt(x, y);
    }
    void key(const std::string& name) {
        fakes->input.press(name);
        frame();
        fakes->input.release(name);
    }
    void tapItem(MenuPage& page, std::string_view name) {
        const MenuItem& it = itemNamed(page, name);
        tap(page.offsetX + it.x.value_or(0), page.offsetY + it.y.value_or(0));
    }

    MenuPage& strip() { return game->menu.levelSelectionPagesPackH; }
    // The level button of episode level n (1 to 45).
    MenuItem& levelButton(int n) {
        return strip().items[static_cast<std::size_t>(strip().firstLevelIndex - 1 + n - 1)];
    }
    // Opens the strip from the title screen's play button and lets it settle.
    void openStrip() {
        tapItem(game->menu.mainMenu, "play");
        frames(2);
    }
    // A level file the loader can read, for the level the n-th strip button names.
    void levelFile(int n, const std::string& text = kPlayableLevel) {
        const MenuItem& b = levelButton(n);
        levels.files[b.folder + b.filename] = text;
    }
    std::vector<std::string> eventsNamed(std::string_view name) const {
        std::vector<std::string> out;
        for (const std::string& e : analytics.events) {
            if (e.rfind(std::string(name), 0) == 0) {
                out.push_back(e);
            }
        }
        return out;
    }
    FakeFonts& fonts = fakes->fonts;
    MemoryLevelStore& levels = fakes->levels;
    RecordingAnalytics& analytics = fakes->analytics;
};

} // namespace nf::testing
