// Inert services: each does nothing and answers "nothing here"; the base of the test fakes. The
// inert sprite renderer is the platform's own stand-in.
#pragma once

#include "base/result.h"
#include "platform/services.h"
#include "platform/standin/inert_sprite_renderer.h"

#include <map>
#include <string>
#include <vector>

namespace nf {

// These classes implement the platform's service interfaces without touching a screen, a disk or a
// simulation: commands mostly do nothing, and queries give a fixed neutral answer such as false,
// zero or an empty value. Some keep a little state, so that a setter and its getter agree, as with
// the current font, the running flag, the cursor and the zoom. MemorySaveStore and InertDeviceHost
// go further and expose public members, through which a test prepares answers beforehand and reads
// back what was asked of them. A fake derived from one of these has to override only the calls its
// test cares about.
class InertTextStore : public TextStore {
public:
    bool loadGroups(const std::string&) override { return false; }
    // Echoes the key and ignores the group, so a lookup of "OK" in any group yields "OK" and a
    // test can tell from the output which key was used.
    std::string text(std::string_view, std::string_view key) const override { return std::string(key); }
};

class InertFontRenderer : public FontRenderer {
public:
    bool loadFont(const std::string&) override { return false; }
    // Copies the view into an owned string, so the caller's buffer may go away afterwards. The
    // name is accepted unchecked, even though loadFont reports failure for every font.
    void setCurrentFont(std::string_view name) override { current_ = name; }
    void drawText(std::string_view, double, double, HAnchor, VAnchor) override {}
    double textWidth(std::string_view) const override { return 0; }
    double leading() const override { return 0; }
    double ascent() const override { return 0; }
    double descent() const override { return 0; }
    // Hands the whole text back unbroken whatever the width, in line with textWidth, which
    // measures everything as 0.
    WrappedText wrap(std::string_view text, double) const override { return {{std::string(text)}, 0}; }
    const std::string& currentFont() const { return current_; }

private:
    std::string current_;
};

// Stores no bodies or joints: each create call answers false, so calling code takes its refusal
// path. The running flag is the one thing remembered.
class InertPhysicsWorld : public PhysicsWorld {
public:
    void setListener(PhysicsListener*) override {}
    void setWorldState(WorldState*) override {}
    bool createBox(const BodyDef&) override { return false; }
    void clearPolygon() override {}
    void addPolygonVertex(double, double) override {}
    bool createPolygon(const BodyDef&) override { return false; }
    bool createCircle(const BodyDef&) override { return false; }
    void removeBody(std::string_view) override {}
    void clear() override {}
    bool createJoint(const JointEntry&) override { return false; }
    void destroyJoint(std::string_view) override {}
    void placeBody(std::string_view, double, double) override {}
    void setRotation(std::string_view, double) override {}
    void setVelocity(std::string_view, double, double) override {}
    void setAngularVelocity(std::string_view, double) override {}
    void applyImpulse(std::string_view, double, double, double, double) override {}
    void applyForce(std::string_view, double, double, double, double) override {}
    void wake(std::string_view) override {}
    // Treats every body as if it sat unrotated at the origin: local (3, 4) comes back as world (3,
    // 4), whether or not the name is known.
    Vertex localToWorld(std::string_view, double x, double y) const override { return {x, y}; }
    void setSprite(std::string_view, std::string_view) override {}
    void setMaterial(std::string_view, std::string_view) override {}
    void setTexture(std::string_view, std::string_view) override {}
    void setObjectParameter(std::string_view, int, double) override {}
    // Flips only the flag that isRunning reports; step has no effect in either state.
    void run() override { running_ = true; }
    void pause() override { running_ = false; }
    bool isRunning() const override { return running_; }
    void setEditingMode(bool) override {}
    void setSimulationScale(double) override {}
    void setLevelLimits(double, double, double, double) override {}
    void setMaxDistancePerStep(double) override {}
    // A subclass that overrides just one of the two setMaxDistancePerStep overloads hides the
    // other by name when called through the subclass type.
    void setMaxDistancePerStep(std::string_view, double) override {}
    bool anyBodyMoving() const override { return false; }
    void raiseStrictMoving() override {}
    bool strictMoving() const override { return false; }
    void step(double) override {}

private:
    bool running_ = false;
};

class InertSceneRenderer : public SceneRenderer {
public:
    void setWorldScale(double) override {}
    void setViewTopLeft(double, double) override {}
    void setTheme(std::string_view) override {}
    void drawBackground() override {}
    void drawWorld() override {}
    void drawForeground() override {}
    void drawThemeBackground(std::string_view) override {}
    void addTrailPoint(int, double, double) override {}
    void addPuff(double, double) override {}
    void newTrails() override {}
    void clearTrails() override {}
};

class InertParticleSystem : public ParticleSystem {
public:
    void spawn(std::string_view, int, double, double, double, double, double, bool) override {}
    void update(double) override {}
    void draw() override {}
    void setLimits(int, double, double) override {}
    // Stays 0 even after spawn, so code that waits for particles to run out finishes at once.
    int count() const override { return 0; }
};

class InertLevelStore : public LevelStore {
public:
    LevelRead readLevel(std::string_view) override { return {}; }
    Result<void> writeLevel(std::string_view, const WorldState&) override {
        // Reports failure rather than pretending to have written, so a test that expects a save to
        // succeed must supply another store.
        return Result<void>::failure("no level store");
    }
    Result<std::string> keepAside(std::string_view) override {
        return Result<std::string>::failure("no level store");
    }
    bool fileExists(std::string_view) const override { return false; }
    bool folderExists(std::string_view) const override { return false; }
    bool createFolder(std::string_view) override { return false; }
};

// Keeps records in memory and counts the writes, for tests.
class MemorySaveStore : public SaveStore {
public:
    // An unknown file yields an empty table, not an error. Using find instead of operator[] keeps
    // a mere load from adding an entry to files.
    DataValue load(std::string_view fileName) override {
        auto it = files.find(std::string(fileName));
        return it == files.end() ? DataValue::table() : it->second;
    }
    // Replaces any earlier record and succeeds every time; the flag is ignored. Saving "a" twice
    // leaves one entry in files but two in writes.
    bool save(std::string_view fileName, const DataValue& record, bool) override {
        files[std::string(fileName)] = record;
        writes.push_back(std::string(fileName));
        return true;
    }
    // Public so that a test can seed records directly, which does not count as a write.
    std::map<std::string, DataValue> files;
    std::vector<std::string> writes;
};

class InertInputState : public InputState {
public:
    bool pressed(std::string_view) const override { return false; }
    bool released(std::string_view) const override { return false; }
    bool held(std::string_view) const override { return false; }
    double cursorX() const override { return cursorX_; }
    double cursorY() const override { return cursorY_; }
    void setCursor(double x, double y) override { cursorX_ = x, cursorY_ = y; }
    // Returns a reference to a member because the list must outlive the call; nothing in this
    // class fills it, so it stays empty.
    const std::vector<Touch>& touches() const override { return touches_; }
    double zoom() const override { return zoom_; }
    void setZoom(double value) override { zoom_ = value; }

private:
    double cursorX_ = 0, cursorY_ = 0, zoom_ = 0;
    std::vector<Touch> touches_;
};

class InertDeviceHost : public DeviceHost {
public:
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    std::string dataRoot() const override { return root; }
    // The folder paths are joined on each call, so changing root takes effect at once: "data"
    // gives "data/images".
    std::string imageFolder() const override { return root + "/images"; }
    std::string fontFolder() const override { return root + "/fonts"; }
    std::string localisationFolder() const override { return root + "/localisation"; }
    std::string audioFolder() const override { return root + "/audio"; }
    // Unlike the other folders this one is not placed under root, so changing root leaves it as it
    // is.
    std::string levelFolder() const override { return "levels"; }
    // Time stands still until a test assigns clock, which keeps time-dependent results repeatable.
    double wallClockSeconds() const override { return clock; }
    // Only raises the flag; it stays up until a test clears quit itself.
    void requestQuit() override { quit = true; }
    bool quitRequested() const override { return quit; }
    // Nothing is opened: the address is appended in call order, repeats included.
    void openLink(std::string_view url) override { links.push_back(std::string(url)); }
    void log(std::string_view line) override { logLines.push_back(std::string(line)); }
    void setPlayOn(bool on) override { playOn_ = on; }
    bool playOn() const override { return playOn_; }
    // Records the request but leaves width and height alone, so the reported screen size does not
    // follow it.
    void requestResolution(std::string_view wanted) override { resolutions.push_back(std::string(wanted)); }
    bool testerRun() const override { return testerRun_; }
    // Not part of the DeviceHost interface overrides, so a test needs the concrete type to call
    // it.
    void setTesterRun(bool on) { testerRun_ = on; }

    // The same 480 by 320 that LevelPlayGame takes as its default screen size.
    int width = 480;
    int height = 320;
    std::string root = "data";
    double clock = 0;
    bool quit = false;
    std::vector<std::string> links;
    std::vector<std::string> logLines;
    std::vector<std::string> resolutions;

private:
    bool playOn_ = false;
    bool testerRun_ = false;
};

} // namespace nf
