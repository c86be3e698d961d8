// A Game on inert services with a few controllable fakes: input set per frame, a sprite
// renderer that records loads and draws and reports the sizes it is given, a text store and a
// font renderer that record loads, a mixer that records plays and volumes, a scene that records
// its themes, and a physics world that only runs and pauses.
#pragma once

#include "frame/game.h"
#include "platform/headless/inert_services.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nf::testing {

// A test drives the game by setting input, sizes and texts on these fakes and then reads the lists
// they filled. TestServices owns one fake for each service, and table() gathers their addresses
// into the Services that the Game is built on. TestGame creates the fakes first and keeps them
// alive for as long as the Game. For input, call press or release, let the game run a frame, then
// call nextFrame so that the change is seen for one frame only.
class FakeInput : public InertInputState {
public:
    bool pressed(std::string_view key) const override { return pressed_.count(std::string(key)) > 0; }
    bool released(std::string_view key) const override { return released_.count(std::string(key)) > 0; }
    bool held(std::string_view key) const override { return held_.count(std::string(key)) > 0; }

    // A key enters both sets: after nextFrame it is no longer pressed but still held, until
    // release is called.
    void press(const std::string& key) { pressed_.insert(key), held_.insert(key); }
    // The pressed mark stays, so a key pressed and released within one frame reports both pressed
    // and released, but not held.
    void release(const std::string& key) { released_.insert(key), held_.erase(key); }
    // The changed-this-frame sets empty at each frame, as the host does.
    void nextFrame() { pressed_.clear(), released_.clear(); }

private:
    std::set<std::string> pressed_, released_, held_;
};

// Reports itself unavailable and yet records what reaches it, so a call made without asking
// available() first still shows in the lists.
class FakeGameService : public GameService {
public:
    void setListener(GameServiceListener*) override {}
    bool available() const override { return false; }
    // Hands out the fake's own table, so whatever a caller writes there is still present at the
    // next call.
    DataValue& status() override { return status_; }
    void unlockAchievement(std::string_view id, std::string_view name) override {
        // Entries read "id:name", in call order, and repeated unlocks are kept.
        unlocked.push_back(std::string(id) + ":" + std::string(name));
    }
    void postScore(std::string_view id, double score, bool) override {
        // The cast drops the fraction so that the text compares simply: a score of 1234.9 is
        // stored as "id=1234". The flag in the last parameter is not recorded.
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
    // Holds the request as it was made: the volume is the caller's own, not scaled by the track's,
    // and track is empty when the caller passed none.
    struct Play {
        std::string id;
        double volume = 0;
        bool looped = false;
        std::optional<int> track;
        // A known clip while the output runs.
        bool sounded = false;
    };

    // A second call replaces the recorded values. The track count is only noted and does not
    // resize volumes_.
    void createOutput(int channels, int tracks, int rate) override { output = {channels, tracks, rate}; }
    void start() override { running_ = true; }
    void stop() override { running_ = false; }
    bool running() const override { return running_; }
    // No file is opened and loading always succeeds. Loading an id again replaces its path in
    // clips but adds another entry to loadOrder, so double loads can be seen.
    bool loadClip(const std::string& path, const std::string& id) override {
        clips[id] = path;
        loadOrder.push_back(id);
        return true;
    }
    std::optional<SoundHandle> play(std::string_view id, double volume, bool looped,
                                    std::optional<int> track) override {
        const bool sounds = running_ && clips.count(std::string(id)) > 0;
        // Recorded before the early return below, so that refused plays can be checked too.
        plays.push_back({std::string(id), volume, looped, track, sounds});
        if (!sounds) {
            return std::nullopt;
        }
        playing_.insert(std::string(id));
        // The handle is the play's position in the record, counted from 1 with refused plays
        // included: if the first play is refused, the next one that sounds gets 2.
        return static_cast<SoundHandle>(plays.size());
    }
    // Noted even when the clip was not playing. stopAll, in contrast, leaves no entry in stopped.
    void stopClip(std::string_view id) override {
        stopped.push_back(std::string(id));
        playing_.erase(std::string(id));
    }
    void stopAll() override { playing_.clear(); }
    // No time passes in this mixer, so a clip played once counts as playing until stopClip or
    // stopAll is called.
    bool isPlaying(std::string_view id) const override { return playing_.count(std::string(id)) > 0; }
    // Handles are not tracked: the answer is false even for one that play has just returned.
    bool isPlaying(SoundHandle) const override { return false; }
    // at() throws for a track outside 0 to 15. A negative track becomes a huge index in the cast
    // and throws as well.
    double trackVolume(int track) const override { return volumes_.at(static_cast<std::size_t>(track)); }
    void setTrackVolume(int track, double volume) override {
        volumes_.at(static_cast<std::size_t>(track)) = volume;
    }

    int playsOf(std::string_view id) const {
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const Play& p) { return p.id == id; }));
    }

    std::vector<int> output;
    std::map<std::string, std::string> clips;
    std::vector<std::string> loadOrder;
    std::vector<Play> plays;
    std::vector<std::string> stopped;

