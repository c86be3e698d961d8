// The test fakes, one of each service: each records what the game asks of it and answers as a
// small, controllable stand-in. The inert services are their base; test_game.h builds a Game on
// them.
#pragma once

#include "base/data_file.h"
#include "platform/common/file_level_store.h"
#include "support/inert_services.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nf::testing {

// What was drawn, in order, by the sprite renderer and the scene together, for the fakes that
// are handed one.
using DrawLog = std::vector<std::string>;

// Keys are set by the test itself. The pressed and released sets last until nextFrame, while held
// lasts from press to release, so a key held over many frames answers pressed in the first one
// only.
class FakeInput : public InertInputState {
public:
    bool pressed(std::string_view key) const override { return pressed_.count(std::string(key)) > 0; }
    bool released(std::string_view key) const override { return released_.count(std::string(key)) > 0; }
    bool held(std::string_view key) const override { return held_.count(std::string(key)) > 0; }

    // Pressing marks the key both as changed and as held. A press and a release with no nextFrame
    // between them leave the key pressed and released at once, but not held.
    void press(const std::string& key) { pressed_.insert(key), held_.insert(key); }
    void release(const std::string& key) { released_.insert(key), held_.erase(key); }
    // The changed-this-frame sets empty at each frame, as the host does.
    void nextFrame() { pressed_.clear(), released_.clear(); }

private:
    std::set<std::string> pressed_, released_, held_;
};

// A game service that is not available, so sign-in, the boards and poll do nothing. Unlocks and
// score posts are still written down, because the calls themselves are what a test checks.
class FakeGameService : public GameService {
public:
    void setListener(GameServiceListener*) override {}
    bool available() const override { return false; }
    // Hands out the stored table by reference, so whatever a caller writes into it is still there
    // at the next call.
    DataValue& status() override { return status_; }
    void unlockAchievement(std::string_view id, std::string_view name) override {
        // The id and the name are joined by a colon: id "7" with name "Woodpecker" is kept as
        // "7:Woodpecker".
        unlocked.push_back(std::string(id) + ":" + std::string(name));
    }
    void postScore(std::string_view id, double score, bool) override {
        // The cast drops the fraction, so the text is a plain whole number: a score of 1234.9
        // posted to "a" is kept as "a=1234". Without it std::to_string would write six decimals.
        posts.push_back(std::string(id) + "=" + std::to_string(static_cast<long long>(score)));
    }
    void startSignIn() override {}
    void showLeaderboards() override {}
    void showAchievements() override {}
    void poll() override {}

    std::vector<std::string> unlocked;
    std::vector<std::string> posts;

private:
    DataValue status_ = DataValue::table();
};

// A mixer that keeps the clips it is given and records every play with its volume and track.
// Plays sound only while started and for a known id, as the real one.
class FakeAudio : public AudioMixer {
public:
    // One call of play as it was asked for, whether or not it sounded. The volume is the caller's
    // own, not multiplied by the track's, and track stays empty when the caller named none.
    struct Play {
        std::string id;
        double volume = 0;
        bool looped = false;
        std::optional<int> track;
        // A known clip while the output runs.
        bool sounded = false;
    };

