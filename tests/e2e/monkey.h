// The monkey: random input for the real program (presses, taps, drags, swipes, every key the game
// reads, the wheel, focus lost and regained) and the check that the game is never stuck.
//
// Stuck, precisely: the game mode, the menu page, the popup and the tutorial picture on screen stay
// the same for 30 seconds of game time that hold a whole sweep. A sweep taps every point of a
// 24-pixel grid over the screen, one tap every two frames, and then presses the menu key, P and
// Escape. Every working screen is left by one of those (each button is at least 24 pixels across,
// and every page in play answers P or Escape), or ends by itself well within 30 seconds (splashes,
// story scenes, notices, the loading overlay). Random input fills the time between sweeps.
#pragma once

#include "base/data_file.h"
#include "support/program_run.h"
#include "platform/common/input_script.h"
#include "platform/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace nf::test::monkey {

inline constexpr int kWidth = 480;
inline constexpr int kHeight = 320;
inline constexpr int kGrid = 24;
inline constexpr int kJitter = 2;
inline constexpr int kFirstSweep = 900;
inline constexpr int kSweepEvery = 40 * 60;
inline constexpr int kStuckFrames = 30 * 60;

struct Span {
    int first = 0;
    int last = 0;
};

struct Script {
    std::vector<ScriptEvent> events;
    std::vector<Span> sweeps;
};

// The keys the game reads, each as often as its weight says. Escape quits from the title, so it is
// rare between sweeps; C wins a level at once, which carries the monkey through the episode, and
// the keys that reload or step the level are rare so that a win's count-down can end.
struct WeightedKey {
    const char* key;
    int weight;
};
inline constexpr WeightedKey kKeys[] = {{"P", 5},  {"F1", 5},   {"C", 12},      {"R", 1},
                                        {"F5", 1}, {"LEFT", 1}, {"RIGHT", 1},   {"0", 1},
                                        {"8", 1},  {"9", 1},    {"MBUTTON", 1}, {"ESCAPE", 1}};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Random input from `from` to `frames`, with a sweep every kSweepEvery frames.
    Script generate(int from, int frames, std::vector<ScriptEvent> prefix = {}) {
        script_ = Script{std::move(prefix), {}};
        int frame = from;
        int nextSweep = std::max(kFirstSweep, from + 60);
        while (frame < frames) {
            if (frame >= nextSweep) {
                frame = sweep(frame);
                nextSweep += kSweepEvery;
            } else {
                frame = action(frame) + between(2, 30);
            }
        }
        std::erase_if(script_.events, [&](const ScriptEvent& e) { return e.frame >= frames; });
        return std::move(script_);
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double x() { return std::uniform_real_distribution<double>(0, kWidth - 1)(random_); }
    double y() { return std::uniform_real_distribution<double>(0, kHeight - 1)(random_); }

    void add(int frame, InputEventType type, double px = 0, double py = 0, std::string key = {}) {
        InputEvent e;
        e.type = type;
        e.x = px;
        e.y = py;
        e.key = std::move(key);
        script_.events.push_back({frame, std::move(e)});
    }
    void wheel(int frame, double notches) {
        add(frame, InputEventType::Wheel);
        script_.events.back().event.wheel = notches;
    }
    int tap(int frame, double px, double py, int hold) {
        add(frame, InputEventType::Down, px, py);
        add(frame + hold, InputEventType::Up);
        return frame + hold;
    }
    int key(int frame, const char* name, int hold) {
        add(frame, InputEventType::Key, 0, 0, name);
        add(frame + hold, InputEventType::KeyUp, 0, 0, name);
        return frame + hold;
    }
    // A press dragged through a few points: a pull of the slingshot, a pan, or a fast swipe.
    int drag(int frame, int steps, int framesPerStep, double dx, double dy) {
        double px = x(), py = y();
        add(frame, InputEventType::Down, px, py);
        for (int i = 0; i < steps; ++i) {
            px = std::clamp(px + dx * between(50, 150) / 100.0, 0.0, kWidth - 1.0);
            py = std::clamp(py + dy * between(50, 150) / 100.0, 0.0, kHeight - 1.0);
            frame += framesPerStep;
            add(frame, InputEventType::Move, px, py);
        }
        add(frame + 1, InputEventType::Up);
        return frame + 1;
    }

    int action(int frame) {
        const int roll = between(1, 100);
        if (roll <= 35) {
            return tap(frame, x(), y(), between(1, 5));
        }
        if (roll <= 40) {
            return tap(frame, x(), y(), between(20, 90));
        }
        if (roll <= 55) {
            return drag(frame, between(3, 6), between(2, 8), between(-40, 40), between(-30, 30));
        }
        if (roll <= 65) {
            return drag(frame, between(2, 4), 1, between(0, 1) ? 90 : -90, 0);
        }
        if (roll <= 85) {
            int total = 0;
            for (const WeightedKey& k : kKeys) {
                total += k.weight;
            }
            int pick = between(1, total);
            for (const WeightedKey& k : kKeys) {
                if ((pick -= k.weight) <= 0) {
                    return key(frame, k.key, between(1, 4));
                }
            }
        }
        if (roll <= 93) {
            wheel(frame, between(0, 1) ? between(1, 3) : -between(1, 3));
            return frame;
        }
        if (roll <= 96) {
            add(frame, InputEventType::Move, x(), y());
            return frame;
        }
        add(frame, InputEventType::FocusLost);
        const int back = frame + between(1, 90);
        add(back, InputEventType::FocusGained);
        return back;
    }

    int sweep(int frame) {
        std::vector<std::pair<double, double>> points;
        for (int gx = kGrid / 2; gx < kWidth; gx += kGrid) {
            for (int gy = kGrid / 2; gy < kHeight; gy += kGrid) {
                points.emplace_back(gx + between(-kJitter, kJitter), gy + between(-kJitter, kJitter));
            }
        }
        std::shuffle(points.begin(), points.end(), random_);
        Span span{frame, frame};
        for (const auto& [px, py] : points) {
            frame = tap(frame, px, py, 1) + 1;
        }
        for (const char* name : {"F1", "P", "ESCAPE"}) {
            frame = key(frame, name, 1) + 3;
        }
        span.last = frame;
        script_.sweeps.push_back(span);
        return frame + between(2, 30);
    }

    std::mt19937 random_;
    Script script_;
};

