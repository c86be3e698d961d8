// Tests of the host loop, run headless: the order of the game's calls, frame counts and times,
// script input, focus, the quit paths, physics stepping, screenshots, dumps and recordings.
#include "platform/sdl/sdl_host.h"

#include "base/data_file.h"
#include "platform/common/input_script.h"
#include "support/inert_services.h"
#include "temp_folder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nf {
namespace {

// Keeps every call the host makes, and draws a picture that tells the frames apart.
class RecordingClient : public HostClient {
public:
    // Both references are to locals of HeadlessHost::run(). Once that returns, a test may read the
    // recorded fields but must not call update(), which would use them.
    RecordingClient(SpriteRenderer& sprites, InputState& input) : sprites_(sprites), input_(input) {}

    void createStartUpAssets() override { calls.push_back("start"); }
    void update(double frameTime, double realFrameTime) override {
        calls.push_back("update");
        frameTimes.push_back(frameTime);
        realFrameTimes.push_back(realFrameTime);
        // Read inside the update, so these lists show the input as the host had prepared it for
        // that frame.
        lbuttonPressed.push_back(input_.pressed("LBUTTON"));
        lbuttonReleased.push_back(input_.released("LBUTTON"));
        touchCounts.push_back(input_.touches().size());
        // A frame's colour is set for the next clear, so each frame paints its own square.
        const double shade = 0.1 * static_cast<double>(updates % 8);
        // The square covers only the top left corner, which leaves the rest of the picture to show
        // the clear colour.
        sprites_.drawRect(0, 0, 7, 7, shade, 1.0, 0.0, 1);
        if (onUpdate) {
            // Called before the count goes up, so the first update is number 0, like the host's
            // frames.
            onUpdate(updates);
        }
        // Raised last: whatever the host asks for after frame n finds n + 1 here.
        ++updates;
    }
    void gamePaused() override { calls.push_back("paused"); }
    void gameResumed() override { calls.push_back("resumed"); }
    DataValue debugDump() override {
        DataValue dump = DataValue::table();
        dump["frame"].set("updates", updates);
        return dump;
    }
    // A new screen every third update.
    std::string screenState() override { return "screen" + std::to_string((updates - 1) / 3); }