    void createOutput(int channels, int tracks, int rate) override { output = {channels, tracks, rate}; }
    void start() override { running_ = true; }
    // Only the flag changes. Clips already sounding stay in playing_ and handles_, so isPlaying
    // still answers true for them, while later plays are recorded as silent until start is called
    // again.
    void stop() override { running_ = false; }
    bool running() const override { return running_; }
    bool loadClip(const std::string& path, const std::string& id) override {
        // Loading an id again replaces its path here but adds a second entry to loadOrder, so
        // repeated loads can be seen there.
        clips[id] = path;
        loadOrder.push_back(id);
        return true;
    }
    std::optional<SoundHandle> play(std::string_view id, double volume, bool looped,
                                    std::optional<int> track) override {
        // Decided before the play is recorded, so a play without output or of an unknown id is
        // still listed, with sounded false, and returns no handle.
        const bool sounds = running_ && clips.count(std::string(id)) > 0;
        plays.push_back({std::string(id), volume, looped, track, sounds});
        if (!sounds) {
            return std::nullopt;
        }
        playing_.insert(std::string(id));
        // The handle is the number of plays so far, this one included. Silent plays use up numbers
        // too: after one silent play the first sounding one gets handle 2. Handles stay distinct
        // only while the plays list is not cleared between them.
        const auto handle = static_cast<SoundHandle>(plays.size());
        handles_[handle] = {std::string(id), looped};
        return handle;
    }
    // Ends every handle of the clip, looped or not. The id goes into stopped even when the clip
    // was not playing, so a test sees each request; stopAll leaves no such entry.
    void stopClip(std::string_view id) override {
        stopped.push_back(std::string(id));
        playing_.erase(std::string(id));
        std::erase_if(handles_, [&](const auto& h) { return h.second.first == id; });
    }
    void stopAll() override {
        playing_.clear();
        handles_.clear();
    }
    // Asked by name, the answer covers all plays of the clip together; asked by handle, it covers
    // that one play. stopClip, stopAll and endOncePlays must therefore update playing_ and
    // handles_ together.
    bool isPlaying(std::string_view id) const override { return playing_.count(std::string(id)) > 0; }
    bool isPlaying(SoundHandle handle) const override { return handles_.count(handle) > 0; }
    // Every clip played once has run out; looped ones go on.
    void endOncePlays() {
        std::erase_if(handles_, [](const auto& h) { return !h.second.second; });
        // The names are rebuilt from the handles that are left, because one clip may have been
        // played both once and looped. Erasing the name along with the play that ended would
        // silence the loop in isPlaying.
        playing_.clear();
        for (const auto& [handle, clip] : handles_) {
            playing_.insert(clip.first);
        }
    }
    // at() throws std::out_of_range for a track outside 0 to 15. A negative track becomes a huge
    // index in the cast and throws as well, so a wrong track number fails the test instead of
    // reading stray memory.
    double trackVolume(int track) const override { return volumes_.at(static_cast<std::size_t>(track)); }
    void setTrackVolume(int track, double volume) override {
        volumes_.at(static_cast<std::size_t>(track)) = volume;
    }

    // Plays of one clip, in order.
    std::vector<Play> playsNamed(std::string_view id) const {
        // The plays are copied, so the result stays valid when more plays follow. Silent ones are
        // included; check sounded to tell them apart.
        std::vector<Play> found;
        std::copy_if(plays.begin(), plays.end(), std::back_inserter(found),
                     [&](const Play& p) { return p.id == id; });
        return found;
    }
    int playsOf(std::string_view id) const { return static_cast<int>(playsNamed(id).size()); }

    std::vector<int> output;
    std::map<std::string, std::string> clips;
    std::vector<std::string> loadOrder;
    std::vector<Play> plays;
    std::vector<std::string> stopped;

private:
    bool running_ = false;
    std::array<double, 16> volumes_ = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::set<std::string> playing_;
    // Each handle still sounding: its clip and whether it loops.
    std::map<SoundHandle, std::pair<std::string, bool>> handles_;
};

// Records loads, releases, draws (composites apart) and lines; sprite sizes and composite bounds
// are set by the test (unknown keys measure 0).
class FakeSprites : public InertSpriteRenderer {
public:
    // One drawSprite or drawComposite call. A composite is stored with the Pivot placement and
    // zero width and height, since its call carries none of these.
    struct Draw {
        std::string key;
        double x = 0, y = 0;
        SpritePlacement placement = SpritePlacement::Pivot;
        double width = 0;
        double height = 0;
        // The drawing transform at the time.
        DrawTransform transform;
    };
    struct Line {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
        int r = 0, g = 0, b = 0, a = 0;
    };

