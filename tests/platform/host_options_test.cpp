// Tests of the `nightfling` command line.
#include "platform/common/host_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nf {
namespace {

// Both folders are made up, and the tests work out expected paths from them: the second one turns
// up unchanged as the user folder, or with "/developer" added for a tester run.
const HostOptionDefaults kDefaults{"/game/data", "/home/p/.local/share/nightfling"};

// The list holds only the arguments after the program name, so its first entry is already parsed
// as an option. The views point into string literals, which outlive the parsed result.
Result<HostOptions> parse(std::vector<std::string_view> args) {
    return parseHostOptions(args, kDefaults);
}

TEST(HostOptions, DefaultsWhenNothingIsGiven) {
    auto r = parse({});
    // The assertion ends the test on a refusal, before the value is dereferenced below.
    ASSERT_TRUE(r) << r.error;
    const HostOptions& o = *r.value;
    EXPECT_FALSE(o.headless);
    // Unset is a state of its own here: "--frames=0" gives a frame count of 0, while no option at
    // all gives no count.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 320);
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.dataDir, "/game/data");
    EXPECT_EQ(o.userDir, "/home/p/.local/share/nightfling");
    EXPECT_EQ(o.screenshotDir, ".");
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.screenshotFrames.empty());
    EXPECT_TRUE(o.dumps.empty());
    EXPECT_TRUE(o.gameService);
    EXPECT_FALSE(o.developer);
}

struct GoodCase {
    std::vector<std::string_view> args;
    // Each lambda has its own type, so std::function is what lets them share one array. Their
    // auto& parameter becomes const HostOptions&, so a check can't change what it looks at.
    std::function<bool(const HostOptions&)> check;
};

TEST(HostOptions, ReadsEveryOption) {
    // A value may stand as the next argument or behind an equals sign, as "--frames", "120" and
    // "--frames=0" show. The row with --user-dir before --developer proves that a folder given by
    // hand survives the later option.
    const GoodCase cases[] = {
        {{"--headless"}, [](auto& o) { return o.headless; }},
        {{"--no-draw", "--headless", "--dump-at", "3", "a.tbl"},
         [](auto& o) { return o.noDraw && o.headless && o.dumps.size() == 1; }},
        {{"--no-game-service"}, [](auto& o) { return !o.gameService; }},
        // A tester run saves in a folder of its own, unless it is given one.
        {{"--developer"},
         [](auto& o) { return o.developer && o.userDir == "/home/p/.local/share/nightfling/developer"; }},
        {{"--user-dir", "/tmp/u", "--developer"},
         [](auto& o) { return o.developer && o.userDir == "/tmp/u"; }},
        // The editor comes with a tester run and its folder.
        {{"--editor"},
         [](auto& o) { return o.developer && o.userDir == "/home/p/.local/share/nightfling/developer"; }},
        {{"--frames", "120"}, [](auto& o) { return o.frames == 120; }},
        {{"--frames=0"}, [](auto& o) { return o.frames == 0; }},
        {{"--size", "1024x768"}, [](auto& o) { return o.width == 1024 && o.height == 768; }},
        {{"--scale", "1"}, [](auto& o) { return o.scale == 1; }},
        {{"--data", "d"}, [](auto& o) { return o.dataDir == "d"; }},
        {{"--user-dir", "/tmp/u"}, [](auto& o) { return o.userDir == "/tmp/u"; }},
        {{"--seed", "-5"}, [](auto& o) { return o.seed == -5; }},
        {{"--input", "in.txt"}, [](auto& o) { return o.inputFile == "in.txt"; }},
        {{"--record", "out.txt"}, [](auto& o) { return o.recordFile == "out.txt"; }},
        {{"--trace", "screens.txt"}, [](auto& o) { return o.traceFile == "screens.txt"; }},
        {{"--screenshot-at", "0,60,7", "--screenshot-at", "9"},
         [](auto& o) {
             // A repeated option adds to the list instead of replacing it, and the frames keep the
             // order they were given in: 7 stays behind 60.
             return o.screenshotFrames == std::vector<int>{0, 60, 7, 9};
         }},
        {{"--screenshot-dir", "shots"}, [](auto& o) { return o.screenshotDir == "shots"; }},
        {{"--dump-at", "3", "a.tbl", "--dump-at", "3", "b.tbl"},
         [](auto& o) {
             // This option takes two values, a frame and a file. Two dumps at the same frame are
             // both kept, in the order given.
             return o.dumps.size() == 2 && o.dumps[0].frame == 3 && o.dumps[0].file == "a.tbl" &&
                    o.dumps[1].file == "b.tbl";
         }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"-h"}, [](auto& o) { return o.help; }},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        // The first argument serves as the row's label in failures, so a row must hold at least
        // one argument.
        ASSERT_TRUE(r) << c.args[0] << ": " << r.error;
        EXPECT_TRUE(c.check(*r.value)) << c.args[0];
    }
}

struct BadCase {
    std::vector<std::string_view> args;
    // Only a part of the message has to match, so a row pins down the piece that matters, such as
    // the option's name or the allowed range.
    const char* messagePart;
};

TEST(HostOptions, RefusesBadArgumentsNamingThem) {
    // "0x320" has the right form and fails on its range, while "480" already fails on its form, so
    // the two rows expect different messages.
    const BadCase cases[] = {
        {{"--frames"}, "--frames: missing"},
        {{"--frames", "-1"}, "--frames: expected a whole number"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--size", "480"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "480x"}, "--size"},
        {{"--size", "0x320"}, "between 16 and 16384"},
        {{"--scale", "0"}, "--scale: expected a whole number from 1 to 16"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--screenshot-at", "3,,4"}, "--screenshot-at"},
        {{"--screenshot-at", "-2"}, "--screenshot-at"},
        {{"--dump-at", "5"}, "--dump-at: missing file"},
        {{"--dump-at", "x", "f.tbl"}, "--dump-at: expected a frame number"},
        {{"--data", ""}, "--data: empty name"},
        {{"--headless=yes"}, "--headless: takes no value"},
        // A picture that is never drawn cannot be shown or kept.
        {{"--no-draw"}, "--no-draw: only for headless runs"},
        {{"--headless", "--no-draw", "--screenshot-at", "5"},
         "--screenshot-at: no picture is drawn with --no-draw"},
        {{"--no-game-service=1"}, "--no-game-service: takes no value"},
        {{"--window"}, "unknown option '--window'"},
        {{"level1"}, "unexpected argument 'level1'"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        // A row that is wrongly accepted ends the whole test, while a wrong message below only
        // marks a failure and lets the next rows run.
        ASSERT_FALSE(r) << c.args[0];
        EXPECT_NE(r.error.find(c.messagePart), std::string::npos) << r.error;
    }
}

TEST(HostOptions, UserFolderFollowsXdgThenHome) {
    // The XDG folder gets just the program's name added, while the home folder also gets
    // ".local/share" in between.
    EXPECT_EQ(defaultUserDir("/xdg", "/home/p"), "/xdg/nightfling");
    // A relative XDG folder is ignored, as the XDG rules say.
    EXPECT_EQ(defaultUserDir("rel", "/home/p"), "/home/p/.local/share/nightfling");
    // Null stands for a variable that isn't set, which is how getenv reports it.
    EXPECT_EQ(defaultUserDir(nullptr, "/home/p"), "/home/p/.local/share/nightfling");
    EXPECT_EQ(defaultUserDir("", "/home/p"), "/home/p/.local/share/nightfling");
}

} // namespace
} // namespace nf
