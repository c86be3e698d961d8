// Tests of the desktop DeviceHost and of the SDL key and mouse translation.
#include "platform/common/host_device.h"
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

TEST(HostDevice, FoldersScreenSeedAndLogComeFromTheOptions) {
    HostOptions options;
    options.dataDir = "/game/data/";
    options.width = 800;
    options.height = 600;
    options.seed = 42;
    std::vector<std::string> lines;
    HostDevice device(options, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(device.screenWidth(), 800);
    EXPECT_EQ(device.screenHeight(), 600);
    EXPECT_EQ(device.dataRoot(), "/game/data");
    EXPECT_EQ(device.imageFolder(), "/game/data/images");
    EXPECT_EQ(device.fontFolder(), "/game/data/fonts");
    EXPECT_EQ(device.localisationFolder(), "/game/data/localisation");
    EXPECT_EQ(device.audioFolder(), "/game/data/audio");
    EXPECT_EQ(device.levelFolder(), "levels");
    EXPECT_EQ(device.wallClockSeconds(), 42);
    device.log("hello");
    device.openLink("file:///etc/passwd");
    EXPECT_EQ(lines, (std::vector<std::string>{"hello", "link refused: file:///etc/passwd"}));
    EXPECT_FALSE(device.quitRequested());
    device.requestQuit();
    EXPECT_TRUE(device.quitRequested());
}

TEST(HostDevice, OnlyWebLinksAreOpened) {
    for (const char* url : {"http://example.org", "https://example.org/a?b=c&d", "HTTPS://EXAMPLE.ORG"}) {
        EXPECT_TRUE(isOpenableLink(url)) << url;
    }
    for (const char* url : {"", "https://", "ftp://example.org", "file:///etc/passwd", "example.org",
                            "-https://x", "https://a b", "https://a\nb", "javascript:alert(1)"}) {
        EXPECT_FALSE(isOpenableLink(url)) << url;
    }
}

TEST(SdlInput, KeysHaveTheGamesNames) {
    const struct {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_a, "A"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},
        {SDLK_ESCAPE, "ESCAPE"},
        {SDLK_RSHIFT, "SHIFT"},
        {SDLK_LCTRL, "CONTROL"},
        {SDLK_RALT, "ALT"},
        {SDLK_TAB, "TAB"},
        {SDLK_DELETE, "DELETE"},
        {SDLK_KP_ENTER, "RETURN"},
        {SDLK_SPACE, "SPACE"},
        {SDLK_HOME, "HOME"},
        {SDLK_F13, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdlKeyName(c.key), c.name) << c.key;
    }
}

TEST(SdlInput, MouseAndKeyEventsBecomeInputEvents) {
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 7;
    e.button.y = 9;
    translateSdlEvent(e, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEventType::Move);
    EXPECT_EQ(out[0].x, 7);
    EXPECT_EQ(out[1].type, InputEventType::Up);

    out.clear();
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_b;
    e.key.repeat = 1;
    translateSdlEvent(e, out);
    EXPECT_TRUE(out.empty()) << "auto-repeat is no new press";

    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    translateSdlEvent(e, out);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    translateSdlEvent(e, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEventType::Key);
    EXPECT_EQ(out[0].key, "RBUTTON");
    EXPECT_EQ(out[1].type, InputEventType::Wheel);
    EXPECT_EQ(out[1].wheel, -1);
}

} // namespace
} // namespace nf
