// A game service that lives on this machine: it behaves like an online one (every answer comes at
// a later poll, never inside the call that asked) and keeps the unlocked achievements and posted
// scores in "gameservice.tbl" in the user folder, so players and tests can read them. Repeated
// unlocks and posts are harmless. Unavailable by default, as on the desktop, where it only logs
// and keeps; available on request for tests.
#pragma once

#include "platform/game_service.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class LocalGameService : public GameService {
public:
    using Log = std::function<void(std::string_view)>;

    struct Options {
        // Available from the start: the game hears enableGameCenter at the first poll.
        bool available = false;
        // A sign-in makes an unavailable service available; on the desktop it fails.
        bool signInSucceeds = false;
        // Leaderboard ids whose records exist while available, besides those posted before.
        std::vector<std::string> boards;
    };

    LocalGameService(std::string userDir, Log log);
    LocalGameService(std::string userDir, Log log, Options options);

    void setListener(GameServiceListener* listener) override { listener_ = listener; }
    bool available() const override { return available_; }
    DataValue& status() override { return status_; }
    void unlockAchievement(std::string_view id, std::string_view name) override;
    void postScore(std::string_view boardId, double score, bool flag) override;
    void startSignIn() override;
    void showLeaderboards() override;
    void showAchievements() override;
    void poll() override;

    // Availability changes as an online service's would: it takes effect, and is told, at the next poll.
    void setAvailable(bool available);
    // What the file keeps: `achievements` (id to name) and `leaderboards` (id to best and last score).
    const DataValue& kept() const { return kept_; }
    std::string filePath() const;

private:
    using Answer = std::function<void()>;

    void load();
    void write();
    void becomeAvailable(bool available);
    void fillLists();
    void log(const std::string& line) const;

    std::string userDir_;
    Log log_;
    Options options_;
    GameServiceListener* listener_ = nullptr;
    bool available_ = false;
    DataValue status_ = DataValue::table();
    DataValue kept_ = DataValue::table();
    std::vector<Answer> due_;
};

} // namespace nf
