// Parsing of the `nightfling` command line into HostOptions.
#include "platform/common/host_options.h"

#include <charconv>
#include <limits>

namespace nf {

namespace {

// Succeeds only when from_chars uses up the whole text: "12x", " 12", "+12" and an empty text give
// none, and so does a number too large for T. With a signed T, "-5" is accepted.
template <class T> std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Both limits are allowed values. Malformed and out-of-range text give the same empty answer, so
// the caller's error has to state the accepted range itself.
std::optional<int> parseCount(std::string_view text, int least, int most) {
    auto value = parseWhole<int>(text);
    if (!value || *value < least || *value > most) {
        return std::nullopt;
    }
    return value;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Walks the arguments, handing out option values; "--name=value" counts as "--name value".
class ArgReader {
public:
    // Keeps a reference to the list and hands out views into its texts, so the list and the texts
    // behind it must outlive the reader and whatever it returned.
    explicit ArgReader(const std::vector<std::string_view>& args) : args_(args) {}

    // An inline value nobody has taken still counts as unread input. The parse loop refuses such a
    // leftover before it asks again, so there "not done" means that args_[next_] exists.
    bool done() const { return next_ >= args_.size() && !inlineValue_; }

    // Needs an argument to be left, since the index is not checked here.
    std::string_view nextOption() {
        std::string_view arg = args_[next_++];
        inlineValue_.reset();
        if (arg.starts_with("--")) {
            // Only the first '=' splits, so "--data=a=b" is the option "--data" with the value
            // "a=b". A single-dash "-h=1" is not split at all and ends up as an unknown option.
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue_ = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        return arg;
    }

    // The inline value goes first, then the next argument, whatever it looks like. That is how
    // "--seed -5" gets its negative number, and why "--frames --headless" complains about the
    // count '--headless' instead of a missing one. "--data=" yields an empty value, which is
    // different from none.
    std::optional<std::string_view> value() {
        if (inlineValue_) {
            auto v = *inlineValue_;
            // Taking the inline value clears it, so a second call moves on to the next argument
            // and hasUnusedInlineValue() turns false.
            inlineValue_.reset();
            return v;
        }
        if (next_ >= args_.size()) {
            return std::nullopt;
        }
        return args_[next_++];
    }

    bool hasUnusedInlineValue() const { return inlineValue_.has_value(); }

private:
    const std::vector<std::string_view>& args_;
    std::size_t next_ = 0;
    std::optional<std::string_view> inlineValue_;
};

// Returns the error text, and none means success. The options are written only after both numbers
// have passed, so a bad height never leaves a new width behind. "480x320" splits at the first x
// into 480 and 320; "480x320x2" fails because "320x2" is not a whole number.
std::optional<std::string> parseSize(std::string_view text, HostOptions& options) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return "expected WIDTHxHEIGHT, got " + quoted(text);
    }
    auto w = parseCount(text.substr(0, x), 16, 16384);
    auto h = parseCount(text.substr(x + 1), 16, 16384);
    if (!w || !h) {
        return "expected WIDTHxHEIGHT with each between 16 and 16384, got " + quoted(text);
    }
    options.width = *w;
    options.height = *h;
    return std::nullopt;
}

// Returns the error text, or none on success. Frames are appended, so a repeated --screenshot-at
// adds to the earlier ones. Items before a bad one are already in the list by then, which does no
// harm as the caller gives up the whole result.
std::optional<std::string> parseFrameList(std::string_view text, std::vector<int>& frames) {
    while (true) {
        auto comma = text.find(',');
        // With no comma left this takes the rest of the text. "3,10" gives 3, then 10, while "3,"
        // leaves an empty last item, which is an error.
        std::string_view item = text.substr(0, comma);
        auto frame = parseCount(item, 0, std::numeric_limits<int>::max());
        if (!frame) {
            return "expected frame numbers (0 or more) separated by commas, got " + quoted(item);
        }
        frames.push_back(*frame);
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        text = text.substr(comma + 1);
    }
}

} // namespace

// One pass from left to right that stops at the first error. For an option with a single value the
// last one given wins; screenshot frames and dumps pile up. --help only sets its flag, so a wrong
// option after it still fails the whole parse. Checks that involve several options wait until
// after the loop, which makes their order on the command line irrelevant.
Result<HostOptions> parseHostOptions(const std::vector<std::string_view>& args,
                                     const HostOptionDefaults& defaults) {
    using R = Result<HostOptions>;
    HostOptions options;
    options.dataDir = defaults.dataDir;
    options.userDir = defaults.userDir;
    options.assetDir = defaults.assetDir;

    // Remembered separately because the folder text alone cannot tell a default from the same path
    // typed by the user.
    bool userDirGiven = false;
    ArgReader reader(args);
    while (!reader.done()) {
        const std::string_view option = reader.nextOption();
        // The error from need() already begins with the option name. Callers pass it to R::failure
        // directly, since fail() would put the name in front a second time.
        auto need = [&](std::string_view what) -> Result<std::string_view> {
            auto v = reader.value();
            if (!v) {
                return Result<std::string_view>::failure(std::string(option) + ": missing " +
                                                         std::string(what));
            }
            return Result<std::string_view>::success(*v);
        };
        auto fail = [&](std::string_view why) {
            return R::failure(std::string(option) + ": " + std::string(why));
        };
        // Also returns a complete error that names the option. The target is written only for a
        // value that is present and not empty, so "--data=" is refused instead of wiping out the
        // default.
        auto needPath = [&](std::string& into) -> std::optional<std::string> {
            auto v = need("folder or file name");
            if (!v) {
                return v.error;
            }
            if (v.value->empty()) {
                return std::string(option) + ": empty name";
            }
            into = std::string(*v.value);
            return std::nullopt;
        };

        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--no-draw") {
            options.noDraw = true;
        } else if (option == "--no-game-service") {
            options.gameService = false;
        } else if (option == "--developer" || option == "--editor") {
            options.developer = true;
        } else if (option == "--frames") {
            auto v = need("frame count");
            if (!v) {
                return R::failure(v.error);
            }
            auto n = parseCount(*v.value, 0, std::numeric_limits<int>::max());
            if (!n) {
                return fail("expected a whole number of 0 or more, got " + quoted(*v.value));
            }
            options.frames = *n;
        } else if (option == "--size") {
            auto v = need("WIDTHxHEIGHT");
            if (!v) {
                return R::failure(v.error);
            }
            if (auto err = parseSize(*v.value, options)) {
                return fail(*err);
            }
        } else if (option == "--scale") {
            auto v = need("scale");
            if (!v) {
                return R::failure(v.error);
            }
            auto n = parseCount(*v.value, 1, 16);
            if (!n) {
                return fail("expected a whole number from 1 to 16, got " + quoted(*v.value));
            }
            options.scale = *n;
        } else if (option == "--seed") {
            auto v = need("seed");
            if (!v) {
                return R::failure(v.error);
            }
            auto n = parseWhole<std::int64_t>(*v.value);
            if (!n) {
                return fail("expected a whole number, got " + quoted(*v.value));
            }
            options.seed = *n;
        } else if (option == "--screenshot-at") {
            auto v = need("frame numbers");
            if (!v) {
                return R::failure(v.error);
            }
            if (auto err = parseFrameList(*v.value, options.screenshotFrames)) {
                return fail(*err);
            }
        } else if (option == "--dump-at") {
            auto v = need("frame number and file");
            if (!v) {
                return R::failure(v.error);
            }
            // This option takes two values from the reader: "--dump-at 5 state.txt" and
            // "--dump-at=5 state.txt" both give frame 5 and the file state.txt.
            auto n = parseCount(*v.value, 0, std::numeric_limits<int>::max());
            if (!n) {
                return fail("expected a frame number of 0 or more, got " + quoted(*v.value));
            }
            auto file = need("file after the frame number");
            if (!file) {
                return R::failure(file.error);
            }
            if (file.value->empty()) {
                return fail("empty file name");
            }
            options.dumps.push_back({*n, std::string(*file.value)});
        } else if (option == "--data" || option == "--user-dir" || option == "--input" ||
                   option == "--record" || option == "--screenshot-dir" || option == "--assets" ||
                   option == "--level" || option == "--trace") {
            // The last branch has no comparison of its own and stands for --screenshot-dir. An
            // option added to the condition above needs its own row here, or its value would land
            // in the screenshot folder.
            std::string& into = option == "--data"       ? options.dataDir
                                : option == "--assets"   ? options.assetDir
                                : option == "--level"    ? options.level
                                : option == "--user-dir" ? options.userDir
                                : option == "--input"    ? options.inputFile
                                : option == "--record"   ? options.recordFile
                                : option == "--trace"    ? options.traceFile
                                                         : options.screenshotDir;
            if (auto err = needPath(into)) {
                return R::failure(*err);
            }
            userDirGiven = userDirGiven || option == "--user-dir";
        } else if (option.starts_with("-")) {
            // Reached only when no branch above matched, so new options have to be tested before
            // this point.
            return R::failure("unknown option " + quoted(option));
        } else {
            return R::failure("unexpected argument " + quoted(option));
        }
        // Catches a value given to a plain switch, such as "--headless=1": no branch took it.
        // Options with a value have emptied it through value() by now.
        if (reader.hasUnusedInlineValue()) {
            return fail("takes no value");
        }
    }
    // Checked once everything is read, so --no-draw may come before or after --headless.
    if (auto conflict = noDrawConflict(options)) {
        return R::failure(*conflict);
    }
    // A tester's opened levels and shortcut wins never reach a player's own saves.
    if (options.developer && !userDirGiven) {
        // Decided after the loop because --user-dir may follow --developer. A default of
        // "/home/u/saves" becomes "/home/u/saves/developer"; a folder named with --user-dir is
        // used as given.
        options.userDir += "/developer";
    }
    return R::success(std::move(options));
}

