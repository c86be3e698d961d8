// level_bot: plays a level headless through the real input path (pull, release, a tap for the
// specialty), searches shots one bird at a time and writes the best winning input script to
// tests/fixtures/wins/<LevelName>.txt. Every attempt is a fresh run from frame 0 with the options
// the replay test uses, so the frame numbers in the script hold for `nightfling --headless`.
//
//   level_bot [--seconds S] [--workers N] [--out DIR] levels/pack12/LevelP5_515 [more levels...]
//
// NF_BOT_TRACE=1 prints every attempt and its input.
#include "frame/geometry.h"
#include "headless_game.h"
#include "platform/common/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace nf::bot {
namespace {

// The settings both the bot and the replay test start from: every bird kind met before, so no
// tutorial picture holds play.
const std::string kSettingsFile = std::string(NF_LEVEL_TOOLS_DIR) + "/../../tests/fixtures/wins/settings.tbl";

// How long a run may go on: the opening, then per shot the flight and the next bird's hop.
constexpr int kOpeningFrames = 900;
constexpr int kFramesPerShot = 1200;
// The camera must hold still this long before a pull, so the pull lands where it was aimed.
constexpr int kSettleFrames = 8;
// After the seat is filled the world gets this long to come to rest (a win may still come).
constexpr int kRestFrames = 150;

struct Shot {
    double angleDegrees = 30;
    // Share of the band's full pull.
    double power = 1;
    // Frames after the release to tap for the specialty; none when negative.
    int tapDelay = -1;
};

struct Attempt {
    std::vector<ScriptEvent> script;
    double score = 0;
    bool won = false;
    bool lost = false;
    int shotsFired = 0;
    int endFrame = 0;
    int birds = 0;
    int pigsLeft = 0;
    std::string birdDefinition;
};

InputEvent pointer(InputEventType type, double x = 0, double y = 0) {
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

bool onScreen(Vec2 point) { return point.x >= 0 && point.x <= 480 && point.y >= 0 && point.y <= 320; }

// A win first, then fewer pigs left, then points.
double rank(const Attempt& attempt) { return attempt.score + (attempt.won ? 1e9 : -1e6 * attempt.pigsLeft); }

bool moving(const Game& game) {
    for (const auto& [name, object] : game.play.objects.world) {
        if (std::abs(object.xVel) + std::abs(object.yVel) > 0.05) {
            return true;
        }
    }
    return false;
}

// Plays `shots` from a fresh start; with `stopAtNextSeat` it stops once the bird after the last
// shot sits ready (or the level ends), else it plays on to the level end.
Attempt play(const std::string& level, const std::vector<Shot>& shots, bool stopAtNextSeat) {
    Attempt attempt;
    bench::TempFolder user("nightfling-bot");
    if (!user.ok()) {
        return attempt;
    }
    std::filesystem::copy_file(kSettingsFile, user.path() + "/settings.tbl");
    HostOptions options = bench::headlessOptions(user.path());
    options.seed = 1;
    bench::HeadlessGame hg(options);
    if (!hg.app) {
        std::fprintf(stderr, "level_bot: %s\n", hg.error.c_str());
        return attempt;
    }
    hg.app->startLevelAfterStartUp(level);
    hg.app->createStartUpAssets();
    Game& game = hg.app->game();

    std::map<int, std::vector<InputEvent>> pending;
    int settled = 0;
    int readyFrames = 0;
    int lastEventFrame = -1;
    ViewTransform lastView{};
    const int maxFrames = kOpeningFrames + kFramesPerShot * (static_cast<int>(shots.size()) + 1);
    for (int frame = 0; frame < maxFrames; ++frame) {
        std::vector<InputEvent> events;
        if (auto it = pending.find(frame); it != pending.end()) {
            events = std::move(it->second);
            pending.erase(it);
            for (const InputEvent& event : events) {
                attempt.script.push_back({frame, event});
            }
        }
        hg.timedFrame(events);
        attempt.endFrame = frame;
        if (const MenuPage* page = game.frame.currentMenuPage) {
            if (page->name == "levelComplete") {
                attempt.won = true;
                break;
            }
            if (page->name == "levelFailed") {
                attempt.lost = true;
                break;
            }
        }
        const PlayState& p = game.play;
        attempt.score = p.score;
        attempt.pigsLeft = static_cast<int>(p.levelGoals.size());
        attempt.birds = std::max(attempt.birds, static_cast<int>(p.birds.size()));
        const ViewTransform view = p.view;
        const bool still = view.screen.left == lastView.screen.left && view.screen.top == lastView.screen.top &&
                           view.worldScale == lastView.worldScale;
        lastView = view;
        const bool seated = p.birdReady && !p.flyingBird && p.currentBirdName && frame > lastEventFrame;
        settled = seated && still ? settled + 1 : 0;
        readyFrames = seated ? readyFrames + 1 : 0;
        if (seated) {
            if (auto it = p.objects.world.find(*p.currentBirdName); it != p.objects.world.end()) {
                attempt.birdDefinition = it->second.definition;
            }
        }
        if (settled < kSettleFrames || p.levelGoals.empty()) {
            continue;
        }
        if (attempt.shotsFired == static_cast<int>(shots.size())) {
            if (stopAtNextSeat && (!moving(game) || readyFrames > kRestFrames)) {
                break;
            }
            continue;
        }
        // The world comes to rest first, so a win is not spoilt by a needless shot.
        if (moving(game) && readyFrames < kRestFrames) {
            continue;
        }
        const auto bird = p.objects.world.find(*p.currentBirdName);
        if (bird == p.objects.world.end()) {
            continue;
        }
        const Shot& shot = shots[attempt.shotsFired++];
        const double radians = shot.angleDegrees * std::numbers::pi / 180;
        // Past the band's full length for full power; the band stops the pull at its length.
        const double pull = 5.6 * shot.power;
        const Vec2 press = physicsToScreenTransform(view, bird->second.x, bird->second.y);
        const Vec2 end = physicsToScreenTransform(view, p.levelStartPosition.x - pull * std::cos(radians),
                                                  p.levelStartPosition.y + pull * std::sin(radians));
        // Pressed and pulled on the screen, as a player would: the view must have come to the seat.
        if (!onScreen(press) || !onScreen(end)) {
            --attempt.shotsFired;
            continue;
        }
        const int start = frame + 1;
        pending[start].push_back(pointer(InputEventType::Down, press.x, press.y));
        for (int step = 1; step <= 4; ++step) {
            const double f = step / 4.0;
            pending[start + 2 * step].push_back(
                pointer(InputEventType::Move, press.x + (end.x - press.x) * f, press.y + (end.y - press.y) * f));
        }
        const int release = start + 12;
        pending[release].push_back(pointer(InputEventType::Up));
        lastEventFrame = release;
        if (shot.tapDelay >= 0) {
            pending[release + shot.tapDelay].push_back(pointer(InputEventType::Down, 240, 200));
            pending[release + shot.tapDelay + 2].push_back(pointer(InputEventType::Up));
            lastEventFrame = release + shot.tapDelay + 2;
        }
        settled = 0;
        readyFrames = 0;
    }
    if (std::getenv("NF_BOT_TRACE")) {
        std::fprintf(stderr, "attempt: %d shots asked, %d fired, end frame %d, score %.0f%s%s\n",
                     static_cast<int>(shots.size()), attempt.shotsFired, attempt.endFrame, attempt.score,
                     attempt.won ? " won" : "", attempt.lost ? " lost" : "");
        for (const ScriptEvent& event : attempt.script) {
            std::fprintf(stderr, "  %s\n", formatScriptEvent(event).c_str());
        }
    }
    return attempt;
}

// Runs the sequences side by side, each in a child process of its own (SDL and the game are
// per process), at most `workers` at once; the attempts come back in the sequences' order.
std::vector<Attempt> playAll(const std::string& level, const std::vector<std::vector<Shot>>& sequences,
                             bool stopAtNextSeat, int workers) {
    std::vector<Attempt> attempts(sequences.size());
    bench::TempFolder results("nightfling-bot-results");
    for (std::size_t first = 0; first < sequences.size(); first += workers) {
        const std::size_t last = std::min(sequences.size(), first + workers);
        std::vector<pid_t> children;
        for (std::size_t i = first; i < last; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                const Attempt a = play(level, sequences[i], stopAtNextSeat);
                std::ofstream out(results.path() + "/" + std::to_string(i));
                out << a.score << " " << a.won << " " << a.lost << " " << a.shotsFired << " " << a.endFrame << " "
                    << a.birds << " " << a.pigsLeft << " " << (a.birdDefinition.empty() ? "-" : a.birdDefinition) << "\n";
                for (const ScriptEvent& event : a.script) {
                    out << formatScriptEvent(event) << "\n";
                }
                out.close();
                ::_exit(out ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        for (std::size_t i = first; i < last; ++i) {
            std::ifstream in(results.path() + "/" + std::to_string(i));
            std::string head;
            std::getline(in, head);
            std::istringstream fields(head);
            Attempt& a = attempts[i];
            fields >> a.score >> a.won >> a.lost >> a.shotsFired >> a.endFrame >> a.birds >> a.pigsLeft >> a.birdDefinition;
            if (a.birdDefinition == "-") {
                a.birdDefinition.clear();
            }
            std::stringstream rest;
            rest << in.rdbuf();
            if (auto parsed = parseInputScript(rest.str(), "attempt")) {
                a.script = std::move(*parsed.value);
            }
        }
    }
    return attempts;
}

bool hasSpecialty(const std::string& definition) { return definition.find("Red") == std::string::npos; }

// The likeliest first: flat full-power shots into the structure, then lobs and softer pulls.
std::vector<Shot> candidates(bool specialty) {
    std::vector<Shot> out;
    for (double angle : {12.0, 4.0, 20.0, 8.0, 16.0, 0.0, 24.0, 30.0, 38.0, 46.0, 56.0, 66.0}) {
        out.push_back({angle, 1, -1});
        if (specialty) {
            out.push_back({angle, 1, 35});
            out.push_back({angle, 1, 55});
        }
    }
    for (double angle : {15.0, 30.0, 50.0}) {
        out.push_back({angle, 0.75, -1});
        out.push_back({angle, 0.55, -1});
    }
    return out;
}

std::string levelName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

int searchLevel(const std::string& level, double seconds, int workers, const std::string& outDir) {
    const bench::Clock::time_point start = bench::Clock::now();
    std::vector<Shot> chosen;
    Attempt best;
    Attempt probe = playAll(level, {{}}, true, 1)[0];
    const int birds = std::max(1, probe.birds);
    for (int k = 0; k < birds && !best.won; ++k) {
        const double left = seconds - bench::secondsSince(start);
        const double budget = left / (birds - k);
        const bench::Clock::time_point birdStart = bench::Clock::now();
        Attempt bestHere;
        Shot bestShot;
        bool any = false;
        // The bird kind shows once the previous shots are replayed: red birds need no tap.
        const bool specialty = k == 0 ? hasSpecialty(probe.birdDefinition) || probe.birdDefinition.empty()
                                      : hasSpecialty(best.birdDefinition);
        const std::vector<Shot> shots = candidates(specialty);
        for (std::size_t first = 0; first < shots.size(); first += workers) {
            if (any && bench::secondsSince(birdStart) > budget) {
                break;
            }
            std::vector<std::vector<Shot>> tried;
            for (std::size_t i = first; i < std::min(shots.size(), first + workers); ++i) {
                tried.push_back(chosen);
                tried.back().push_back(shots[i]);
            }
            const std::vector<Attempt> attempts = playAll(level, tried, true, workers);
            for (std::size_t i = 0; i < attempts.size(); ++i) {
                if (!any || rank(attempts[i]) > rank(bestHere)) {
                    bestHere = attempts[i];
                    bestShot = tried[i].back();
                    any = true;
                }
            }
            if (bestHere.won) {
                break;
            }
        }
        chosen.push_back(bestShot);
        best = bestHere;
        std::printf("%s bird %d: angle %.0f power %.2f tap %d -> %.0f%s (%.1f s)\n", levelName(level).c_str(), k + 1,
                    bestShot.angleDegrees, bestShot.power, bestShot.tapDelay, best.score, best.won ? " won" : "",
                    bench::secondsSince(start));
        std::fflush(stdout);
        if (best.lost) {
            break;
        }
    }
    // The full run to the level end, as the replay will see it.
    Attempt final = playAll(level, {chosen}, false, 1)[0];
    if (!final.won) {
        std::printf("%s: not won (score %.0f)\n", levelName(level).c_str(), final.score);
        return 1;
    }
    const std::string path = outDir + "/" + levelName(level) + ".txt";
    std::ofstream out(path, std::ios::trunc);
    out << "# nightfling input, frames from 0, won by level_bot\n";
    out << "# level " << level << "\n";
    out << "# score " << static_cast<long long>(final.score) << "\n";
    out << "# won-at " << final.endFrame << "\n";
    for (const ScriptEvent& event : final.script) {
        out << formatScriptEvent(event) << "\n";
    }
    std::printf("%s: won, score %.0f at frame %d (%.1f s)\n", levelName(level).c_str(), final.score, final.endFrame,
                bench::secondsSince(start));
    return out ? 0 : 1;
}

} // namespace
} // namespace nf::bot

int main(int argc, char** argv) {
    double seconds = 55;
    int workers = 4;
    std::string outDir = std::string(NF_LEVEL_TOOLS_DIR) + "/../../tests/fixtures/wins";
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--workers" && i + 1 < argc) {
            workers = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            levels.push_back(arg);
        }
    }
    if (levels.empty()) {
        std::fprintf(stderr, "usage: level_bot [--seconds S] [--workers N] [--out DIR] levels/pack12/LevelP5_515 ...\n");
        return 2;
    }
    std::filesystem::create_directories(outDir);
    int failures = 0;
    for (const std::string& level : levels) {
        failures += nf::bot::searchLevel(level, seconds, workers, outDir);
    }
    return failures == 0 ? 0 : 1;
}
