// nightfling: the game in a window, or headless (--headless) for scripted runs and tests.
// Parses the command line, wires the services to the game and runs the host loop.
#include "apps/wiring.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "nightfling";
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = nf::parseHostOptions(args, nf::buildDefaults());
    if (!parsed) {
        std::fprintf(stderr, "nightfling: %s\n\n%s", parsed.error.c_str(), nf::hostUsage(program).c_str());
        return 2;
    }
    const nf::HostOptions& options = *parsed.value;
    if (options.help) {
        std::fputs(nf::hostUsage(program).c_str(), stdout);
        return 0;
    }

    auto wired = nf::WiredGame::open(options);
    if (!wired) {
        std::fprintf(stderr, "nightfling: %s\n", wired.error.c_str());
        return 1;
    }
    nf::WiredGame& game = **wired.value;
    if (!options.level.empty()) {
        game.app().startLevelAfterStartUp(options.level);
    }
    return game.run();
}