struct TraceLine {
    int frame = 0;
    std::string screen;
};

// The lines of a --trace file; the "end" line gives the first frame not run.
inline std::vector<TraceLine> readTrace(const std::string& path, int* end) {
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        TraceLine t;
        words >> t.frame;
        std::getline(words >> std::ws, t.screen);
        if (t.screen == "end") {
            *end = t.frame;
        } else {
            lines.push_back(std::move(t));
        }
    }
    return lines;
}

// The first stretch of one screen that lasts kStuckFrames and holds a whole sweep; frames of the run.
inline std::optional<std::string> findStuck(const std::vector<TraceLine>& trace, int end,
                                            const std::vector<Span>& sweeps) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const int from = trace[i].frame;
        const int to = i + 1 < trace.size() ? trace[i + 1].frame : end;
        if (to - from < kStuckFrames) {
            continue;
        }
        for (const Span& s : sweeps) {
            if (s.first >= from && s.last < to) {
                return "stuck on \"" + trace[i].screen + "\" from frame " + std::to_string(from) + " to " +
                       std::to_string(to) + " through the sweep of frames " + std::to_string(s.first) + "-" +
                       std::to_string(s.last);
            }
        }
    }
    return std::nullopt;
}

struct Report {
    std::vector<std::string> problems;
    // Each word of the trace lines (game modes, pages, popups, tutorial pictures) with its frames.
    std::map<std::string, int> seen[4];
    int starts = 0;
    int frames = 0;

    std::string visited() const {
        const char* kinds[] = {"modes", "pages", "popups", "tutorial pictures"};
        std::string out;
        for (int k = 0; k < 4; ++k) {
            out += std::string(kinds[k]) + ":";
            for (const auto& [name, frames] : seen[k]) {
                out += " " + name + " (" + std::to_string(frames) + ")";
            }
            out += "\n";
        }
        return out;
    }
};

// Plays the script on the program from `userDir`, starting the program again whenever it quits
// (Escape on the title), until the script's frames are used up; `firstArgs` are added to the first
// start only (a level to start in). Each start runs `monkey.<n>` files in `folder`.
inline Report run(const std::string& folder, const std::string& userDir, const Script& script, int frames,
                  const std::vector<std::string>& firstArgs = {}, double seconds = 1800) {
    Report report;
    int offset = 0;
    while (offset < frames && report.problems.empty()) {
        const std::string stem = folder + "/monkey." + std::to_string(report.starts);
        std::ofstream out(stem + ".txt");
        for (const ScriptEvent& e : script.events) {
            if (e.frame >= offset) {
                out << formatScriptEvent({e.frame - offset, e.event}) << "\n";
            }
        }
        out.close();
        std::vector<std::string> args{"--headless",  "--seed",       std::to_string(report.starts + 1),
                                      "--user-dir",  userDir,        "--input",
                                      stem + ".txt", "--frames",     std::to_string(frames - offset),
                                      "--trace",     stem + ".trace"};
        if (report.starts == 0) {
            args.insert(args.end(), firstArgs.begin(), firstArgs.end());
        }
        const int status = runProgram(nightfling(args), stem + ".log", seconds);
        ++report.starts;
        int end = -1;
        const std::vector<TraceLine> trace = readTrace(stem + ".trace", &end);
        const std::string where = " (start " + std::to_string(report.starts) + ", script frame " +
                                  std::to_string(offset) + ", see " + stem + ".log)";
        if (status != 0 || end < 0) {
            report.problems.push_back(
                (status == kTimedOut ? std::string("hung") : "ended with " + std::to_string(status)) + where);
            break;
        }
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const int length = (i + 1 < trace.size() ? trace[i + 1].frame : end) - trace[i].frame;
            std::istringstream words(trace[i].screen);
            std::string word;
            for (int k = 0; k < 4 && words >> word; ++k) {
                if (word != "-") {
                    report.seen[k][word] += length;
                }
            }
        }
        std::vector<Span> sweeps;
        for (const Span& s : script.sweeps) {
            if (s.first >= offset) {
                sweeps.push_back({s.first - offset, s.last - offset});
            }
        }
        if (std::optional<std::string> stuck = findStuck(trace, end, sweeps)) {
            report.problems.push_back(*stuck + where);
        }
        offset += std::max(end, 1);
        report.frames = offset;
    }
    return report;
}

} // namespace nf::test::monkey
