// Cost of a whole play frame against the physics step alone, on the level with the most bodies:
// the headless game started, the level started as the command line starts it, one shot pulled
// and released through the input events, then the frames of the flight and the fall timed.
#include "headless_game.h"

#include "base/data_file.h"
#include "base/geometry.h"
#include "play/command_line_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nf::bench::Clock;

// The frames timed after the release: about ten seconds of flight and fall.
constexpr int kShotFrames = 600;
// The pull, in logical pixels from the seat: 60 back-left, 15 degrees down, so the bird flies low
// over the queue into the structure. Steeper pulls start the bird in the ground or the queue.
constexpr double kPullX = -58;
constexpr double kPullY = 15.5;
// The pull is spread over this many frames, each moving the pointer 7.25 pixels left and about
// 1.94 down.
constexpr int kPullSteps = 8;
// Frames to give up after when the bird never sits ready, or the camera never settles.
constexpr int kWaitLimit = 60 * 20;

constexpr const char* kBirdKinds[] = {"BIRD_RED",   "BIRD_BLUE",      "BIRD_YELLOW",      "BIRD_GREY",
                                      "BIRD_GREEN", "BIRD_BOOMERANG", "BIRD_BIG_BROTHER", "BAIT_SARDINE"};

struct HeaviestLevel {
    // As the game names it: "levels/pack12/LevelP5_515".
    std::string path;
    // Entries counted in the file's world table, not physics bodies; main prints both numbers side
    // by side. Starting at 0 means a level without entries is never chosen.
    std::size_t bodies = 0;
    int filesRead = 0;
};

// Adds keyed and unkeyed entries, since a table can hold both. A level whose world is not a table
// counts as 0.
std::size_t worldEntries(const nf::DataValue& level) {
    const nf::DataTable* world = level["world"].asTable();
    return world ? world->named().size() + world->list().size() : 0;
}

// Gathers the paths first, then parses each file and keeps the one with the most world entries.
// The path stays empty when nothing qualifies, which main takes as a reason to stop.
HeaviestLevel heaviestLevel() {
    HeaviestLevel best;
    const fs::path data(nf::buildDefaults().dataDir);
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing folder gives an end iterator and a failed advance ends the
    // walk, so the files found up to then are still used.
    for (auto it = fs::recursive_directory_iterator(data / "levels", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".tbl") {
            files.push_back(it->path());
        }
    }
    // Sorted, so a tie goes to the same level every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const nf::Result<nf::DataValue> read = nf::readDataFile(text.str(), file.string());
        // A file that does not parse is skipped and left out of filesRead.
        if (!read) {
            continue;
        }
        ++best.filesRead;
        const std::size_t bodies = worldEntries(*read.value);
        // Strictly greater, so the first of several equal levels in sorted order wins.
        if (bodies > best.bodies) {
            fs::path relative = fs::relative(file, data);
            relative.replace_extension();
            // The assignment replaces the whole struct, so the running filesRead has to be carried
            // over.
            best = {relative.generic_string(), bodies, best.filesRead};
        }
    }
    return best;
}

// Every bird kind met already, so no tutorial picture stops the level.
void markBirdKindsMet(nf::Game& game) {
    nf::DataValue tutorials = nf::DataValue::table();
    for (const char* kind : kBirdKinds) {
        nf::DataValue record = nf::DataValue::table();
        record.set("sprite", nf::DataValue("TUTORIAL_1"));
        tutorials.set(kind, std::move(record));
    }
    // Replaces the whole tutorials table in the settings, so this must run before the level is
    // started.
    game.settings.set("tutorials", std::move(tutorials));
}

