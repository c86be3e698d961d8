// level_bot: plays a level headless through the real input path (pull, release, a tap for the
// specialty), searches shots and writes the best winning input script to
// tests/fixtures/wins/<LevelName>.txt.
//
// The search forks: a process plays to the moment a bird sits ready, and every candidate shot is
// tried in a child of it, so no attempt replays what came before. A beam of the best shot
// sequences is kept bird by bird; each sequence is replayed once, from the level's first seat, in a
// process of its own before its next shots are tried. Once a win is found, wider beams look for a
// win with fewer birds while time is left. The game is deterministic (fixed frame time, seeded
// generator), so a winner is finally checked by the real program replaying its script from frame
// 0, as the replay test does.
//
//   level_bot [--seconds S] [--workers N] [--beam B] [--out DIR] levels/pack12/LevelP5_515 [...]
//   level_bot --replay levels/pack12/LevelP5_515 [...]
//
// --replay plays the shots of each level's recorded win again and records the result, for a level
// whose design changed without touching what those shots meet (another bird in the queue).
//
// NF_BOT_TRACE=1 prints every tried shot, NF_BOT_FRAMES=1 the seat's state every frame.
#include "base/data_file.h"
#include "base/geometry.h"
#include "headless_game.h"
#include "platform/common/child_program.h"
#include "platform/common/input_script.h"
#include "play/object_catalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace nf::bot {
namespace {

// The settings both the bot and the replay test start from: every bird kind met before, so no
// tutorial picture holds play, and the golden egg of 3-2 already found, so 3-2 plays without it.
const std::string kSettingsFile = std::string(NF_LEVEL_TOOLS_DIR) + "/../../tests/fixtures/wins/settings.tbl";

// How long the level's opening may take, and a shot from release to the next ready bird.
constexpr int kOpeningFrames = 1500;
constexpr int kFramesPerShot = 1500;
// The camera must hold still this long before a pull, so the pull lands where it was aimed.
constexpr int kSettleFrames = 8;
// Once a bird sits ready the world gets this long to come to rest (a win may still come).
constexpr int kRestFrames = 240;
// The band's longest pull, in physics units.
constexpr double kFullPull = 5.4;

struct Shot {
    double angleDegrees = 30;
    // Share of the band's full pull.
    double power = 1;
    // Frames after the release to tap for the specialty; none when negative.
    int tapDelay = -1;
};

std::string describe(const Shot& shot) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f/%.2f/%d", shot.angleDegrees, shot.power, shot.tapDelay);
    return text;
}

struct Outcome {
    bool valid = false;
    bool won = false;
    bool lost = false;
    double score = 0;
    int pigsLeft = 0;
    // The strength the pigs left still have, each as a share of its full strength: between two
    // shots that leave as many pigs, the one that wore them down leaves an easier next bird.
    double pigHealth = 0;
    // How close the shot bird came to touching a pig left standing (0 when it touched one).
    double miss = 1e9;
    int frame = 0;
    // The bird sitting ready after the shot, empty once the level has ended.
    std::string nextBird;
    // The pigs left, for the report.
    std::string pigs;
};

// What a pig's full strength is worth against points, when the beam compares two shots that leave
// as many pigs: about a block's break.
constexpr double kPigHealthWeight = 5000;

// A win first, by points; else fewer pigs left, then points and the strength the pigs lost.
double rank(const Outcome& o) {
    if (!o.valid) {
        return -1e18;
    }
    return o.won ? 1e12 + o.score : -1e7 * o.pigsLeft + o.score - kPigHealthWeight * o.pigHealth;
}

// The page a won level ends on: the episode's last level opens the episode-finished page over it
// first, the others the level-complete panel.
bool wonPage(const std::string& page) {
    return page == "levelComplete" || page == "gameFinishedLPH" || page == "gameFinishedThreeStarsLPH";
}