    FakeSprites() = default;
    // The log belongs to the caller and is held by pointer, so it must outlive this object.
    // Handing the same log to a FakeScene puts sprites, lines and passes into one order.
    explicit FakeSprites(DrawLog& log) : log_(&log) {}

    bool loadSheet(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    void releaseSheet(const std::string& path) override { releases.push_back(path); }
    bool loadComposites(const std::string& path) override {
        compositeLoads.push_back(path);
        return true;
    }
    // The sheet argument is ignored: sizes are looked up by sprite key alone, so two sheets that
    // share a key share its size.
    SpriteSize spriteSize(std::string_view, std::string_view key) const override {
        auto it = sizes.find(std::string(key));
        return it == sizes.end() ? SpriteSize{} : it->second;
    }
    void drawSprite(std::string_view, std::string_view key, double x, double y, SpritePlacement placement,
                    double width, double height, double) override {
        // The transform is copied at the time of the call, since the game may change it before the
        // test looks. The last argument of the call is not recorded.
        draws.push_back({std::string(key), x, y, placement, width, height, transform()});
        logDraw(std::string(key));
    }
    Bounds compositeBounds(std::string_view key) const override {
        auto it = composites.find(std::string(key));
        return it == composites.end() ? Bounds{} : it->second;
    }
    void drawComposite(std::string_view key, double x, double y) override {
        // Kept apart from draws and not written to the shared log, so neither keys() nor the log
        // shows a composite.
        compositeDraws.push_back({std::string(key), x, y, SpritePlacement::Pivot, 0, 0, transform()});
    }
    void drawLine(double x1, double y1, double x2, double y2, double width, int r, int g, int b,
                  int a) override {
        lines.push_back({x1, y1, x2, y2, width, r, g, b, a});
        // The log gets just the word "line", which marks its place among the sprites; the ends,
        // width and colour are in lines.
        logDraw("line");
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const Draw& d : draws) {
            out.push_back(d.key);
        }
        return out;
    }

    std::map<std::string, SpriteSize> sizes;
    std::map<std::string, Bounds> composites;
    std::vector<std::string> loads, releases, compositeLoads;
    std::vector<Draw> draws, compositeDraws;
    std::vector<Line> lines;

private:
    void logDraw(std::string what) {
        if (log_) {
            log_->push_back(std::move(what));
        }
    }
    DrawLog* log_ = nullptr;
};

// Texts by key; a key it lacks comes back unchanged.
class FakeTexts : public InertTextStore {
public:
    // Only the path is noted and success reported. The file is not opened, so texts come solely
    // from what the test puts into entries.
    bool loadGroups(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    // The group argument is ignored, so one key has the same text in every group.
    std::string text(std::string_view, std::string_view key) const override {
        auto it = entries.find(std::string(key));
        return it == entries.end() ? std::string(key) : it->second;
    }
    std::map<std::string, std::string> entries;
    std::vector<std::string> loads;
};

// Records font loads and every text drawn. Measures nothing until `measure` gives it a
// fixed-width face, which may also wrap at spaces and at line breaks.
class FakeFonts : public InertFontRenderer {
public:
    struct Drawn {
        std::string text;
        double x = 0;
        double y = 0;
        std::string font;
        HAnchor h = HAnchor::Left;
        VAnchor v = VAnchor::Top;
    };

    // Each call sets all five values, so calling it again without the last argument turns wrapping
    // off. With measure(6, 12) a text of four characters is 24 wide and the leading is 12.
    void measure(double charWidth, double leading, double ascent = 0, double descent = 0,
                 bool wraps = false) {
        charWidth_ = charWidth, leading_ = leading, ascent_ = ascent, descent_ = descent, wraps_ = wraps;
    }

