// Fakes for tests of the running level (the level frame, the camera, the slingshot): a physics
// world that also moves bodies when asked and reports the moving flags a test sets, a scene
// renderer that records what it is handed, the real event-driven input, and a Game on them
// with helpers to place birds and camera presets and to run frames.
#pragma once

#include "frame/frame_loop.h"
#include "platform/common/event_input.h"
#include "play/level_frame.h"
#include "support/play_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace nf::testing {

// Stands a Game on fakes so that tests can drive the level frame and inspect the results.
// LevelPlayGame swaps its own physics, level store, sprites, scene and input into the service
// table, then points the physics at the Game's live object table. From then on, physics setters
// write straight into the objects that the play code reads, while impulses and moving flags are
// only stored for the test. The sprite renderer and the scene append to one shared log, so their
// relative drawing order can be checked. A test places birds and cameras, then calls frame() or
// loopFrame() with that frame's input events.
class PlayPhysics : public RecordingPhysics {
public:
    struct Impulse {
        std::string name;
        double ix = 0, iy = 0, px = 0, py = 0;
    };

    // The base class keeps its pointer private, so a second one is held here for entry(). The base
    // call must stay: without it, created bodies would not be entered in the level table.
    void setWorldState(WorldState* state) override {
        RecordingPhysics::setWorldState(state);
        level_ = state;
    }
    // Moves the object and stops it, leaving its angle alone. An unknown name changes no object
    // but still counts as a placement.
    void placeBody(std::string_view name, double x, double y) override {
        if (WorldObject* object = entry(name)) {
            object->x = x;
            object->y = y;
            object->xVel = object->yVel = 0;
        }
        ++placements;
    }
    void setVelocity(std::string_view name, double vx, double vy) override {
        if (WorldObject* object = entry(name)) {
            object->xVel = vx;
            object->yVel = vy;
        }
    }
    // The base records the angle even for a name with no object; the live object is changed only
    // when it exists.
    void setRotation(std::string_view name, double angle) override {
        RecordingPhysics::setRotation(name, angle);
        if (WorldObject* object = entry(name)) {
            object->angle = angle;
        }
    }
    void setSprite(std::string_view name, std::string_view sprite) override {
        RecordingPhysics::setSprite(name, sprite);
        if (WorldObject* object = entry(name)) {
            object->sprite = sprite;
        }
    }
    // Only recorded: no velocity changes, so a test that wants the body to fly sets its motion
    // itself.
    void applyImpulse(std::string_view name, double ix, double iy, double px, double py) override {
        impulses.push_back({std::string(name), ix, iy, px, py});
    }
    void run() override { running = true; }
    void pause() override { running = false; }
    bool isRunning() const override { return running; }
    // Reports just what the test stored in `moving`; placing a body or giving it a velocity does
    // not alter it.
    bool anyBodyMoving() const override { return moving; }
    // Nothing in this class lowers the flag again; a test that needs it down resets `strict`
    // itself.
    void raiseStrictMoving() override { strict = true; }
    bool strictMoving() const override { return strict; }

    std::vector<Impulse> impulses;
    int placements = 0;
    bool running = false;
    bool moving = false;
    bool strict = false;

private:
    // Null before setWorldState() or for an unknown name. The lookup is repeated on each call
    // because removeBody() and clear() erase entries, which would leave a kept pointer dangling.
    WorldObject* entry(std::string_view name) {
        if (!level_) {
            return nullptr;
        }
        auto it = level_->world.find(std::string(name));
        return it == level_->world.end() ? nullptr : &it->second;
    }
    WorldState* level_ = nullptr;
};

// What was drawn, in order, by the sprite renderer and the scene together.
using DrawLog = std::vector<std::string>;