struct Percentiles {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

// Nearest rank; `samples` in seconds.
Percentiles percentiles(std::vector<double> samples) {
    // This happens for the physics samples when no step ran; the zeros then make main leave out
    // the ratio line.
    if (samples.empty()) {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    // For 600 samples the rank is 594, so index 593 is read; for 10 it is ceil(9.9) = 10, the
    // largest sample. The clamp keeps the rank within 1 to n before one is subtracted.
    const std::size_t rank99 = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    return {samples[n / 2], samples[std::clamp<std::size_t>(rank99, 1, n) - 1], samples.back()};
}

nf::InputEvent pointerEvent(nf::InputEventType type, nf::Vec2 at) {
    nf::InputEvent event;
    event.type = type;
    event.x = at.x;
    event.y = at.y;
    return event;
}

// Compares with small tolerances rather than for equality, so tiny changes in the camera still
// count as standing still.
bool sameView(const nf::ViewTransform& a, const nf::ViewTransform& b) {
    return std::abs(a.screen.left - b.screen.left) < 0.01 && std::abs(a.screen.top - b.screen.top) < 0.01 &&
           std::abs(a.worldScale - b.worldScale) < 1e-6;
}

} // namespace

int main() {
    const HeaviestLevel level = heaviestLevel();
    if (level.path.empty()) {
        std::printf("no readable level file under %s/levels\n", nf::buildDefaults().dataDir.c_str());
        return 1;
    }
    nf::bench::TempFolder user("nightfling-bench-user");
    nf::bench::HeadlessGame hg(nf::headlessOptions(user.path()));
    if (!user.ok() || !hg.app) {
        std::printf("cannot set up the headless game: %s\n", hg.error.c_str());
        return 1;
    }
    if (!nf::bench::runStartUp(hg).reachedMenu) {
        std::printf("the start-up did not reach the menus\n");
        return 1;
    }
    nf::Game& game = hg.app->game();
    nf::PlayState& play = game.play;
    markBirdKindsMet(game);
    const nf::LevelLoadReport report = nf::startLevelFromCommandLine(game, level.path);
    if (!report.loaded()) {
        std::printf("%s not started: %s\n", level.path.c_str(), report.error.c_str());
        return 1;
    }
    // Read before any frame of the level runs, so later removals do not lower it.
    const std::size_t loadedBodies = hg.physics->bodyCount();

    // The seated bird, and a camera at rest, so the press lands on the bird where it is drawn.
    int waited = 0;
    int still = 0;
    nf::ViewTransform lastView = play.view;
    // Goes on until a named bird is ready and the view has held for ten frames in a row. A single
    // moving frame sets the count back to 0. At the limit of 1200 frames only a missing bird ends
    // the program; a camera still moving does not.
    while (waited < kWaitLimit && (!play.queue.birdReady || !play.queue.currentBirdName || still < 10)) {
        hg.timedFrame();
        ++waited;
        still = sameView(play.view, lastView) ? still + 1 : 0;
        lastView = play.view;
    }
    if (!play.queue.birdReady || !play.queue.currentBirdName) {
        std::printf("%s: no bird sat ready in %d frames (mode %s, %zu tutorial pictures queued)\n",
                    level.path.c_str(), waited, nf::gameModeName(game.frame.currentGameMode),
                    play.tutorials.birdTutorialPopups.size());
        return 1;
    }

    // Press on the seat, pull back over a few frames, release.
    const std::string bird = *play.queue.currentBirdName;
    // Worked out only now, with the view settled: the conversion depends on the camera, and the
    // pointer events are given in screen positions.
    const nf::Vec2 seat = nf::physicsToScreenTransform(play.view, play.band.levelStartPosition.x,
                                                       play.band.levelStartPosition.y);
    hg.timedFrame({pointerEvent(nf::InputEventType::Down, seat)});
    // Read straight after the press and before the release, so it tells whether the press took
    // hold of a bird.
    const bool picked = play.sling.selectedBird.has_value();
    for (int i = 1; i <= kPullSteps; ++i) {
        // Runs from 1/8 to 1, so the last move lands exactly where the release is sent.
        const double t = static_cast<double>(i) / kPullSteps;
        hg.timedFrame({pointerEvent(nf::InputEventType::Move, {seat.x + kPullX * t, seat.y + kPullY * t})});
    }
    // The pull is read while the band is still held, as the release comes in the first timed
    // frame.
    const double bandLength = play.band.rubberBandLength;
    const double shootMaxLength = play.sling.shootMaxLength;
    // Marks where the log stands before the release, so the search for the launch line skips older
    // lines.
    const std::size_t logBefore = hg.logLines.size();
    std::vector<double> whole;
    std::vector<double> steps;
    std::vector<double> updates;
    whole.reserve(kShotFrames);
    steps.reserve(kShotFrames);
    updates.reserve(kShotFrames);
    int stepped = 0;
    int maxParticles = 0;
    // A value far below any real position, so the first sighting of the bird replaces it.
    double furthestX = -1e9;
    for (int frame = 0; frame < kShotFrames; ++frame) {
        std::vector<nf::InputEvent> events;
        // The release goes into the first timed frame, so the cost of launching is part of the
        // samples.
        if (frame == 0) {
            events.push_back(pointerEvent(nf::InputEventType::Up, {seat.x + kPullX, seat.y + kPullY}));
        }
        const nf::bench::HeadlessGame::FrameTimes times = hg.timedFrame(events);
        whole.push_back(times.whole);
        updates.push_back(times.update);
        // Frames without a physics step are kept out, as their zeros would pull the median down.
        // They still count in the whole and update samples.
        if (times.physics > 0) {
            steps.push_back(times.physics);
            ++stepped;
        }
        maxParticles = std::max(maxParticles, hg.particles->count());
        // Looked up anew each frame, since the bird may be gone from the world; the furthest x
        // reached so far then stays.
        if (auto it = play.objects.world.find(bird); it != play.objects.world.end()) {
            furthestX = std::max(furthestX, it->second.x);
        }
    }
    const bool launched = play.queue.birdsShot > 0;
    std::string launchLine;
    for (std::size_t i = logBefore; i < hg.logLines.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The first such line is kept.
        if (hg.logLines[i].rfind("launch ", 0) == 0) {
            launchLine = hg.logLines[i];
            break;
        }
    }

    const Percentiles w = percentiles(whole);
    const Percentiles s = percentiles(steps);
    const Percentiles u = percentiles(updates);
    std::printf("play frame, headless, heaviest of %d level files: %s (%zu world entries, %zu bodies)\n",
                level.filesRead, level.path.c_str(), level.bodies, loadedBodies);
    std::printf("  shot: %s seated after %d frames, band %.2f of %.2f, %s\n", bird.c_str(), waited,
                bandLength, shootMaxLength, launched ? "launched" : "NOT launched");
    if (!picked) {
        std::printf("  the press at (%.1f, %.1f) did not pick the seated bird\n", seat.x, seat.y);
    }
    if (!launchLine.empty()) {
        std::printf("  %s\n", launchLine.c_str());
    }
    std::printf("  frames after the release: %d (physics stepped in %d)\n", kShotFrames, stepped);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us   worst %8.1f us\n", "whole frame", w.median * 1e6,
                w.p99 * 1e6, w.worst * 1e6);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us   worst %8.1f us\n", "  game update and drawing",
                u.median * 1e6, u.p99 * 1e6, u.worst * 1e6);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us   worst %8.1f us\n", "physics step alone",
                s.median * 1e6, s.p99 * 1e6, s.worst * 1e6);
    // Guards the divisions. These are ratios of percentiles, not percentiles of per-frame ratios,
    // so the two p99 values may come from different frames.
    if (s.median > 0 && s.p99 > 0) {
        std::printf("  whole / physics:             median %7.1fx    p99 %7.1fx\n", w.median / s.median,
                    w.p99 / s.p99);
    }
    std::printf("  at the end: bird reached x %.1f, %zu bodies, %d particles (most %d), score %.0f, %s\n",
                furthestX, hg.physics->bodyCount(), hg.particles->count(), maxParticles, play.scoring.score,
                hg.physics->anyBodyMoving() ? "still moving" : "at rest");
    std::printf("whole frame: input, physics step, cleared picture, game update with its drawing, present;\n"
                "physics: the frames whose step ran; percentiles by nearest rank\n");
    // The exit status depends on the shot alone: without a launch the timings do not describe a
    // flight and a fall.
    return launched ? 0 : 1;
}
