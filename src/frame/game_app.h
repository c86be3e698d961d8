// GameApp: the game as the platform sees it. It owns the Game aggregate and turns the host's,
// the physics world's and the services' calls into the game's own entry points.
#pragma once

#include "platform/data_loader.h"
#include "platform/services.h"

#include <memory>
#include <string>

namespace nf {

struct Game;

class GameApp : public HostClient, public PhysicsListener, public GameServiceListener, public AdvertListener {
public:
    // The saved records and the catalogues are read before the game logic starts.
    GameApp(const Services& services, GameData data, DataValue settings, DataValue highscores);
    ~GameApp() override;

    Game& game() { return *game_; }
    // A level to start as soon as the start-up hands over to the menus (the --level option).
    void startLevelAfterStartUp(std::string levelPath) { pendingLevel_ = std::move(levelPath); }

    void createStartUpAssets() override;
    void update(double frameTime, double realFrameTime) override;
    void gamePaused() override;
    void gameResumed() override;
    DataValue debugDump() override;
    std::string screenState() override;

    void birdCollision(const std::string& a, const std::string& b, double force, double damage) override;
    void blockCollision(const std::string& a, const std::string& b, double force, bool damaged) override;
    void removeBlocks() override;

    void enableGameCenter() override;
    void disableGameCenter() override;
    void showAchievementPopUp() override;
    void hideLoadingInitGameCenter() override;
    void hideLoadingLeaderboards() override;
    void hideLoadingAchievements() override;

    void requestAdSuccesful() override;
    void requestAdFailed() override;
    void startAdTimer() override;
    void fullScreenAdDismissed() override;

private:
    std::unique_ptr<Game> game_;
    std::string pendingLevel_;
};

} // namespace nf