InputEvent pointer(InputEventType type, double x = 0, double y = 0) {
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

bool onScreen(Vec2 point) {
    return point.x >= 0 && point.x <= 480 && point.y >= 0 && point.y <= 320;
}

bool moving(const Game& game) {
    for (const auto& [name, object] : game.play.objects.world) {
        if (std::abs(object.xVel) + std::abs(object.yVel) > 0.05) {
            return true;
        }
    }
    return false;
}

// One game and the input scheduled for it; the script is everything delivered so far.
struct Runner {
    explicit Runner(bench::HeadlessGame& headless) : hg(headless) {}

    Game& game() { return hg.app->game(); }

    void step() {
        std::vector<InputEvent> events;
        if (auto it = pending.find(frame); it != pending.end()) {
            events = std::move(it->second);
            pending.erase(it);
            for (const InputEvent& event : events) {
                script.push_back({frame, event});
            }
        }
        hg.timedFrame(events);
        trackMiss();
        if (const MenuPage* page = game().frame.currentMenuPage) {
            won = won || wonPage(page->name);
            lost = lost || page->name == "levelFailed";
        }
        const PlayState& p = game().play;
        const ViewTransform view = p.view;
        const bool still = view.screen.left == lastView.screen.left &&
                           view.screen.top == lastView.screen.top && view.worldScale == lastView.worldScale;
        lastView = view;
        const bool seated =
            p.queue.birdReady && !p.shot.flyingBird && p.queue.currentBirdName && frame > lastEventFrame;
        settled = seated && still ? settled + 1 : 0;
        readyFrames = seated ? readyFrames + 1 : 0;
        static const bool traceFrames = std::getenv("NF_BOT_FRAMES") != nullptr;
        if (traceFrames) {
            std::fprintf(stderr,
                         "frame %d ready %d flying %d bird %s still %d settled %d goals %zu moving %d\n",
                         frame, p.queue.birdReady, p.shot.flyingBird.has_value(),
                         p.queue.currentBirdName ? p.queue.currentBirdName->c_str() : "-", still, settled,
                         p.cast.levelGoals.size(), moving(game()));
        }
        ++frame;
    }

    bool ended() const { return won || lost; }

    // The gap between the bird in flight and the nearest pig, kept at its smallest.
    void trackMiss() {
        const PlayState& p = game().play;
        const auto bird = p.objects.world.find(shotBird);
        if (shotBird.empty() || bird == p.objects.world.end()) {
            return;
        }
        for (const std::string& name : p.cast.levelGoals) {
            const auto pig = p.objects.world.find(name);
            if (pig != p.objects.world.end()) {
                const double gap =
                    std::hypot(pig->second.x - bird->second.x, pig->second.y - bird->second.y) -
                    pig->second.radius - bird->second.radius;
                nearest = std::min(nearest, std::max(0.0, gap));
            }
        }
    }

    // Plays until a bird sits ready, the camera still and the world at rest (true), or until the
    // level ends or `limit` frames have passed (false).
    bool toSeat(int limit) {
        while (!ended() && frame < limit) {
            step();
            const PlayState& p = game().play;
            if (settled >= kSettleFrames && !p.cast.levelGoals.empty() && pending.empty() && birdInView() &&
                (!moving(game()) || readyFrames > kRestFrames)) {
                return true;
            }
        }
        return false;
    }

    // The camera can rest on the structure before it comes to the seat.
    bool birdInView() {
        const PlayState& p = game().play;
        const auto bird =
            p.queue.currentBirdName ? p.objects.world.find(*p.queue.currentBirdName) : p.objects.world.end();
        return bird != p.objects.world.end() &&
               onScreen(physicsToScreenTransform(p.view, bird->second.x, bird->second.y));
    }

    std::string seatedBird() {
        const PlayState& p = game().play;
        if (!p.queue.currentBirdName) {
            return {};
        }
        auto it = p.objects.world.find(*p.queue.currentBirdName);
        return it == p.objects.world.end() ? std::string() : it->second.definition;
    }

    // Schedules the press on the seated bird, the pull and the release (and the tap); false when
    // the bird or the pull's end lies off the screen.
    bool fire(const Shot& shot) {
        const PlayState& p = game().play;
        const auto bird =
            p.queue.currentBirdName ? p.objects.world.find(*p.queue.currentBirdName) : p.objects.world.end();
        if (bird == p.objects.world.end()) {
            return false;
        }
        const double radians = shot.angleDegrees * std::numbers::pi / 180;
        // A little past the full length for full power; the band stops the pull there.
        const double pull = shot.power >= 1 ? kFullPull + 0.2 : kFullPull * shot.power;
        const Vec2 press = physicsToScreenTransform(p.view, bird->second.x, bird->second.y);
        const Vec2 end =
            physicsToScreenTransform(p.view, p.band.levelStartPosition.x - pull * std::cos(radians),
                                     p.band.levelStartPosition.y + pull * std::sin(radians));
        if (!onScreen(press) || !onScreen(end)) {
            if (std::getenv("NF_BOT_TRACE")) {
                std::fprintf(stderr, "off screen: press %.0f,%.0f end %.0f,%.0f\n", press.x, press.y, end.x,
                             end.y);
            }
            return false;
        }
        const int start = frame;
        shotBird = *p.queue.currentBirdName;
        nearest = 1e9;
        pending[start].push_back(pointer(InputEventType::Down, press.x, press.y));
        for (int i = 1; i <= 4; ++i) {
            const double f = i / 4.0;
            pending[start + 2 * i].push_back(pointer(InputEventType::Move, press.x + (end.x - press.x) * f,
                                                     press.y + (end.y - press.y) * f));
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
        return true;
    }

    // Fires `shot` and plays to the next seat or the level's end.
    Outcome shoot(const Shot& shot) {
        Outcome o;
        if (!fire(shot)) {
            return o;
        }
        const bool seated = toSeat(frame + kFramesPerShot);
        // A level whose last pig fell plays on to its panel.
        while (!ended() && game().play.cast.levelGoals.empty() &&
               frame < kOpeningFrames + 20 * kFramesPerShot) {
            step();
        }
        if (!ended() && game().play.cast.levelGoals.empty() && std::getenv("NF_BOT_TRACE")) {
            const PlayState& p = game().play;
            std::fprintf(stderr,
                         "the last pig fell, no won page by frame %d: completed %d timer %.2f buff %.2f "
                         "counter %d page %s\n",
                         frame, p.levelEnd.levelCompleted, p.levelEnd.levelCompleteTimer,
                         p.countdown.birdBuffTimer, p.countdown.birdsLeftCounter,
                         game().frame.currentMenuPage ? game().frame.currentMenuPage->name.c_str() : "-");
        }
        o.valid = seated || ended();
        o.won = won;
        o.lost = lost;
        o.score = game().play.scoring.score;
        o.pigsLeft = static_cast<int>(game().play.cast.levelGoals.size());
        o.frame = frame;
        o.miss = nearest;
        o.nextBird = ended() ? std::string() : seatedBird();
        for (const std::string& pig : game().play.cast.levelGoals) {
            o.pigs += (o.pigs.empty() ? "" : ",") + pig;
            o.pigHealth += healthShare(pig);
        }
        return o;
    }

    // The pig's strength left as a share of its definition's; 1 where either is unknown.
    double healthShare(const std::string& name) {
        const auto body = game().play.objects.world.find(name);
        if (body == game().play.objects.world.end()) {
            return 1;
        }
        const DataValue* definition = findBlockDefinition(std::as_const(game()), body->second.definition);
        const std::optional<double> full = definition ? (*definition)["strength"].number() : std::nullopt;
        if (!full || !(*full > 0) || !std::isfinite(body->second.strength)) {
            return 1;
        }
        return std::clamp(body->second.strength / *full, 0.0, 1.0);
    }

    bench::HeadlessGame& hg;
    int frame = 0;
    std::map<int, std::vector<InputEvent>> pending;
    std::vector<ScriptEvent> script;
    ViewTransform lastView{};
    int settled = 0;
    int readyFrames = 0;
    int lastEventFrame = -1;
    // The bird of the last shot, and its closest pass at a pig.
    std::string shotBird;
    double nearest = 1e9;
    bool won = false;
    bool lost = false;
};

bool writeOutcome(const std::string& path, const Outcome& o, const std::vector<ScriptEvent>& script) {
    std::ofstream out(path);
    out << o.valid << " " << o.won << " " << o.lost << " " << o.score << " " << o.pigsLeft << " "
        << o.pigHealth << " " << o.miss << " " << o.frame << " " << (o.nextBird.empty() ? "-" : o.nextBird)
        << " " << (o.pigs.empty() ? "-" : o.pigs) << "\n";
    for (const ScriptEvent& event : script) {
        out << formatScriptEvent(event) << "\n";
    }
    out.close();
    return static_cast<bool>(out);
}

Outcome readOutcome(const std::string& path, std::vector<ScriptEvent>* script = nullptr) {
    Outcome o;
    std::ifstream in(path);
    std::string head;
    if (!std::getline(in, head)) {
        return o;
    }
    std::istringstream fields(head);
    fields >> o.valid >> o.won >> o.lost >> o.score >> o.pigsLeft >> o.pigHealth >> o.miss >> o.frame >>
        o.nextBird >> o.pigs;
    if (o.nextBird == "-") {
        o.nextBird.clear();
    }
    if (o.pigs == "-") {
        o.pigs.clear();
    }
    if (script) {
        std::stringstream rest;
        rest << in.rdbuf();
        if (auto parsed = parseInputScript(rest.str(), "outcome")) {
            *script = std::move(*parsed.value);
        }
    }
    return o;
}

// Runs `job(i)` for every i below `count` in child processes, at most `workers` at once; each
// job writes its own result file.
template <typename Job> void forkEach(std::size_t count, int workers, Job job) {
    std::set<pid_t> running;
    std::size_t next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < workers) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::_exit(job(next) ? 0 : 1);
            }
            if (pid > 0) {
                running.insert(pid);
            }
            ++next;
        }
        int status = 0;
        const pid_t done = ::wait(&status);
        if (done <= 0) {
            break;
        }
        running.erase(done);
    }
}