// Also records lines and the rotation each sprite was drawn with.
class DrawingSprites : public FakeSprites {
public:
    struct Line {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
        int r = 0, g = 0, b = 0, a = 0;
    };
    explicit DrawingSprites(DrawLog& log) : log_(log) {}
    void drawSprite(std::string_view sheet, std::string_view key, double x, double y,
                    SpritePlacement placement, double w, double h, double alpha) override {
        FakeSprites::drawSprite(sheet, key, x, y, placement, w, h, alpha);
        // Read at the moment of the draw, as the transform may differ for the next sprite. One
        // entry is added per drawSprite() call, so rotations[2] belongs to the third sprite drawn.
        rotations.push_back(transform().rotation);
        log_.push_back(std::string(key));
    }
    void drawLine(double x1, double y1, double x2, double y2, double width, int r, int g, int b,
                  int a) override {
        lines.push_back({x1, y1, x2, y2, width, r, g, b, a});
        log_.push_back("line");
    }
    std::vector<double> rotations;
    std::vector<Line> lines;

private:
    // Held by reference and shared with the scene, so the log must outlive both.
    DrawLog& log_;
};

class RecordingScene : public InertSceneRenderer {
public:
    explicit RecordingScene(DrawLog& log) : log_(log) {}
    void setWorldScale(double s) override { scale = s; }
    void setViewTopLeft(double x, double y) override { left = x, top = y; }
    void setTheme(std::string_view t) override { theme = t; }
    void drawBackground() override { pass("background"); }
    void drawWorld() override { pass("world"); }
    void drawForeground() override { pass("foreground"); }
    void addTrailPoint(int trail, double x, double y) override { trails.push_back({trail, x, y}); }
    // Counts the request but keeps `trails`, so points of earlier sets stay in the list.
    void newTrails() override { ++newSets; }

    struct TrailPoint {
        int trail = 0;
        double x = 0, y = 0;
    };
    double scale = 1, left = 0, top = 0;
    std::string theme;
    std::vector<std::string> passes;
    std::vector<TrailPoint> trails;
    int newSets = 0;

private:
    // Goes to both lists: `passes` holds the scene's order alone, the log its order among sprites
    // and lines.
    void pass(const char* name) {
        passes.push_back(name);
        log_.push_back(name);
    }
    DrawLog& log_;
};

// A Game on the fakes with the real event input; bodies are placed by the test or by the loader.
struct LevelPlayGame {
    explicit LevelPlayGame(GameData data = {}, int screenWidth = 480, int screenHeight = 320)
        : fakes(std::make_unique<TestServices>()), physics(std::make_unique<PlayPhysics>()),
          levels(std::make_unique<MemoryLevelStore>()), drawn(std::make_unique<DrawLog>()),
          drawing(std::make_unique<DrawingSprites>(*drawn)), scene(std::make_unique<RecordingScene>(*drawn)),
          input(std::make_unique<EventInput>()) {
        fakes->host.width = screenWidth;
        fakes->host.height = screenHeight;
        // Starts from the fakes' own table; the replacements must be in it before the Game is
        // built from it.
        Services services = fakes->table();
        services.physics = physics.get();
        services.levels = levels.get();
        services.sprites = drawing.get();
        services.scene = scene.get();
        services.input = input.get();
        game = std::make_unique<Game>(services, std::move(data), DataValue::table(), DataValue::table());
        // The object table lives inside the Game, so this can only follow its construction. Until
        // then the physics setters find no objects.
        physics->setWorldState(&game->play.objects);
        // Scales with the width: 15 at 480 pixels, 30 at 960.
        game->config.tapRadius = 15.0 * screenWidth / 480;
    }

    Game& g() { return *game; }
    PlayState& play() { return game->play; }
    DrawingSprites& sprites() { return *drawing; }
    FakeAudio& audio() { return fakes->audio; }
    // Uses at(), so a misspelt name throws instead of quietly adding an empty object.
    WorldObject& object(const std::string& name) { return game->play.objects.world.at(name); }