private:
    bool running_ = false;
    // All 16 tracks start at full volume, with no need to call createOutput first.
    std::array<double, 16> volumes_ = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::set<std::string> playing_;
};
using InertAudio = FakeAudio;

// Records loads, releases and draws; sprite sizes are set by the test (unknown keys measure 0).
class FakeSprites : public InertSpriteRenderer {
public:
    struct Draw {
        std::string key;
        double x = 0;
        double y = 0;
        SpritePlacement placement = SpritePlacement::Pivot;
        // The transform's scale when it was drawn.
        double scale = 1;
    };

    bool loadSheet(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    void releaseSheet(const std::string& path) override { releases.push_back(path); }
    bool loadComposites(const std::string& path) override {
        compositeLoads.push_back(path);
        return true;
    }
    // Only the key is looked up, so the same key in two sheets measures the same.
    SpriteSize spriteSize(std::string_view, std::string_view key) const override {
        auto it = sizes.find(std::string(key));
        return it == sizes.end() ? SpriteSize{} : it->second;
    }
    void drawSprite(std::string_view, std::string_view key, double x, double y, SpritePlacement placement,
                    double, double, double) override {
        // Only the horizontal scale of the current transform is kept, and the three trailing
        // numbers of the call are dropped, so tests can't check those here.
        draws.push_back({std::string(key), x, y, placement, transform().sx});
    }

    std::map<std::string, SpriteSize> sizes;
    std::vector<std::string> loads, releases, compositeLoads;
    std::vector<Draw> draws;
};

// Texts by key; a key it lacks comes back unchanged.
class FakeTexts : public InertTextStore {
public:
    bool loadGroups(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    std::string text(std::string_view, std::string_view key) const override {
        auto it = entries.find(std::string(key));
        return it == entries.end() ? std::string(key) : it->second;
    }
    std::map<std::string, std::string> entries;
    std::vector<std::string> loads;
};

class FakeFonts : public InertFontRenderer {
public:
    bool loadFont(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    std::vector<std::string> loads;
};

class FakeScene : public InertSceneRenderer {
public:
    void setTheme(std::string_view theme) override { themes.push_back(std::string(theme)); }
    void drawThemeBackground(std::string_view theme) override {
        themeBackgrounds.push_back(std::string(theme));
    }
    void clearTrails() override { ++trailClears; }
    std::vector<std::string> themes, themeBackgrounds;
    int trailClears = 0;
};

class InertAdverts : public AdvertService {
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

// All three overloads add to the same list, which shows the order of events across them.
// Parameters are not kept.
class InertAnalytics : public AnalyticsService {
public:
    void logEvent(std::string_view name) override { events.push_back(std::string(name)); }
    void logEvent(std::string_view name, std::string_view, std::string_view) override {
        events.push_back(std::string(name));
    }
    void logEvent(std::string_view name, const AnalyticsParams&) override {
        events.push_back(std::string(name));
    }
    std::vector<std::string> events;
};

struct TestServices {
    FakeSprites sprites;
    FakeTexts texts;
    FakeFonts fonts;
    FakeAudio audio;
    InertPhysicsWorld physics;
    FakeScene scene;
    InertParticleSystem particles;
    InertLevelStore levels;
    MemorySaveStore saves;
    FakeGameService gameService;
    InertAdverts adverts;
    InertAnalytics analytics;
    InertDeviceHost host;
    FakeInput input;

    // The pointers are given by position, so their order must follow the members of Services. They
    // lead into this object, which must therefore stay where it is while a Game uses them.
    Services table() {
        return Services{&sprites, &texts, &fonts,       &audio,   &physics,   &scene, &particles,
                        &levels,  &saves, &gameService, &adverts, &analytics, &host,  &input};
    }
};

// Owns the fakes and a Game built on them.
struct TestGame {
    explicit TestGame(GameData data = {}, DataValue settings = DataValue::table(),
                      DataValue highscores = DataValue::table())
        : fakes(std::make_unique<TestServices>()),
          game(std::make_unique<Game>(fakes->table(), std::move(data), std::move(settings),
                                      std::move(highscores))) {}

    // Must stay declared before game: members are built in this order, and game's initialiser
    // calls fakes->table(). Destruction runs in reverse, so the Game goes while its services still
    // exist.
    std::unique_ptr<TestServices> fakes;
    std::unique_ptr<Game> game;
};

} // namespace nf::testing