bool hasSpecialty(const std::string& definition) {
    return definition != "RedBird" && definition != "RedBigBird" && !definition.empty();
}

// Flat full-power shots into the structure, lobs over it, softer pulls for near targets; a
// specialty bird tries each with taps at several moments of its flight.
std::vector<Shot> candidates(const std::string& bird, int pigsLeft) {
    std::vector<Shot> out;
    if (pigsLeft <= 2) {
        // A last pig or two is a small target far off, which the coarse grid steps over: sweep
        // finely, the bird left to its own devices.
        for (double angle = -9; angle <= 75; angle += 0.5) {
            out.push_back({angle, 1, -1});
        }
        // Shallow arcs at part pull, which top out over a pig just behind a ledge.
        for (double power = 0.55; power < 1; power += 0.1) {
            for (double angle = -5; angle <= 45; angle += 1) {
                out.push_back({angle, power, -1});
            }
        }
    }
    if (!hasSpecialty(bird)) {
        // No tap to try: a finer grid of angles and pulls instead.
        for (double angle = -9; angle <= 75; angle += 1.5) {
            out.push_back({angle, 1, -1});
        }
        for (double power : {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3}) {
            for (double angle = 0; angle <= 70; angle += 2.5) {
                out.push_back({angle, power, -1});
            }
        }
        return out;
    }
    const std::vector<int> taps{-1, 20, 30, 40, 50, 60, 75};
    const std::vector<int> someTaps{-1, 30, 50};
    for (int angle = -9; angle <= 75; angle += 3) {
        for (int tap : taps) {
            out.push_back({static_cast<double>(angle), 1, tap});
        }
    }
    for (double power : {0.85, 0.7, 0.55}) {
        for (int angle = 0; angle <= 70; angle += 5) {
            for (int tap : someTaps) {
                out.push_back({static_cast<double>(angle), power, tap});
            }
        }
    }
    // Gentle lobs for a pig close to the slingshot.
    for (double power : {0.4, 0.3}) {
        for (int angle = 0; angle <= 60; angle += 10) {
            out.push_back({static_cast<double>(angle), power, -1});
        }
    }
    // The grids overlap (the fine sweep holds the coarse full pulls, the lobs some grid points):
    // each shot is tried once.
    std::set<std::tuple<double, double, int>> seen;
    std::erase_if(out, [&](const Shot& s) {
        return !seen.insert({s.angleDegrees, s.power, s.tapDelay}).second;
    });
    return out;
}

