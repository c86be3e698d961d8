// Tests of the desktop DeviceHost and of the SDL key, mouse and finger translation.
#include "platform/common/host_device.h"
#include "platform/common/input_script.h"
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

// Builds a device from fixed options and checks what it derives from them. The lines are declared
// before the device because its log callback writes into them by reference.
TEST(HostDevice, FoldersScreenSeedAndLogComeFromTheOptions) {
    HostOptions options;
    // The slash at the end is dropped, or the folders below would get a double slash.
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
    // Unlike the other folders, this one is relative and not below the data root.
    EXPECT_EQ(device.levelFolder(), "levels");
    // With a seed given, the clock shows the seed, so a run does not depend on the time of day.
    EXPECT_EQ(device.wallClockSeconds(), 42);
    device.log("hello");
    device.openLink("file:///etc/passwd");
    // Both calls write to the same log, and the refused link leaves only its message there.
    EXPECT_EQ(lines, (std::vector<std::string>{"hello", "link refused: file:///etc/passwd"}));
    EXPECT_FALSE(device.quitRequested());
    device.requestQuit();
    EXPECT_TRUE(device.quitRequested());
}

TEST(HostDevice, OnlyWebLinksAreOpened) {
    // The scheme is compared without regard to case.
    for (const char* url : {"http://example.org", "https://example.org/a?b=c&d", "HTTPS://EXAMPLE.ORG"}) {
        EXPECT_TRUE(isOpenableLink(url)) << url;
    }
    // A link needs one of the two schemes at its very start and something after it. Spaces and
    // line breaks are refused wherever they stand.
    for (const char* url : {"", "https://", "ftp://example.org", "file:///etc/passwd", "example.org",
                            "-https://x", "https://a b", "https://a\nb", "javascript:alert(1)"}) {
        EXPECT_FALSE(isOpenableLink(url)) << url;
    }
}

TEST(SdlInput, KeysHaveTheGamesNames) {
    // Several keys share a name: the left or right side of a modifier is dropped, and the keypad's
    // Enter counts as RETURN. F13 lies past the named range and gives an empty name.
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

// SDL_Event is a union whose members all begin with the type, so both assignments of type set the
// same field.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, so in the 480 by 320 windows used here x
// = 0.5 means 240.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The touch events as lines of an input script (frame 0), keys as their names.
std::vector<std::string> lines(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        // Every event is given frame 0, so each expected line begins with "0", and comparing text
        // shows a whole sequence at once.
        out.push_back(formatScriptEvent({0, e}));
    }
    return out;
}

TEST(SdlInput, MouseAndKeyEventsBecomeInputEvents) {
    SdlInputTranslator translator(480, 320);
    std::vector<InputEvent> out;
    // A release gives two events, first a move to the place of release and then the up, so the
    // pointer is already there when the up arrives.
    translator.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 9), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEventType::Move);
    EXPECT_EQ(out[0].x, 7);
    EXPECT_EQ(out[1].type, InputEventType::Up);

    // translate appends to the list, so it has to be emptied between steps.
    out.clear();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_b;
    e.key.repeat = 1;
    translator.translate(e, out);
    EXPECT_TRUE(out.empty()) << "auto-repeat is no new press";

    translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), out);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1;
    // A flipped wheel reports the opposite sign, so a step of 1 has to come out as -1.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    translator.translate(e, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEventType::Key);
    EXPECT_EQ(out[0].key, "RBUTTON");
    EXPECT_EQ(out[1].type, InputEventType::Wheel);
    EXPECT_EQ(out[1].wheel, -1);
}

// The point pressed with the right button is the centre, and the second touch lies opposite the
// left one. With the centre at 300, 200 and the left button down at 300, 150, it lands at
// 2*300-300 = 300 and 2*200-150 = 250. Both touches go down, move and come up in pairs, the real
// one first.
TEST(SdlInput, WhileTheRightButtonIsHeldASecondTouchMirrorsTheLeftOneThroughWhereItWentDown) {
    SdlInputTranslator translator(480, 320);
    std::vector<InputEvent> out;
    // The right button alone is only its key.
    translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 200), out);
    translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 150), out);
    translator.translate(mouseMotion(290, 120), out);
    // Mirrored past the window's bottom edge, the touch stays on the edge.
    translator.translate(mouseMotion(310, 30), out);
    translator.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 30), out);
    // For the move to 310, 30 the mirrored point is 290, 370; the window is 320 high, so y stops
    // at 319. The release moves only the first touch before both go up.
    EXPECT_EQ(lines(out), (std::vector<std::string>{
                              "0 key RBUTTON",
                              "0 down 300 150",
                              "0 down 300 250 touch 1",
                              "0 move 290 120",
                              "0 move 310 280 touch 1",
                              "0 move 310 30",
                              "0 move 290 319 touch 1",
                              "0 move 310 30",
                              "0 up",
                              "0 up touch 1",
                          }));

    // Pressed while the left is held, the right button mirrors from then on; its release ends it.
    out.clear();
    translator.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0), out);
    translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), out);
    // The new centre is 40, 120, so the touch at 100, 100 mirrors to -20, 140, and x is held at 0.
    translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 120), out);
    // Ends only the mirrored touch. The left button is still down, so the next motion gives a move
    // for the first touch alone.
    translator.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 40, 120), out);
    translator.translate(mouseMotion(101, 101), out);
    EXPECT_EQ(lines(out), (std::vector<std::string>{
                              "0 keyup RBUTTON",
                              "0 down 100 100",
                              "0 key RBUTTON",
                              "0 down 0 140 touch 1",
                              "0 keyup RBUTTON",
                              "0 up touch 1",
                              "0 move 101 101",
                          }));
}

// SDL's finger ids are arbitrary numbers; the translator gives each new finger the lowest free
// touch. Finger 77 becomes the first touch and 12 the second, which keeps its number after 77 is
// lifted, and finger 5 then takes the first one.
TEST(SdlInput, FingersBecomeTouchesTheFirstOfThemThePointer) {
    SdlInputTranslator translator(480, 320);
    std::vector<InputEvent> out;
    translator.translate(fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.25f), out);
    translator.translate(fingerEvent(SDL_FINGERDOWN, 12, 0.25f, 0.5f), out);
    translator.translate(fingerEvent(SDL_FINGERMOTION, 12, 0.125f, 0.5f), out);
    // Lifted at another place than it went down, so a move to 240, 160 comes before the up.
    translator.translate(fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f), out);
    // A finger that comes while one is down takes the first free touch again.
    translator.translate(fingerEvent(SDL_FINGERDOWN, 5, 1.5f, -1.0f), out);
    // Finger 99 never went down, so lifting it must give no event.
    translator.translate(fingerEvent(SDL_FINGERUP, 99, 0.5f, 0.5f), out);
    // The mouse that SDL makes from a finger is left out.
    SDL_Event made = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    // SDL marks the mouse events it makes from touches with this id. Without the check on it, one
    // finger would be counted as two presses.
    made.button.which = SDL_TOUCH_MOUSEID;
    translator.translate(made, out);
    EXPECT_EQ(lines(out), (std::vector<std::string>{
                              "0 down 240 80",
                              "0 down 120 160 touch 1",
                              "0 move 60 160 touch 1",
                              "0 move 240 160",
                              "0 up",
                              "0 down 479 0",
                          }));
}

} // namespace
} // namespace nf
