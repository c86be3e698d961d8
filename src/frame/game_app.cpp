// GameApp: forwards the platform's calls to the game's entry points.
#include "frame/game_app.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/pause.h"
#include "frame/startup.h"
#include "menu/menu_mode.h"
#include "play/command_line_level.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "progress/progress.h"

namespace nf {

GameApp::GameApp(const Services& services, GameData data, DataValue settings, DataValue highscores)
    : game_(std::make_unique<Game>(services, std::move(data), std::move(settings), std::move(highscores))) {
    services.physics->setListener(this);
    services.physics->setWorldState(&game_->play.objects);
    // Birds name their damage-factor set; the world looks the sets up in the catalogue.
    services.physics->setDamageFactorSets(game_->data.blockTable["damageFactors"]);
    services.gameService->setListener(this);
    services.adverts->setListener(this);
}

GameApp::~GameApp() {
    game_->services.physics->setListener(nullptr);
    game_->services.physics->setWorldState(nullptr);
    game_->services.gameService->setListener(nullptr);
    game_->services.adverts->setListener(nullptr);
}

void GameApp::createStartUpAssets() { nf::createStartUpAssets(*game_); }

void GameApp::update(double frameTime, double realFrameTime) {
    game_->services.gameService->poll();
    game_->services.adverts->poll();
    nf::update(*game_, frameTime, realFrameTime);
    if (!pendingLevel_.empty() && game_->frame.currentGameMode == updateMenu) {
        startLevelFromCommandLine(*game_, pendingLevel_);
        pendingLevel_.clear();
    }
}

void GameApp::gamePaused() { nf::gamePaused(*game_); }

void GameApp::gameResumed() { nf::gameResumed(*game_); }

DataValue GameApp::debugDump() {
    const Game& g = *game_;
    DataValue dump = DataValue::table();
    DataValue& frame = dump["frame"];
    frame.set("currentGameMode", gameModeName(g.frame.currentGameMode));
    frame.set("time", g.frame.time.value_or(0));
    frame.set("currentMenuPage", g.frame.currentMenuPage ? g.frame.currentMenuPage->name : "");
    frame.set("popupPage", g.frame.popupPage ? g.frame.popupPage->name : "");
    frame.set("showFps", g.frame.showFps);
    frame.set("showBG", g.frame.showBG);
    frame.set("playOn", g.services.host->playOn());
    frame.set("physicsRunning", g.services.physics->isRunning());
    dump.set("settings", g.settings);
    dump.set("highscores", g.highscores);
    DataValue& world = dump["world"];
    world = DataValue::table();
    for (const auto& [name, object] : g.play.objects.world) {
        DataValue& entry = world[name];
        entry.set("name", object.name);
        entry.set("definition", object.definition);
        entry.set("x", object.x);
        entry.set("y", object.y);
        entry.set("angle", object.angle);
        entry.set("strength", object.strength);
    }
    return dump;
}

// Contacts and removals are answered by level play.
void GameApp::birdCollision(const std::string& a, const std::string& b, double force, double damage) {
    nf::birdCollision(*game_, a, b, force, damage);
}
void GameApp::blockCollision(const std::string& a, const std::string& b, double force, bool damaged) {
    nf::blockCollision(*game_, a, b, force, damaged);
}
void GameApp::removeBlocks() { nf::removeBlocks(*game_); }

void GameApp::enableGameCenter() { nf::enableGameCenter(*game_); }
void GameApp::disableGameCenter() { nf::disableGameCenter(*game_); }
void GameApp::showAchievementPopUp() { nf::showAchievementPopUp(*game_); }
void GameApp::hideLoadingInitGameCenter() {}
void GameApp::hideLoadingLeaderboards() {}
void GameApp::hideLoadingAchievements() {}

void GameApp::requestAdSuccesful() {}
void GameApp::requestAdFailed() {}
void GameApp::startAdTimer() {}
void GameApp::fullScreenAdDismissed() { game_->frame.prepareMenusAfterAd = true; }

} // namespace nf
