// A game service that lives on this machine: it behaves like an online one (every answer comes at
// a later poll, never inside the call that asked) and keeps the unlocked achievements and posted
// scores in "gameservice.tbl" in the user folder, so players and tests can read them. Repeated
// unlocks and posts are harmless. The program signs it in as the local player; signed out, it only
// logs and keeps. Its achievement and leaderboard views are a screen of its own over the game,
// which takes the input while it is open and closes with a click or Escape.
#pragma once

#include "platform/common/event_input.h"
#include "platform/font_renderer.h"
#include "platform/game_service.h"
#include "platform/sprite_renderer.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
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
    // What the service offers, as its console would list it: the game's id maps, achievement name
    // to id and leaderboard key to id. Its views list these, in the order of their ids.
    void describe(const DataValue& achievements, const DataValue& leaderboards);

    // The view on screen, if any.
    enum class View { None, Achievements, Leaderboards };
    View view() const { return view_; }
    // An input event while the view is open: true when the view took it from the game. A press or
    // Escape closes the view; the release that belongs to it is taken too.
    bool takeInput(const InputEvent& event);
    // Over the game's frame, on a screen of width by height logical pixels.
    void drawView(SpriteRenderer& sprites, FontRenderer& fonts, double width, double height) const;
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
    void openView(View view);
    void closeView();

    std::string userDir_;
    Log log_;
    Options options_;
    GameServiceListener* listener_ = nullptr;
    bool available_ = false;
    DataValue status_ = DataValue::table();
    DataValue kept_ = DataValue::table();
    std::vector<Answer> due_;
    // Id and title, in the order of the ids.
    std::vector<std::pair<std::string, std::string>> achievementList_;
    std::vector<std::pair<std::string, std::string>> boardList_;
    View view_ = View::None;
    // The release of a press, or of a key, that closed the view.
    bool takeRelease_ = false;
    std::string takeKeyUp_;
    // A press the game saw: its release goes to the game even with a view open.
    bool gameHoldsButton_ = false;
};

} // namespace nf
