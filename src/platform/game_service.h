// Game service: achievements and leaderboards with sign-in; answers come on a later frame.
#pragma once

#include "base/data_value.h"

#include <string_view>

namespace nf {

class GameServiceListener {
public:
    virtual ~GameServiceListener() = default;
    virtual void enableGameCenter() = 0;
    virtual void disableGameCenter() = 0;
    virtual void showAchievementPopUp() = 0;
    virtual void hideLoadingInitGameCenter() = 0;
    virtual void hideLoadingLeaderboards() = 0;
    virtual void hideLoadingAchievements() = 0;
};

class GameService {
public:
    virtual ~GameService() = default;
    virtual void setListener(GameServiceListener* listener) = 0;
    virtual bool available() const = 0;
    // Sign-in mark, achievement list (loading mark, id to show, titles) and leaderboard marks:
    //   available = bool, signingIn = bool,
    //   achievements = { loading = bool, show = "<id>", ["<id>"] = { title = "..", achievedText = ".." } },
    //   leaderboards = { ["<board id>"] = { posted = bool } }
    // The achievement list and the leaderboard records exist only once the service has them.
    virtual DataValue& status() = 0;
    virtual void unlockAchievement(std::string_view id, std::string_view name) = 0;
    virtual void postScore(std::string_view boardId, double score, bool flag) = 0;
    virtual void startSignIn() = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    // Between frames: delivers answers that are due.
    virtual void poll() = 0;
};

} // namespace nf