    bool loadFont(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    void drawText(std::string_view text, double x, double y, HAnchor h, VAnchor v) override {
        // The font is read from currentFont() at the time of the draw, so each text keeps the font
        // that was selected then.
        drawn.push_back({std::string(text), x, y, currentFont(), h, v});
    }
    double textWidth(std::string_view text) const override {
        // Width is counted in bytes, so a character that takes two bytes in UTF-8 measures twice
        // the character width.
        return charWidth_ * static_cast<double>(text.size());
    }
    double leading() const override { return leading_; }
    double ascent() const override { return ascent_; }
    double descent() const override { return descent_; }
    WrappedText wrap(std::string_view text, double width) const override {
        return wraps_ ? wrapWords(text, width) : InertFontRenderer::wrap(text, width);
    }

    // Finds the first draw of exactly this text, or null. The pointer leads into drawn, so it must
    // not be used after another text is drawn or the list is cleared.
    const Drawn* find(std::string_view text) const {
        auto it = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == text; });
        return it == drawn.end() ? nullptr : &*it;
    }

    std::vector<std::string> loads;
    std::vector<Drawn> drawn;

private:
    // Greedy wrapping: words are added while the line fits. At 6 a character and a width of 60,
    // "one two three" would be 78 wide, so it becomes "one two" (42) and "three" (30), and the
    // reported width is 42, that of the widest line.
    WrappedText wrapWords(std::string_view text, double width) const {
        WrappedText out;
        std::string line;
        std::string word;
        // Ends the current line even when it is empty. That is how two line breaks in a row keep
        // the blank line between them.
        auto flush = [&] {
            out.width = std::max(out.width, textWidth(line));
            out.lines.push_back(line);
            line.clear();
        };
        auto addWord = [&] {
            // A run of spaces yields empty words, which are dropped here, so several spaces count
            // as one and those at the start of a line vanish.
            if (word.empty()) {
                return;
            }
            // The test for an empty line keeps an overlong word whole: it gets a line of its own,
            // wider than asked, and no blank line is put before it.
            if (!line.empty() && textWidth(line + " " + word) > width) {
                flush();
            }
            line = line.empty() ? word : line + " " + word;
            word.clear();
        };
        for (char c : text) {
            if (c == ' ') {
                addWord();
            } else if (c == '\n') {
                // The word before the break must join its line before that line is ended; in the
                // other order it would open the next line.
                addWord();
                flush();
            } else {
                word += c;
            }
        }
        // The text need not end in a space or a break, so the last word and line are closed here.
        // An empty text therefore gives one empty line, not none.
        addWord();
        flush();
        return out;
    }

    double charWidth_ = 0, leading_ = 0, ascent_ = 0, descent_ = 0;
    bool wraps_ = false;
};

// Records the themes, the view, the draw passes, the trails and the puffs it is handed.
class FakeScene : public InertSceneRenderer {
public:
    struct TrailPoint {
        int trail = 0;
        double x = 0, y = 0;
    };

    FakeScene() = default;
    explicit FakeScene(DrawLog& log) : log_(&log) {}

    void setWorldScale(double s) override { scale = s; }
    void setViewTopLeft(double x, double y) override { left = x, top = y; }
    void setTheme(std::string_view t) override {
        theme = t;
        themes.push_back(theme);
    }
    void drawThemeBackground(std::string_view t) override { themeBackgrounds.push_back(std::string(t)); }
    void drawBackground() override { pass("background"); }
    void drawWorld() override { pass("world"); }
    void drawForeground() override { pass("foreground"); }
    void addTrailPoint(int trail, double x, double y) override { trails.push_back({trail, x, y}); }
    void newTrails() override { ++newSets; }
    void addPuff(double x, double y) override { puffs.push_back({x, y}); }
    void clearTrails() override { ++trailClears; }