// Small steps around a good shot.
std::vector<Shot> refinements(const Shot& shot) {
    std::vector<Shot> out;
    for (double d : {-3.0, -2.0, -1.0, 1.0, 2.0, 3.0}) {
        out.push_back({shot.angleDegrees + d, shot.power, shot.tapDelay});
    }
    if (shot.power < 1) {
        out.push_back({shot.angleDegrees, std::min(1.0, shot.power + 0.05), shot.tapDelay});
        out.push_back({shot.angleDegrees, shot.power - 0.05, shot.tapDelay});
    } else {
        out.push_back({shot.angleDegrees, 0.95, shot.tapDelay});
    }
    if (shot.tapDelay >= 0) {
        for (int d : {-6, -3, 3, 6}) {
            out.push_back({shot.angleDegrees, shot.power, std::max(0, shot.tapDelay + d)});
        }
    }
    return out;
}

// Fine steps around a shot that passed close by a pig.
std::vector<Shot> closerAim(const Shot& shot) {
    std::vector<Shot> out;
    for (double d : {-0.75, -0.5, -0.25, 0.25, 0.5, 0.75}) {
        out.push_back({shot.angleDegrees + d, shot.power, shot.tapDelay});
    }
    for (double d : {-0.04, -0.02, 0.02}) {
        if (shot.power + d <= 1) {
            out.push_back({shot.angleDegrees, shot.power + d, shot.tapDelay});
        }
    }
    return out;
}