    std::vector<std::string> calls;
    std::vector<double> frameTimes;
    std::vector<double> realFrameTimes;
    std::vector<bool> lbuttonPressed;
    std::vector<bool> lbuttonReleased;
    std::vector<std::size_t> touchCounts;
    std::function<void(int)> onUpdate;
    int updates = 0;

private:
    SpriteRenderer& sprites_;
    InputState& input_;
};

// Writes its steps into the client's own list of calls, so that one list shows the order of steps
// and updates. It holds a reference to that list, so the client must outlive the stepping.
class CountingPhysics : public InertPhysicsWorld {
public:
    explicit CountingPhysics(std::vector<std::string>& calls) : calls_(calls) {}
    void step(double frameTime) override {
        calls_.push_back("step");
        stepTimes.push_back(frameTime);
    }
    std::vector<double> stepTimes;

private:
    std::vector<std::string>& calls_;
};

// Builds an expected list of calls: `head`, then `item` n times, then `tail`. With {"start"},
// "update", 5 and {"paused"} that is seven entries.
std::vector<std::string> repeated(std::vector<std::string> head, const std::string& item, int n,
                                  std::vector<std::string> tail) {
    for (int i = 0; i < n; ++i) {
        head.push_back(item);
    }
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Each test fills in `options`, calls run() for one whole run of the host, and then reads what
// `client` recorded. The options and the device are kept between runs of the same test, while
// every run gets a new client.
class HeadlessHost : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless runs must not need a video driver: a bogus one would make any video start fail.
        const char* old = std::getenv("SDL_VIDEODRIVER");
        // Copied, because setenv() may invalidate the pointer from getenv(). An empty optional
        // means the variable was not set, which is not the same as set to nothing.
        oldDriver_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        options.headless = true;
        options.width = 64;
        options.height = 48;
        options.screenshotDir = folder / "shots";
    }
    void TearDown() override {
        // The environment belongs to the whole process, so tests that run later must find it as it
        // was.
        if (oldDriver_) {
            setenv("SDL_VIDEODRIVER", oldDriver_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    void useScript(const std::string& text) {
        options.inputFile = folder / "input.txt";
        test::writeText(options.inputFile, text);
    }

    // Runs the host with a fresh display, renderer and input; the client sees them.
    int run(const std::function<void(RecordingClient&, HostBackends&)>& prepare = {}) {
        // Declared before the sprite renderer, which draws through it and so has to be destroyed
        // first.
        auto display = SdlDisplay::open(options);
        EXPECT_TRUE(display) << display.error;
        if (!display) {
            // Tells a display that would not open from the statuses 0 and 1 that tests expect of
            // the host.
            return -1;
        }
        SdlSpriteRenderer sprites((*display.value)->renderer());
        EventInput input;
        HostBackends backends;
        backends.display = display.value->get();
        backends.sprites = &sprites;
        backends.input = &input;
        backends.device = &device;
        client = std::make_unique<RecordingClient>(sprites, input);
        if (prepare) {
            // Runs before the host starts: the place to hook onUpdate or to add a backend such as
            // physics.
            prepare(*client, backends);
        }
        int status = runHost(options, backends, *client);
        // The renderer goes away with the display: keep only what the client recorded.
        return status;
    }

    test::TempFolder folder;
    HostOptions options;
    InertDeviceHost device;
    std::unique_ptr<RecordingClient> client;

private:
    std::optional<std::string> oldDriver_;
};

TEST_F(HeadlessHost, FramesOptionRunsExactlyThatManyFixedUpdatesBetweenStartUpAndPause) {
    options.frames = 5;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(client->calls, repeated({"start"}, "update", 5, {"paused"}));
    for (double t : client->frameTimes) {
        // The game is always told a sixtieth of a second, however long the frame really took.
        EXPECT_DOUBLE_EQ(t, 1.0 / 60);
    }
    ASSERT_EQ(client->realFrameTimes.size(), 5u);
    // The first frame has none before it to measure from, so it reports the fixed step.
    EXPECT_DOUBLE_EQ(client->realFrameTimes[0], 1.0 / 60);
    for (double t : client->realFrameTimes) {
        EXPECT_GE(t, 0);
        EXPECT_LE(t, kHostMaxRealFrameTime);
    }
}

TEST_F(HeadlessHost, ZeroFramesStillStartsUpAndPausesOnQuit) {
    options.frames = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(client->calls, (std::vector<std::string>{"start", "paused"}));
}

TEST_F(HeadlessHost, ScriptDrivesInputFocusAndQuitAtTheirFrames) {
    // A second focus-lost while already paused is no second pause.
    useScript("1 down 10 12\n2 up\n2 focus-lost\n2 focus-lost\n3 focus-gained\n5 quit\n6 down 1 1\n");
    ASSERT_EQ(run(), 0);
    // Events take effect before the update of their frame: the pause of frame 2 comes ahead of the
    // third update and the resume of frame 3 ahead of the fourth. Updates go on while paused. The
    // quit at frame 5 allows no sixth update, so the event at frame 6 is never reached.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"start", "update", "update", "paused", "update",
                                                       "resumed", "update", "update", "paused"}));
    // A press lasts for one frame only, though the button stays down until frame 2.
    EXPECT_EQ(client->lbuttonPressed, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(client->lbuttonReleased, (std::vector<bool>{false, false, true, false, false}));
    // The touch is still listed in frame 2, where it is released, and is gone in frame 3.
    EXPECT_EQ(client->touchCounts, (std::vector<std::size_t>{0, 1, 1, 0, 0}));
}

TEST_F(HeadlessHost, QuitRequestsAndSignalsEndTheRunAfterTheirFrameThroughPause) {
    const struct {
        const char* label;
        std::function<void(InertDeviceHost&)> atFrameTwo;
    } cases[] = {
        {"requestQuit", [](InertDeviceHost& d) { d.requestQuit(); }},
        {"SIGTERM", [](InertDeviceHost&) { std::raise(SIGTERM); }},
        {"SIGINT", [](InertDeviceHost&) { std::raise(SIGINT); }},
    };
    for (const auto& c : cases) {
        // The device is shared by the cases, so a quit asked for in one would end the next at
        // once.
        device.quit = false;
        // An upper bound: if a quit is ignored, the run ends and the list of calls differs,
        // instead of going on without end.
        options.frames = 100;
        ASSERT_EQ(run([&](RecordingClient& cl, HostBackends&) {
                      cl.onUpdate = [&](int frame) {
                          if (frame == 2) {
                              // The default action of both signals ends the process, so raising
                              // them here relies on the host having its own handlers in place
                              // during the run.
                              c.atFrameTwo(device);
                          }
                      };
                  }),
                  0)
            << c.label;
        // Frame 2 is the third update; it is completed and no further one follows.
        EXPECT_EQ(client->calls, repeated({"start"}, "update", 3, {"paused"})) << c.label;
    }
}

TEST_F(HeadlessHost, PhysicsStepsBeforeTheUpdateOnlyWhileItRuns) {
    options.frames = 4;
    // Kept outside the callback so that it outlives the run and its step times can be read
    // afterwards.
    std::unique_ptr<CountingPhysics> physics;
    ASSERT_EQ(run([&](RecordingClient& cl, HostBackends& b) {
                  physics = std::make_unique<CountingPhysics>(cl.calls);
                  b.physics = physics.get();
                  cl.onUpdate = [&](int frame) {
                      if (frame == 1) {
                          // Starts the physics during update 1, when that frame's chance to step
                          // has passed. The first step therefore comes before update 2, and four
                          // frames give two steps.
                          physics->run();
                      }
                  };
              }),
              0);
    EXPECT_EQ(client->calls, (std::vector<std::string>{"start", "update", "update", "step", "update", "step",
                                                       "update", "paused"}));
    EXPECT_EQ(physics->stepTimes, (std::vector<double>{1.0 / 60, 1.0 / 60}));
}

TEST_F(HeadlessHost, ScreenshotIsThePictureOfItsFrameAtTheLogicalSize) {
    options.frames = 6;
    options.screenshotFrames = {0, 3};
    ASSERT_EQ(run(), 0);
    EXPECT_FALSE(test::exists(folder / "shots/frame_1.png"));
    for (int frame : {0, 3}) {
        const std::string path = folder / ("shots/frame_" + std::to_string(frame) + ".png");
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
        // In this format the bytes lie in the order red, green, blue, alpha on any machine, so
        // pixel() can read them by index.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, 64);
        EXPECT_EQ(picture->h, 48);
        auto pixel = [&](int x, int y) {
            // Rows are `pitch` bytes apart and a pixel takes 4 bytes.
            const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
            return std::vector<int>{p[0], p[1], p[2]};
        };
        // The same shade the client painted in that frame: for frame 3, 0.3 * 255 = 76.5, which
        // rounds to 77.
        const int shade = static_cast<int>(std::lround(0.1 * frame * 255));
        EXPECT_EQ(pixel(3, 3), (std::vector<int>{shade, 255, 0})) << "frame " << frame;
        // This point is outside the painted square, so it must be black.
        EXPECT_EQ(pixel(40, 30), (std::vector<int>{0, 0, 0})) << "frame " << frame;
        SDL_FreeSurface(picture);
    }
}

TEST_F(HeadlessHost, DumpsWriteTheGameStateAfterTheirFrame) {
    options.frames = 4;
    // Two dumps of the same frame are allowed, each with a file of its own.
    options.dumps = {{1, folder / "a.tbl"}, {1, folder / "b.tbl"}, {3, folder / "c.tbl"}};
    ASSERT_EQ(run(), 0);
    // The count is one more than the frame, because a dump is taken after the update: frame 1
    // gives 2 and frame 3 gives 4.
    for (const auto& [file, updates] : {std::pair{"a.tbl", 2}, {"b.tbl", 2}, {"c.tbl", 4}}) {
        auto read = readDataFile(test::readText(folder / file), file);
        ASSERT_TRUE(read) << read.error;
        // The fallback of -1 can never equal a count, so a missing value fails the test.
        EXPECT_EQ((*read.value)["frame"]["updates"].numberOr(-1), updates) << file;
    }
}

TEST_F(HeadlessHost, RecordingReplaysToTheSameEvents) {
    const std::string script = "0 move 3 4\n1 down 10 12\n1 key ESCAPE\n2 up\n2 wheel -1\n3 focus-lost\n"
                               "3 focus-gained\n4 quit\n";
    useScript(script);
    options.recordFile = folder / "rec.txt";
    ASSERT_EQ(run(), 0);
    // Events are compared, not text, so the recording may be laid out differently from the script.
    auto played = parseInputScript(script, "input.txt");
    auto recorded = readInputScript(options.recordFile);
    ASSERT_TRUE(played && recorded) << recorded.error;
    EXPECT_EQ(*recorded.value, *played.value);
}

TEST_F(HeadlessHost, TheTraceHasALineForEachFrameTheScreenChangesOn) {
    options.frames = 7;
    options.traceFile = folder / "trace.txt";
    ASSERT_EQ(run(), 0);
    // The client's screen number is (updates - 1) / 3 in whole numbers: after frame 2 it is 2 / 3
    // = 0, after frame 3 it is 3 / 3 = 1. Frames without a change write nothing, and the last line
    // holds the number of frames run.
    EXPECT_EQ(test::readText(options.traceFile), "0 screen0\n3 screen1\n6 screen2\n7 end\n");
}

TEST_F(HeadlessHost, UnreadableScriptEndsBeforeStartUp) {
    useScript("0 jump\n");
    // "jump" is no event the script format knows, so the host gives up with status 1.
    EXPECT_EQ(run(), 1);
    // Not even "paused" is sent, since a game that was never started has nothing to pause.
    EXPECT_TRUE(client->calls.empty());
}

} // namespace
} // namespace nf