    double scale = 1, left = 0, top = 0;
    // The last theme set, and every one in order.
    std::string theme;
    std::vector<std::string> themes, themeBackgrounds, passes;
    std::vector<TrailPoint> trails;
    std::vector<Vec2> puffs;
    int newSets = 0;
    int trailClears = 0;

private:
    // Notes a draw pass by name, also in the shared log when there is one. Theme backgrounds,
    // trail points and puffs go only into their own lists.
    void pass(const char* name) {
        passes.push_back(name);
        if (log_) {
            log_->push_back(name);
        }
    }
    DrawLog* log_ = nullptr;
};

class FakeAdverts : public AdvertService {
public:
    void setListener(AdvertListener*) override {}
    void showBanner() override {}
    void hideBanner() override {}
    void requestVideo() override {}
    void showVideo() override {}
    void requestAndShowVideo() override {}
    bool videoReady() const override { return false; }
    void poll() override {}
};

// Events by name, and with their parameters ("Level complete | Level=1-1 | Stars=3").
class RecordingAnalytics : public AnalyticsService {
public:
    // The two shorter forms pass on to the one with a parameter list, so an event is recorded once
    // whichever is called. Without parameters its line in events is just the name.
    void logEvent(std::string_view name) override { logEvent(name, AnalyticsParams{}); }
    void logEvent(std::string_view name, std::string_view key, std::string_view value) override {
        logEvent(name, AnalyticsParams{{std::string(key), std::string(value)}});
    }
    void logEvent(std::string_view name, const AnalyticsParams& params) override {
        names.push_back(std::string(name));
        std::string line(name);
        for (const auto& [key, value] : params) {
            line += " | " + key + "=" + value;
        }
        events.push_back(line);
    }
    std::vector<std::string> names;
    std::vector<std::string> events;
};

// A physics world that records what it is asked to build, push, move and spin, and enters its
// bodies in the live level table as the real one does. With `followsLevel` it also answers as a running
// level: the entries move where they are placed, turned, sped or dressed, and strict moving is raised.
// Takes every body it is asked to make into the live table, so a loaded level holds its objects;
// nothing moves.
class AcceptingPhysics : public InertPhysicsWorld {
public:
    // Until a state is given, bodies are still accepted with true but entered nowhere. The state
    // belongs to the caller and must outlive its use here.
    void setWorldState(WorldState* state) override { state_ = state; }
    bool createBox(const BodyDef& def) override { return enter("box", def); }
    bool createPolygon(const BodyDef& def) override { return enter("polygon", def); }
    bool createCircle(const BodyDef& def) override { return enter("circle", def); }
    void removeBody(std::string_view name) override {
        if (state_) {
            state_->world.erase(std::string(name));
        }
    }
    void clear() override {
        if (state_) {
            state_->world.clear();
            state_->joints.clear();
        }
    }

private:
    bool enter(std::string_view shape, const BodyDef& def) {
        if (state_) {
            enterBody(*state_, def, shape, 0);
        }
        return true;
    }
    WorldState* state_ = nullptr;
};

// Requests are recorded at all times. Building, joining, removing and clearing also change the
// live level table once setWorldState has given one; moves, turns, speeds and sprites reach it
// only with followsLevel.
class RecordingPhysics : public InertPhysicsWorld {
public:
    struct Body {
        std::string kind; // "box", "polygon" or "circle"
        BodyDef def;
        std::vector<Vertex> vertices;
    };
    // An impulse or a force (x, y) at a point (px, py).
    struct Push {
        std::string name;
        double x = 0, y = 0, px = 0, py = 0;
    };

    void setWorldState(WorldState* state) override { state_ = state; }