// Only the first conflict is reported: --no-draw with --screenshot-at but without --headless gets
// the message about --headless.
std::optional<std::string> noDrawConflict(const HostOptions& options) {
    if (options.noDraw && !options.headless) {
        return "--no-draw: only for headless runs (add --headless)";
    }
    if (options.noDraw && !options.screenshotFrames.empty()) {
        return "--screenshot-at: no picture is drawn with --no-draw";
    }
    return std::nullopt;
}

// An empty XDG value fails the test for a leading '/' just as a relative one does, so both fall
// through to the home folder.
std::string defaultUserDir(const char* xdgDataHome, const char* home) {
    // The XDG rules say a relative value is to be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') {
        return std::string(xdgDataHome) + "/nightfling";
    }
    // A null or empty home gives "./.local/share/nightfling", relative to the working folder.
    std::string base = home && home[0] ? std::string(home) : std::string(".");
    return base + "/.local/share/nightfling";
}

// The defaults in this text (480x320, scale 3, screenshots in ".") are typed in by hand and repeat
// the initial values in HostOptions, so the two have to be changed together.
std::string hostUsage(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [options]\n"
           "  --headless             run without a window, frames back to back\n"
           "  --no-draw              headless without drawing: sizes are measured, nothing is drawn,\n"
           "                         no screenshots (for runs that never look at the picture)\n"
           "  --frames N             stop after N frames (frames are numbered from 0)\n"
           "  --size WxH             logical screen size (default 480x320)\n"
           "  --scale N              window size as a multiple of the screen (default 3)\n"
           "  --data DIR             game data folder (levels, scripts)\n"
           "  --assets DIR           generated art, fonts, texts and sounds\n"
           "  --level PATH           start this level after the start-up (levels/pack12/LevelP5_515)\n"
           "  --user-dir DIR         folder for saved files (default ~/.local/share/nightfling)\n"
           "  --seed N               fixed seed instead of the clock\n"
           "  --input FILE           play an input script\n"
           "  --record FILE          record the input as a script\n"
           "  --trace FILE           write a line to FILE whenever the screen changes\n"
           "  --screenshot-at N[,M]  write <screenshot-dir>/frame_<N>.png after frame N has drawn\n"
           "  --screenshot-dir DIR   where screenshots go (default .)\n"
           "  --dump-at N FILE       write the game state after frame N (may be repeated)\n"
           "  --no-game-service      start with the local game service signed out\n"
           "  --developer            tester run: every level open, key C completes a level, the\n"
           "                         arrow keys step through levels, the level editor is on the\n"
           "                         title screen (it saves levels into <data>/levels); saves in\n"
           "                         <user-dir>/developer\n"
           "  --editor               the same as --developer\n"
           "  --help                 show this text\n";
}

} // namespace nf