std::string levelName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

struct Node {
    std::vector<Shot> shots;
    Outcome outcome;
};

struct Search {
    std::string level;
    int workers = 8;
    double seconds = 120;
    bool trace = false;
    std::string tmp;
    Runner* root = nullptr;
    bench::Clock::time_point start;
    int tried = 0;
    // Past the time budget: a narrow beam and no refinements.
    bool hurry = false;

    // From the root seat: replays `node`'s shots, then tries every one of `shots` after them.
    std::vector<Outcome> expand(const Node& node, const std::vector<Shot>& shots) {
        const std::string dir = tmp + "/expand";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        forkEach(1, 1, [&](std::size_t) {
            Runner& r = *root;
            for (const Shot& shot : node.shots) {
                if (r.ended() || !r.shoot(shot).valid) {
                    return false;
                }
            }
            forkEach(shots.size(), workers, [&](std::size_t i) {
                return writeOutcome(dir + "/" + std::to_string(i), r.shoot(shots[i]), {});
            });
            return true;
        });
        std::vector<Outcome> out;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            out.push_back(readOutcome(dir + "/" + std::to_string(i)));
            if (trace) {
                const Outcome& o = out.back();
                std::fprintf(stderr, "  %zu+%s: %s score %.0f pigs %d miss %.2f%s%s\n", node.shots.size(),
                             describe(shots[i]).c_str(), o.valid ? "" : "invalid", o.score, o.pigsLeft,
                             o.miss, o.won ? " won" : "", o.lost ? " lost" : "");
            }
        }
        tried += static_cast<int>(shots.size());
        return out;
    }

    // The best shots after `node`: the candidate grid, then steps around the best few.
    std::vector<Node> children(const Node& node, const std::string& bird) {
        std::vector<Shot> shots = candidates(bird, node.outcome.pigsLeft);
        std::vector<Outcome> outcomes = expand(node, shots);
        std::vector<std::size_t> order(shots.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [&](auto a, auto b) { return rank(outcomes[a]) > rank(outcomes[b]); });
        if (!hurry) {
            std::vector<Shot> finer;
            for (std::size_t k = 0; k < std::min<std::size_t>(3, order.size()); ++k) {
                if (outcomes[order[k]].valid) {
                    for (const Shot& s : refinements(shots[order[k]])) {
                        finer.push_back(s);
                    }
                }
            }
            if (node.outcome.pigsLeft <= 2) {
                // The last pigs are small targets: aim finer where a bird only just missed one.
                std::vector<std::size_t> close = order;
                std::sort(close.begin(), close.end(),
                          [&](auto a, auto b) { return outcomes[a].miss < outcomes[b].miss; });
                for (std::size_t k = 0; k < std::min<std::size_t>(3, close.size()); ++k) {
                    if (outcomes[close[k]].valid && outcomes[close[k]].miss < 3) {
                        for (const Shot& s : closerAim(shots[close[k]])) {
                            finer.push_back(s);
                        }
                    }
                }
            }
            const std::vector<Outcome> more = expand(node, finer);
            shots.insert(shots.end(), finer.begin(), finer.end());
            outcomes.insert(outcomes.end(), more.begin(), more.end());
        }
        std::vector<Node> out;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (outcomes[i].valid) {
                Node child{node.shots, outcomes[i]};
                child.shots.push_back(shots[i]);
                out.push_back(std::move(child));
            }
        }
        return out;
    }

    // Keeps the `width` best that differ: shots that end alike (the same pigs left, about the same
    // points) are one choice, so the beam does not fill with neighbours of one shot.
    std::vector<Node> prune(std::vector<Node> nodes, int width) {
        std::sort(nodes.begin(), nodes.end(),
                  [](const Node& a, const Node& b) { return rank(a.outcome) > rank(b.outcome); });
        std::vector<Node> kept;
        for (Node& n : nodes) {
            if (static_cast<int>(kept.size()) >= width) {
                break;
            }
            const bool alike = std::any_of(kept.begin(), kept.end(), [&](const Node& k) {
                return k.outcome.pigs == n.outcome.pigs && std::abs(k.outcome.score - n.outcome.score) < 500;
            });
            if (!alike) {
                kept.push_back(std::move(n));
            }
        }
        return kept;
    }

    // The beam search, `width` sequences kept per bird, at most `maxDepth` birds; the best ended
    // node (a win if any was found). Past the time budget the beam narrows to one and the
    // refinements stop, so a search always plays its level to the end.
    Node run(const std::string& firstBird, int width, int maxDepth) {
        std::vector<Node> frontier{
            Node{{}, Outcome{true, false, false, 0, 99, 99, 1e9, root->frame, firstBird, {}}}};
        Node best;
        best.outcome.valid = false;
        for (int depth = 0; !frontier.empty() && depth < maxDepth; ++depth) {
            hurry = bench::secondsSince(start) > seconds;
            std::vector<Node> next;
            for (const Node& node : frontier) {
                for (Node& child : children(node, node.outcome.nextBird)) {
                    if (child.outcome.won || child.outcome.lost || child.outcome.nextBird.empty()) {
                        if (rank(child.outcome) > rank(best.outcome)) {
                            best = child;
                        }
                    } else {
                        next.push_back(std::move(child));
                    }
                }
            }
            frontier = prune(std::move(next), hurry ? 1 : width);
            std::printf("%s depth %d: %d tried, best %s%.0f, frontier", levelName(level).c_str(), depth + 1,
                        tried, best.outcome.won ? "win " : "", best.outcome.valid ? best.outcome.score : 0.0);
            for (const Node& n : frontier) {
                std::printf(" [%d pigs %.0f%s%s]", n.outcome.pigsLeft, n.outcome.score,
                            n.outcome.pigsLeft <= 2 ? ": " : "",
                            n.outcome.pigsLeft <= 2 ? n.outcome.pigs.c_str() : "");
            }
            std::printf(" (%.0f s)\n", bench::secondsSince(start));
            std::fflush(stdout);
            // Every later win spends another bird, worth more than any destruction it could add.
            if (best.outcome.won) {
                break;
            }
        }
        return best;
    }

    // A win, then, while time is left, wider beams for a win with fewer birds.
    Node best(const std::string& firstBird, int width) {
        Node found = run(firstBird, width, 99);
        for (int wider = width * 2; found.outcome.won && found.shots.size() > 1 && !hurry; wider *= 2) {
            Node fewer = run(firstBird, wider, static_cast<int>(found.shots.size()) - 1);
            if (fewer.outcome.won && rank(fewer.outcome) > rank(found.outcome)) {
                found = fewer;
                wider = width;
            }
        }
        return found;
    }
};