    bool createBox(const BodyDef& def) override { return create("box", def); }
    void clearPolygon() override { pending_.clear(); }
    // Vertices gather here until clearPolygon. Creating a polygon copies them without emptying the
    // list, so clearPolygon has to come before the next polygon's first vertex or that polygon
    // gets both outlines.
    void addPolygonVertex(double x, double y) override { pending_.push_back({x, y}); }
    bool createPolygon(const BodyDef& def) override { return create("polygon", def); }
    bool createCircle(const BodyDef& def) override { return create("circle", def); }
    void removeBody(std::string_view name) override {
        // The body leaves the live table but stays in bodies, so body() can still tell how a
        // removed object was built.
        removed.push_back(std::string(name));
        if (state_) {
            state_->world.erase(std::string(name));
        }
    }
    // Empties the bodies and the live table only. Pushes, removals, placements and the other
    // records go on over a clear, so a test that wants a fresh start must empty them itself.
    void clear() override {
        ++clears;
        bodies.clear();
        if (state_) {
            state_->world.clear();
            state_->joints.clear();
        }
    }
    bool createJoint(const JointEntry& joint) override {
        joints.push_back(joint);
        if (state_) {
            state_->joints[joint.name] = joint;
        }
        return true;
    }
    void destroyJoint(std::string_view name) override { destroyedJoints.push_back(std::string(name)); }

    void placeBody(std::string_view name, double x, double y) override {
        // The map holds the last place of each body, while placements counts every call, so
        // repeated placing of one body can still be noticed.
        placed[std::string(name)] = {x, y};
        ++placements;
        if (WorldObject* object = followed(name)) {
            object->x = x;
            object->y = y;
            // In a followed level a placed body comes to rest, so a velocity has to be set after
            // placing it, not before.
            object->xVel = object->yVel = 0;
        }
    }
    void setVelocity(std::string_view name, double vx, double vy) override {
        velocities[std::string(name)] = {vx, vy};
        if (WorldObject* object = followed(name)) {
            object->xVel = vx;
            object->yVel = vy;
        }
    }
    void setRotation(std::string_view name, double angle) override {
        rotations[std::string(name)] = angle;
        if (WorldObject* object = followed(name)) {
            object->angle = angle;
        }
    }
    void setSprite(std::string_view name, std::string_view sprite) override {
        sprites[std::string(name)] = std::string(sprite);
        if (WorldObject* object = followed(name)) {
            object->sprite = sprite;
        }
    }
    // Recorded only: the spin is not written to the live entry, even while following the level.
    void setAngularVelocity(std::string_view name, double w) override { spins[std::string(name)] = w; }
    void applyImpulse(std::string_view name, double ix, double iy, double px, double py) override {
        // Pushes are kept as a list, not by name, so several on one body all remain, in order.
        // Nothing moves or gains speed from them.
        impulses.push_back({std::string(name), ix, iy, px, py});
    }
    void applyForce(std::string_view name, double fx, double fy, double px, double py) override {
        forces.push_back({std::string(name), fx, fy, px, py});
    }
    void setMaterial(std::string_view name, std::string_view material) override {
        materials[std::string(name)] = std::string(material);
    }
    void setTexture(std::string_view name, std::string_view texture) override {
        textures[std::string(name)] = std::string(texture);
    }
    void setObjectParameter(std::string_view name, int index, double value) override {
        parameters[{std::string(name), index}] = value;
    }
    void setLevelLimits(double minX, double minY, double maxX, double maxY) override {
        levelLimits = {minX, minY, maxX, maxY};
    }
    void setMaxDistancePerStep(double distance) override { maxDistance = distance; }
    void setMaxDistancePerStep(std::string_view name, double distance) override {
        bodyMaxDistance[std::string(name)] = distance;
    }
    void run() override { running = true; }
    void pause() override { running = false; }
    bool isRunning() const override { return running; }
    bool anyBodyMoving() const override { return moving; }
    void raiseStrictMoving() override {
        // Without followsLevel the request is ignored and strictMoving keeps what the test set.
        // Once raised it stays up through run, pause and clear, until the test lowers it.
        if (followsLevel) {
            strict = true;
        }
    }
    bool strictMoving() const override { return strict; }

