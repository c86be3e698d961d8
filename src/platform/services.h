// The service table the game is handed: one pointer per platform service, wired by apps/.
#pragma once

#include "platform/advert_service.h"
#include "platform/analytics_service.h"
#include "platform/audio_mixer.h"
#include "platform/data_loader.h"
#include "platform/device_host.h"
#include "platform/font_renderer.h"
#include "platform/game_service.h"
#include "platform/input_state.h"
#include "platform/level_store.h"
#include "platform/particle_system.h"
#include "platform/physics_world.h"
#include "platform/save_store.h"
#include "platform/scene_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/text_store.h"

namespace nf {

// Gives game code one place to reach the platform: callers take a pointer from game.services and
// call straight through it. The bird specialties use physics, scene, sprites and audio this way,
// so those must be set before play starts. The struct only borrows: it has no destructor and frees
// nothing, so the services must outlive its use.
struct Services {
    SpriteRenderer* sprites = nullptr;
    TextStore* texts = nullptr;
    FontRenderer* fonts = nullptr;
    AudioMixer* audio = nullptr;
    PhysicsWorld* physics = nullptr;
    SceneRenderer* scene = nullptr;
    ParticleSystem* particles = nullptr;
    LevelStore* levels = nullptr;
    SaveStore* saves = nullptr;
    GameService* gameService = nullptr;
    AdvertService* adverts = nullptr;
    AnalyticsService* analytics = nullptr;
    DeviceHost* host = nullptr;
    InputState* input = nullptr;
};

} // namespace nf