// Plays the node's shots once more from the root seat to the level end and keeps the script.
std::vector<ScriptEvent> recordScript(Search& search, const Node& node, Outcome* outcome) {
    const std::string path = search.tmp + "/final";
    forkEach(1, 1, [&](std::size_t) {
        Runner& r = *search.root;
        Outcome o;
        for (const Shot& shot : node.shots) {
            o = r.shoot(shot);
        }
        return writeOutcome(path, o, r.script);
    });
    std::vector<ScriptEvent> script;
    *outcome = readOutcome(path, &script);
    return script;
}

// The real program replays the script from frame 0 with one seed; true when it wins with the
// recorded score.
bool verifySeed(const std::string& level, const std::string& scriptPath, int wonAt, double score,
                unsigned seed, std::string* why) {
    bench::TempFolder folder("nightfling-bot-verify");
    std::filesystem::copy_file(kSettingsFile, folder.path() + "/settings.tbl");
    const int dumpFrame = wonAt + 30;
    const std::string dump = folder.path() + "/end.tbl";
    const std::vector<std::string> args{NF_NIGHTFLING_EXE,
                                        "--headless",
                                        "--no-draw",
                                        "--level",
                                        level,
                                        "--seed",
                                        std::to_string(seed),
                                        "--user-dir",
                                        folder.path(),
                                        "--input",
                                        scriptPath,
                                        "--frames",
                                        std::to_string(dumpFrame + 1),
                                        "--dump-at",
                                        std::to_string(dumpFrame),
                                        dump};
    if (runProgram(args, folder.path() + "/log.txt") != 0) {
        *why = "the program failed";
        return false;
    }
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    Result<DataValue> end = readDataFile(text.str(), "end.tbl");
    if (!end) {
        *why = end.error;
        return false;
    }
    if (!wonPage((*end.value)["frame"]["currentMenuPage"].stringOr(""))) {
        *why = "the replay did not win";
        return false;
    }
    const double replayed = (*end.value)["play"]["score"].numberOr(-1);
    if (replayed != score) {
        *why = "the replay scored " + std::to_string(replayed);
        return false;
    }
    return true;
}