    const Body* body(const std::string& name) const {
        auto it = bodies.find(name);
        return it == bodies.end() ? nullptr : &it->second;
    }
    // Object parameter `index` of a body, or -1 when never set.
    double parameter(const std::string& name, int index) const {
        auto it = parameters.find({name, index});
        return it == parameters.end() ? -1 : it->second;
    }
    // The first impulse on the body, or null; forces are not searched. The pointer is good only
    // until the next impulse is recorded, whereas impulsesOn returns copies.
    const Push* pushOf(const std::string& name) const {
        auto it =
            std::find_if(impulses.begin(), impulses.end(), [&](const Push& p) { return p.name == name; });
        return it == impulses.end() ? nullptr : &*it;
    }
    std::vector<Push> impulsesOn(const std::string& name) const {
        std::vector<Push> found;
        std::copy_if(impulses.begin(), impulses.end(), std::back_inserter(found),
                     [&](const Push& p) { return p.name == name; });
        return found;
    }

    bool followsLevel = false;
    std::map<std::string, Body> bodies;
    std::vector<JointEntry> joints;
    std::vector<std::string> destroyedJoints;
    std::map<std::string, double> rotations, spins;
    std::map<std::string, std::string> sprites, materials, textures;
    std::map<std::pair<std::string, int>, double> parameters;
    std::map<std::string, Vec2> velocities, placed;
    std::vector<Push> impulses, forces;
    std::vector<std::string> removed;
    std::vector<double> levelLimits;
    // Calls of clear and of placeBody; the last setMaxDistancePerStep, of the world and by body.
    int clears = 0, placements = 0;
    double maxDistance = 0;
    std::map<std::string, double> bodyMaxDistance;
    // Set by run and pause; set by the test; raised by the game while following the level.
    bool running = false, moving = false, strict = false;
    // Names the world refuses to build.
    std::set<std::string> refuse;

private:
    bool create(const char* kind, const BodyDef& def) {
        // A refused name leaves no trace in bodies or in the live table, so a test can play
        // through a failed build.
        if (refuse.count(def.name)) {
            return false;
        }
        // Only a polygon takes the gathered vertices; a box or circle built while some are pending
        // gets none. Building a name again replaces its earlier record.
        bodies[def.name] = Body{kind, def, kind == std::string("polygon") ? pending_ : std::vector<Vertex>{}};
        if (state_) {
            enterBody(*state_, def, kind, 0);
        }
        return true;
    }
    // The live entry to change along with a recorded call, or null when the level is not followed,
    // no state is set or the name is not in the table. Callers then only record, so a call on an
    // unknown body creates no entry.
    WorldObject* followed(std::string_view name) {
        if (!followsLevel || !state_) {
            return nullptr;
        }
        auto it = state_->world.find(std::string(name));
        return it == state_->world.end() ? nullptr : &it->second;
    }

    WorldState* state_ = nullptr;
    std::vector<Vertex> pending_;
};

// Every spawn with its place, and the limits it was given.
class ParticleRecorder : public InertParticleSystem {
public:
    struct Spawn {
        std::string effect;
        int count = 0;
        double x = 0, y = 0, width = 0, height = 0, angle = 0;
        bool explosion = false;
    };
    void spawn(std::string_view effect, int count, double x, double y, double width, double height,
               double angle, bool explosion) override {
        spawns.push_back({std::string(effect), count, x, y, width, height, angle, explosion});
    }
    // The cast is needed because a braced list does not allow an int variable to narrow to double.
    // A later call replaces the earlier limits, and the list is empty until the first.
    void setLimits(int hard, double low, double high) override { limits = {double(hard), low, high}; }
    // Particles of one effect over all its spawns.
    int countOf(std::string_view effect) const {
        int n = 0;
        for (const Spawn& s : spawns) {
            n += s.effect == effect ? s.count : 0;
        }
        return n;
    }
    std::vector<Spawn> spawns;
    std::vector<double> limits;
};