    // A bird of the level: controllable, a circle, with its launch order.
    WorldObject& addBird(const std::string& name, double x, double y, int startNumber, double mass = 2,
                         double radius = 0.5) {
        // Writes the table directly, without createCircle(), so `physics->bodies` has no record of
        // the bird. Reusing a name overwrites the fields set here and keeps the others.
        WorldObject& bird = game->play.objects.world[name];
        bird.name = name;
        bird.definition = "TestBird";
        bird.x = x;
        bird.y = y;
        bird.radius = radius;
        bird.mass = mass;
        bird.controllable = true;
        bird.startNumber = startNumber;
        bird.sprite = "BIRD_TEST";
        // The bird set is separate from the object table, and the name has to be in both.
        game->play.birds.insert(name);
        return bird;
    }

    // Camera tables from data-file text (the `birdCameraData` and `castleCameraData` records).
    void setCameras(std::string_view bird, std::string_view castle) {
        WorldState& level = game->play.objects;
        // Empty text gives a default DataValue, not an empty table. Other text must hold the whole
        // named record, since the field is picked out of the parsed top level.
        level.birdCameraData = bird.empty() ? DataValue() : parseTable(bird)["birdCameraData"];
        level.castleCameraData = castle.empty() ? DataValue() : parseTable(castle)["castleCameraData"];
    }

    // One host frame: forget last frame's changes, apply the events, run the play mode.
    void frame(const std::vector<InputEvent>& events = {}, double dt = 1.0 / 60) {
        input->beginFrame();
        for (const InputEvent& event : events) {
            input->apply(event);
        }
        updateGame(*game, dt, 0);
    }
    // The same through the whole frame loop.
    void loopFrame(const std::vector<InputEvent>& events = {}, double dt = 1.0 / 60) {
        input->beginFrame();
        for (const InputEvent& event : events) {
            input->apply(event);
        }
        update(*game, dt, dt);
    }

    // These builders fill the fields an event does not use with zeros or an empty name; the last
    // field carries the wheel notches.
    static InputEvent down(double x, double y) { return {InputEventType::Down, x, y, "", 0}; }
    static InputEvent move(double x, double y) { return {InputEventType::Move, x, y, "", 0}; }
    static InputEvent up() { return {InputEventType::Up, 0, 0, "", 0}; }
    static InputEvent key(const std::string& name) { return {InputEventType::Key, 0, 0, name, 0}; }
    static InputEvent keyUp(const std::string& name) { return {InputEventType::KeyUp, 0, 0, name, 0}; }
    static InputEvent wheel(double notches) { return {InputEventType::Wheel, 0, 0, "", notches}; }

    // Members are destroyed in reverse order, so the Game goes before the services it points to,
    // and the log after the two recorders that refer to it. Construction relies on the same order:
    // `drawn` must exist before `drawing` and `scene`.
    std::unique_ptr<TestServices> fakes;
    std::unique_ptr<PlayPhysics> physics;
    std::unique_ptr<MemoryLevelStore> levels;
    std::unique_ptr<DrawLog> drawn;
    std::unique_ptr<DrawingSprites> drawing;
    std::unique_ptr<RecordingScene> scene;
    std::unique_ptr<EventInput> input;
    std::unique_ptr<Game> game;
};

// True when the view and the camera animation hold no NaN or infinity and the scale is positive.
// Both checks count: an infinite scale would pass the last test, and a scale of 0 is finite.
inline bool finiteView(const Game& game) {
    const ViewTransform& v = game.play.view;
    for (double n : {v.worldScale, v.screen.x, v.screen.y, v.screen.left, v.screen.top, v.screen.right,
                     v.screen.bottom, game.play.cameraAnimationSlider, game.play.animationWorldScale,
                     game.play.animationScreen.x, game.play.animationScreen.y}) {
        if (!std::isfinite(n)) {
            return false;
        }
    }
    return v.worldScale > 0;
}

} // namespace nf::testing