// Randomness never decides a shot: the win must hold with every seed the replay test uses.
bool verify(const std::string& level, const std::string& scriptPath, int wonAt, double score,
            std::string* why) {
    for (unsigned seed : {1u, 2u, 3u}) {
        if (!verifySeed(level, scriptPath, wonAt, score, seed, why)) {
            *why += " with seed " + std::to_string(seed);
            return false;
        }
    }
    return true;
}

// The shots of a recorded win ("# shots" line), as a node to play again; a won outcome so the
// replay below is what decides.
Node recordedShots(const std::string& path) {
    Node node;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# shots", 0) != 0) {
            continue;
        }
        std::istringstream words(line.substr(7));
        std::string word;
        while (words >> word) {
            Shot shot;
            if (std::sscanf(word.c_str(), "%lf/%lf/%d", &shot.angleDegrees, &shot.power, &shot.tapDelay) ==
                3) {
                node.shots.push_back(shot);
            }
        }
    }
    node.outcome.valid = node.outcome.won = !node.shots.empty();
    return node;
}

int searchLevel(const std::string& level, double seconds, int workers, int beam, bool replay,
                const std::string& outDir) {
    bench::TempFolder user("nightfling-bot");
    bench::TempFolder tmp("nightfling-bot-work");
    if (!user.ok() || !tmp.ok()) {
        return 1;
    }
    std::filesystem::copy_file(kSettingsFile, user.path() + "/settings.tbl");
    HostOptions options = headlessOptions(user.path());
    options.seed = 1;
    // Play never reads the picture.
    options.noDraw = true;
    bench::HeadlessGame hg(options);
    if (!hg.app) {
        std::fprintf(stderr, "level_bot: %s\n", hg.error.c_str());
        return 1;
    }
    hg.app->startLevelAfterStartUp(level);
    hg.app->createStartUpAssets();
    Runner root(hg);
    if (!root.toSeat(kOpeningFrames)) {
        std::printf("%s: no bird sat ready within the opening\n", levelName(level).c_str());
        return 1;
    }
    Search search;
    search.level = level;
    search.workers = workers;
    search.seconds = seconds;
    search.trace = std::getenv("NF_BOT_TRACE") != nullptr;
    search.tmp = tmp.path();
    search.root = &root;
    search.start = bench::Clock::now();
    const Node best = replay ? recordedShots(outDir + "/" + levelName(level) + ".txt")
                             : search.best(root.seatedBird(), beam);
    Outcome final;
    const std::vector<ScriptEvent> script = recordScript(search, best, &final);
    if (!best.outcome.won) {
        // The best loss is kept, so the level's designer can watch where the search stalls.
        const std::string lost =
            (std::filesystem::temp_directory_path() / (levelName(level) + ".lost.txt")).string();
        std::ofstream out(lost, std::ios::trunc);
        for (const ScriptEvent& event : script) {
            out << formatScriptEvent(event) << "\n";
        }
        std::printf("%s: not won (best %.0f, %d pigs left: %s; its input: %s)\n", levelName(level).c_str(),
                    best.outcome.score, best.outcome.pigsLeft, best.outcome.pigs.c_str(), lost.c_str());
        return 1;
    }
    const std::string path = outDir + "/" + levelName(level) + ".txt";
    const std::string draft = path + ".draft";
    {
        std::ofstream out(draft, std::ios::trunc);
        out << "# nightfling input, frames from 0, won by level_bot\n";
        out << "# level " << level << "\n";
        out << "# score " << static_cast<long long>(final.score) << "\n";
        out << "# won-at " << final.frame << "\n";
        out << "# shots";
        for (const Shot& shot : best.shots) {
            out << " " << describe(shot);
        }
        out << "\n";
        for (const ScriptEvent& event : script) {
            out << formatScriptEvent(event) << "\n";
        }
    }
    std::string why;
    if (!final.won || !verify(level, draft, final.frame, final.score, &why)) {
        // Kept for a look at what the replay did differently.
        const std::string kept =
            (std::filesystem::temp_directory_path() / (levelName(level) + ".unreplayed.txt")).string();
        std::filesystem::rename(draft, kept);
        std::printf("%s: the win did not replay (%s; its input: %s)\n", levelName(level).c_str(),
                    final.won ? why.c_str() : "lost", kept.c_str());
        return 1;
    }
    std::filesystem::rename(draft, path);
    std::printf("%s: won, score %.0f at frame %d, %zu birds (%.0f s, %d shots tried)\n",
                levelName(level).c_str(), final.score, final.frame, best.shots.size(),
                bench::secondsSince(search.start), search.tried);
    return 0;
}

} // namespace
} // namespace nf::bot

int main(int argc, char** argv) {
    double seconds = 120;
    int workers = 8;
    int beam = 3;
    bool replay = false;
    std::string outDir = std::string(NF_LEVEL_TOOLS_DIR) + "/../../tests/fixtures/wins";
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--workers" && i + 1 < argc) {
            workers = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--beam" && i + 1 < argc) {
            beam = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--replay") {
            replay = true;
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            levels.push_back(arg);
        }
    }
    if (levels.empty()) {
        std::fprintf(stderr, "usage: level_bot [--seconds S] [--workers N] [--beam B] [--replay] [--out DIR] "
                             "levels/pack12/LevelP5_515 ...\n");
        return 2;
    }
    std::filesystem::create_directories(outDir);
    int failures = 0;
    for (const std::string& level : levels) {
        // Each level in a process of its own: the game and SDL are per process.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int result = nf::bot::searchLevel(level, seconds, workers, beam, replay, outDir);
            std::fflush(stdout);
            ::_exit(result);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        failures += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