// Level files by path (without ".tbl"): text that is read with the game's reader, or a failure.
// Writes keep the text the file level store would write; folders exist once made or listed.
class MemoryLevelStore : public InertLevelStore {
public:
    Result<void> writeLevel(std::string_view path, const WorldState& level) override {
        // Refusal and a level that cannot be written as text both return before files is touched,
        // so the old text survives, and writes lists only the writes that succeeded.
        if (refuseWrites) {
            return Result<void>::failure(std::string(path) + ": read-only");
        }
        Result<std::string> text =
            writeDataFile(levelFileTable(level, std::string(path) + ".tbl"), levelFileOptions());
        if (!text) {
            return Result<void>::failure(text.error);
        }
        files[std::string(path)] = *text.value;
        writes.push_back(std::string(path));
        return Result<void>::success();
    }
    Result<std::string> keepAside(std::string_view path) override {
        auto it = files.find(std::string(path));
        if (refuseWrites || it == files.end()) {
            return Result<std::string>::failure(std::string(path) + ": not kept aside");
        }
        // The text is copied under a fixed name and the original stays: "levels/Level1" is kept as
        // "levels/Level1.tbl.bad-1". Keeping the same path aside again overwrites that copy.
        const std::string aside = std::string(path) + ".tbl.bad-1";
        files[aside] = it->second;
        return Result<std::string>::success(aside);
    }
    bool fileExists(std::string_view pathWithExtension) const override {
        // Files are stored without the extension, so it is cut off before the lookup. When there
        // is no ".tbl", rfind returns npos and substr keeps the whole path, so a bare path works
        // too.
        const std::string_view path = pathWithExtension.substr(0, pathWithExtension.rfind(".tbl"));
        return files.count(std::string(path)) > 0;
    }
    bool folderExists(std::string_view path) const override { return folders.count(std::string(path)) > 0; }
    bool createFolder(std::string_view path) override {
        if (refuseWrites) {
            return false;
        }
        // Adds this one path, not its parents. Making a folder that is already there succeeds as
        // well.
        folders.insert(std::string(path));
        return true;
    }

    LevelRead readLevel(std::string_view path) override {
        // Noted before the lookup, so attempts to read a missing level are listed too.
        reads.push_back(std::string(path));
        LevelRead read;
        auto it = files.find(std::string(path));
        if (it == files.end()) {
            // A missing file comes back as an untouched LevelRead with no error text set here,
            // unlike a file that is there but does not parse, which carries the reader's message.
            return read;
        }
        Result<DataValue> parsed = readDataFile(it->second, std::string(path) + ".tbl");
        if (parsed) {
            read.loadedObjects = std::move(*parsed.value);
        } else {
            read.error = parsed.error;
        }
        return read;
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
    std::set<std::string> folders;
    // A read-only folder: writes, folders and keeping aside fail.
    bool refuseWrites = false;
};

// Saves, score posts and unlocks land in one journal, in the order they happen.
class JournalSaveStore : public MemorySaveStore {
public:
    // The journal is held by reference and must outlive the store. Handing the same one to
    // JournalGameService is what makes the order of saves and posts visible.
    explicit JournalSaveStore(std::vector<std::string>& journal) : journal_(journal) {}
    bool save(std::string_view fileName, const DataValue& record, bool flag) override {
        // Noted before the base saves, so the entry marks the attempt, whatever the save returns.
        journal_.push_back("save " + std::string(fileName));
        return MemorySaveStore::save(fileName, record, flag);
    }

private:
    std::vector<std::string>& journal_;
};

// A post goes both to the journal, which shows its place among the saves by id alone, and to the
// posts of the base, where its value can be checked.
class JournalGameService : public FakeGameService {
public:
    explicit JournalGameService(std::vector<std::string>& journal) : journal_(journal) {}
    void postScore(std::string_view id, double score, bool flag) override {
        journal_.push_back("post " + std::string(id));
        FakeGameService::postScore(id, score, flag);
    }

private:
    std::vector<std::string>& journal_;
};

} // namespace nf::testing
