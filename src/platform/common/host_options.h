// The command line of the `nightfling` program: how the host runs (window or headless, how
// many frames, screen size), where it reads and writes, and what it records.
#pragma once

#include "base/data_value.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

// Frames are numbered from 0: frame 0 is the first update call. --frames N runs frames
// 0..N-1, and a screenshot or dump "at N" is taken right after frame N's update has drawn.
struct DumpRequest {
    int frame = 0;
    std::string file;
};

struct HostOptions {
    bool headless = false;
    // Headless only: every draw call is skipped (sizes are still answered) and sheet pictures are
    // not decoded, for runs that never look at the picture; screenshots are refused.
    bool noDraw = false;
    // Absent: run until a quit.
    std::optional<int> frames;
    // The logical screen the game lays out on.
    int width = 480;
    int height = 320;
    // The window opens at the logical size times this.
    int scale = 3;
    std::string dataDir;
    // The generated art, fonts, texts and sounds.
    std::string assetDir;
    std::string userDir;
    // A level to start once the start-up is done ("levels/pack12/LevelP5_515"), for trying levels.
    std::string level;
    // Stands in for the wall clock when the game seeds its random generator.
    std::optional<std::int64_t> seed;
    std::string inputFile;
    std::string recordFile;
    // A line "<frame> <game mode> <page> <popup> <tutorial picture>" whenever one of them changes,
    // and "<frame> end" with the first frame not run when the run ends.
    std::string traceFile;
    std::vector<int> screenshotFrames;
    std::string screenshotDir = ".";
    std::vector<DumpRequest> dumps;
    // The local game service starts signed in as the local player unless this is cleared.
    bool gameService = true;
    // A tester run (--developer or --editor): the game's tester shortcuts act (every level open,
    // key C completes a level, the arrow keys step through levels), the level editor is offered on
    // the title screen, and its saves default to their own folder.
    bool developer = false;
    bool help = false;
};

// What the program fills in when an option is not given; main passes the compiled-in data folder.
struct HostOptionDefaults {
    std::string dataDir;
    std::string userDir;
    std::string assetDir;
};

// Arguments without the program name. Errors name the option and what was wrong with it.
Result<HostOptions> parseHostOptions(const std::vector<std::string_view>& args,
                                     const HostOptionDefaults& defaults);

// Why the options cannot go together with --no-draw (a window, screenshots), or none.
std::optional<std::string> noDrawConflict(const HostOptions& options);

// $XDG_DATA_HOME/nightfling when that is set to an absolute path, else $HOME/.local/share/nightfling.
// Either argument may be null (an unset variable).
std::string defaultUserDir(const char* xdgDataHome, const char* home);

std::string hostUsage(std::string_view program);

} // namespace nf
