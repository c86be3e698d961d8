// Games for the level tests. PlayTestGame: the loader and the factory on the recording physics
// world, with level files from memory. LevelPlayGame: the running level (the level frame, the
// camera, the slingshot) on the recording physics world answering as a running level, the real
// event-driven input, and helpers to place birds and camera presets and to run frames.
#pragma once

#include "base/finite.h"
#include "frame/frame_loop.h"
#include "play/level_frame.h"
#include "support/input_events.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf::testing {

// A test may hand in another level store or sprite renderer.
struct PlayTestGame : TestGame {
    explicit PlayTestGame(GameData data = {}, LevelStore* levelStore = nullptr,
                          SpriteRenderer* sprites = nullptr)
        : TestGame(std::move(data), [=](Services& s, TestServices& f) {
              s.physics = &f.recordingPhysics;
              if (levelStore) {
                  s.levels = levelStore;
              }
              if (sprites) {
                  s.sprites = sprites;
              }
          }) {}

    FakeSprites& sprites() { return fakes->sprites; }

    RecordingPhysics* physics = &fakes->recordingPhysics;
    MemoryLevelStore* levels = &fakes->levels;
};

// Bodies are placed by the test or by the loader.
struct LevelPlayGame : TestGame, InputEvents {
    explicit LevelPlayGame(GameData data = {}, int screenWidth = 480, int screenHeight = 320)
        : TestGame(std::move(data), [=](Services& s, TestServices& f) {
              f.host.width = screenWidth;
              f.host.height = screenHeight;
              f.recordingPhysics.followsLevel = true;
              s.physics = &f.recordingPhysics;
              s.input = &f.events;
          }) {
        game->config.tapRadius = 15.0 * screenWidth / 480;
    }

    PlayState& play() { return game->play; }
    FakeSprites& sprites() { return fakes->sprites; }
    FakeAudio& audio() { return fakes->audio; }

    // A bird of the level: controllable, a circle, with its launch order.
    WorldObject& addBird(const std::string& name, double x, double y, int startNumber, double mass = 2,
                         double radius = 0.5) {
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
        game->play.cast.birds.insert(name);
        return bird;
    }

    // Camera tables from data-file text (the `birdCameraData` and `castleCameraData` records).
    void setCameras(std::string_view bird, std::string_view castle) {
        WorldState& level = game->play.objects;
        level.birdCameraData = bird.empty() ? DataValue() : parseTable(bird)["birdCameraData"];
        level.castleCameraData = castle.empty() ? DataValue() : parseTable(castle)["castleCameraData"];
    }

    // One host frame: forget last frame's changes, apply the events, run the play mode.
    void frame(const std::vector<InputEvent>& events = {}, double dt = 1.0 / 60) {
        applyInput(events);
        updateGame(*game, dt, 0);
    }
    // The same through the whole frame loop.
    void loopFrame(const std::vector<InputEvent>& events = {}, double dt = 1.0 / 60) {
        applyInput(events);
        update(*game, dt, dt);
    }

    RecordingPhysics* physics = &fakes->recordingPhysics;
    MemoryLevelStore* levels = &fakes->levels;
    DrawLog* drawn = &fakes->drawn;
    FakeScene* scene = &fakes->scene;
    EventInput* input = &fakes->events;

private:
    void applyInput(const std::vector<InputEvent>& events) {
        input->beginFrame();
        for (const InputEvent& event : events) {
            input->apply(event);
        }
    }
};

inline bool finiteView(const Game& game) {
    const ViewTransform& v = game.play.view;
    return allFinite({v.worldScale, v.screen.x, v.screen.y, v.screen.left, v.screen.top, v.screen.right,
                      v.screen.bottom, game.play.cameraRig.cameraAnimationSlider,
                      game.play.cameraRig.animationWorldScale, game.play.cameraRig.animationScreen.x,
                      game.play.cameraRig.animationScreen.y}) &&
           v.worldScale > 0;
}

} // namespace nf::testing
