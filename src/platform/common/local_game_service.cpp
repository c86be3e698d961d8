// The local game service (see local_game_service.h).
#include "platform/common/local_game_service.h"

#include "base/data_file.h"
#include "platform/common/atomic_file.h"
#include "platform/common/service_overlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <utility>

namespace nf {

namespace {

// Keeps two tables side by side: kept_ is the lasting record, mirrored to disk, and status_ is the
// live one the game reads. Requests change kept_ at once where there is something to keep, then
// queue a closure in due_; poll() runs those closures, and they update status_ before they call
// the listener. Turning available builds the status tables from kept_ and the known boards, and
// turning unavailable drops them while kept_ stays. The views are separate from availability:
// describe() supplies their rows, openView() and closeView() switch them, takeInput() filters
// events and drawView() paints from kept_.
constexpr const char* kFileName = "gameservice.tbl";
constexpr const char* kRecordName = "gameservice";
// What the notice says under an achievement's title.
constexpr const char* kAchievedText = "Unlocked by the local player";

// Gives the shortest text that reads back as the same double, whatever the locale: 1500.0 becomes
// "1500". to_chars writes no terminating zero, so the string is built from the range it returns.
std::string formatScore(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The file syntax cannot carry quotes, backslashes or line breaks inside a string.
std::string storable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '"' || c == '\\') {
            // Each character is replaced by exactly one other, so the text keeps its length.
            c = '\'';
        } else if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

// Numeric ids in number order, others after them by name.
bool idBefore(const std::string& a, const std::string& b) {
    // An empty id does not count as a number, so it sorts with the named ones.
    const bool na = !a.empty() && a.find_first_not_of("0123456789") == std::string::npos;
    const bool nb = !b.empty() && b.find_first_not_of("0123456789") == std::string::npos;
    if (na != nb) {
        return na;
    }
    // Ids are compared by length and never converted, so long ones cannot overflow: "9" comes
    // before "10" because it is shorter. This relies on ids without leading zeros.
    if (na && a.size() != b.size()) {
        return a.size() < b.size();
    }
    // Digit strings of equal length sort the same as text and as numbers, so "12" comes before
    // "15" here.
    return a < b;
}

// "totalScoreHalloweenWorld1" reads "Total Score Halloween World 1".
std::string readableKey(std::string_view key) {
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        const bool prevDigit = i > 0 && key[i - 1] >= '0' && key[i - 1] <= '9';
        // Only the first digit of a run gets a space, so "world12" becomes "World 12" and not
        // "World 1 2".
        if (i > 0 && (upper || (digit && !prevDigit))) {
            out += ' ';
        }
        out += i == 0 && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

// Turns a name-to-id map around into (id, title) pairs. A value that is no table gives an empty
// list, and entries whose id is not a string are left out.
std::vector<std::pair<std::string, std::string>> idList(const DataValue& map, bool readable) {
    std::vector<std::pair<std::string, std::string>> list;
    if (const DataTable* table = map.asTable()) {
        for (const auto& [name, id] : table->named()) {
            if (const std::string* text = id.string()) {
                list.emplace_back(*text, readable ? readableKey(name) : name);
            }
        }
    }
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return idBefore(a.first, b.first); });
    return list;
}

} // namespace

LocalGameService::LocalGameService(std::string userDir, Log log)
    : LocalGameService(std::move(userDir), std::move(log), Options{}) {}

LocalGameService::LocalGameService(std::string userDir, Log log, Options options)
    : userDir_(std::move(userDir)), log_(std::move(log)), options_(std::move(options)) {
    status_.set("available", false);
    status_.set("signingIn", false);
    load();
    if (options_.available) {
        // Queued rather than called, because no listener can be set during construction. The
        // queued closures hold this object's address, so it must stay in place while any are
        // waiting.
        due_.push_back([this] { becomeAvailable(true); });
    }
}

std::string LocalGameService::filePath() const {
    return userDir_ + "/" + kFileName;
}

void LocalGameService::log(const std::string& line) const {
    if (log_) {
        log_("game service: " + line);
    }
}

void LocalGameService::load() {
    // Both parts are tables from here on, and load() replaces one only with another table.
    // becomeAvailable() and fillLists() rely on this when they use asTable() without a null check.
    kept_ = DataValue::table();
    kept_.set("achievements", DataValue::table());
    kept_.set("leaderboards", DataValue::table());
    const std::string path = filePath();
    for (const std::string& stale : removeStaleTempFiles(path)) {
        log(stale + " was left by an interrupted write; removed");
    }
    FileText file = readWholeFile(path);
    // No file is the normal first run: kept_ stays empty and nothing is logged.
    if (file.status == FileReadStatus::Missing) {
        return;
    }
    std::string problem = file.error;
    if (file.status == FileReadStatus::Read) {
        Result<DataValue> top = readDataFile(file.text, path);
        const DataValue* record = top ? top.value->asTable()->find(kRecordName) : nullptr;
        if (record && record->isTable()) {
            for (const char* part : {"achievements", "leaderboards"}) {
                // Each part is judged alone, so a record with usable achievements but no
                // leaderboards table still keeps its achievements.
                if ((*record)[part].isTable()) {
                    kept_.set(part, (*record)[part]);
                }
            }
            return;
        }
        // Replaces the read error, which is empty of use here, with the parser's message or with
        // the note that the record is absent.
        problem = top ? path + ": holds no table named " + kRecordName : top.error;
    }
    // Kept under a name of its own, so the next write does not lose what it held.
    Result<std::string> aside = linkAside(path, static_cast<std::int64_t>(std::time(nullptr)));
    log(problem + (aside ? "; kept aside as " + *aside.value : "; starting empty"));
}

void LocalGameService::write() {
    // Wraps kept_ under the same record name that load() looks up.
    DataValue top = DataValue::table();
    top.set(kRecordName, kept_);
    Result<std::string> text = writeDataFile(top, saveFileOptions());
    if (!text) {
        // The file on disk is left as it was, and kept_ still holds the change, so the next
        // successful write includes it.
        log(std::string(kFileName) + ": " + text.error + "; not written");
        return;
    }
    // The folder and file modes give access to the owner alone.
    Result<void> folder = makeFolders(userDir_, 0700);
    AtomicWriteOptions options;
    options.mode = 0600;
    // A failed folder step is passed on as the result, so one check below reports either error and
    // no write is tried without a folder.
    Result<void> written = folder ? writeFileAtomically(filePath(), *text.value, options) : folder;
    if (!written) {
        log(std::string(kFileName) + ": " + written.error + "; not written");
    }
}

// Becoming available loads the achievement list one poll later, as a service fetching it would.
void LocalGameService::becomeAvailable(bool available) {
    // A repeated answer stops here, so signing in twice neither resets the lists nor tells the
    // listener again.
    if (available == available_) {
        return;
    }
    available_ = available;
    status_.set("available", available);
    if (!available) {
        // The game's tables go, but kept_ is untouched and fills them again when the service
        // returns.
        status_.erase("achievements");
        status_.erase("leaderboards");
        if (listener_) {
            listener_->disableGameCenter();
        }
        return;
    }
    DataValue list = DataValue::table();
    // This flag sits in the same table as the achievement records, beside their ids, until
    // fillLists() clears it.
    list.set("loading", true);
    status_.set("achievements", std::move(list));
    DataValue boards = DataValue::table();
    // The boards are the union of the configured ids and those with kept scores; an id in both
    // simply gets the same mark twice.
    for (const std::string& id : options_.boards) {
        boards[id].set("posted", true);
    }
    for (const auto& [id, value] : kept_["leaderboards"].asTable()->named()) {
        boards[id].set("posted", true);
    }
    status_.set("leaderboards", std::move(boards));
    // This runs inside poll(), which has already taken its batch out of due_, so the entry waits
    // for the next poll.
    due_.push_back([this] { fillLists(); });
    if (listener_) {
        listener_->enableGameCenter();
    }
}

void LocalGameService::fillLists() {
    // The service may have gone away since this was queued, for example when both changes ran in
    // one poll. Filling now would bring back the table that becomeAvailable(false) erased.
    if (!available_) {
        return;
    }
    DataValue& list = status_["achievements"];
    for (const auto& [id, name] : kept_["achievements"].asTable()->named()) {
        DataValue& record = list[id];
        record.set("title", name);
        record.set("achievedText", kAchievedText);
    }
    list.set("loading", false);
}

void LocalGameService::unlockAchievement(std::string_view id, std::string_view name) {
    log("achievement " + std::string(id) + " (" + std::string(name) + ")");
    const std::string key(id);
    // kept_ includes what earlier runs stored, so an achievement unlocked once causes no further
    // write or pop-up in later sessions either.
    if (kept_["achievements"].has(key)) {
        return;
    }
    // Stored before availability is looked at: an unlock made while signed out is kept, and
    // fillLists() shows it after a later sign-in, without a pop-up.
    kept_["achievements"].set(key, storable(name));
    write();
    // The closure owns copies, since the caller's views may be gone by the next poll. The title
    // here is the name as given; a list filled later from kept_ shows the storable form.
    const std::string title(name);
    due_.push_back([this, key, title] {
        if (!available_) {
            return;
        }
        DataValue& list = status_["achievements"];
        DataValue& record = list[key];
        record.set("title", title);
        record.set("achievedText", kAchievedText);
        // Names the record the pop-up is about, so it must be set before the listener is called.
        status_["achievements"].set("show", key);
        if (listener_) {
            listener_->showAchievementPopUp();
        }
    });
}

void LocalGameService::postScore(std::string_view boardId, double score, bool) {
    log("score " + formatScore(score) + " on " + std::string(boardId));
    // NaN and infinities are logged but neither kept nor marked as posted.
    if (!std::isfinite(score)) {
        return;
    }
    const std::string key(boardId);
    // Queued before the early return below, so a score that changes nothing is still answered as
    // posted.
    due_.push_back([this, key] {
        if (available_) {
            status_["leaderboards"][key].set("posted", true);
        }
    });
    DataValue& board = kept_["leaderboards"][key];
    // Reading through a const reference keeps a lookup of a missing "best" or "last" from adding
    // it to the board.
    const std::optional<double> best = std::as_const(board)["best"].number();
    const std::optional<double> last = std::as_const(board)["last"].number();
    // The write is skipped only if neither number would change. With best 500 and last 300,
    // posting 300 again stops here, while posting 400 leaves best at 500 but stores last as 400.
    if (best && *best >= score && last == score) {
        return;
    }
    board.set("best", best ? std::max(*best, score) : score);
    board.set("last", score);
    write();
}

void LocalGameService::startSignIn() {
    // Set at once, not at the poll, so the game can show that a sign-in is under way.
    status_.set("signingIn", true);
    due_.push_back([this] {
        status_.set("signingIn", false);
        if (options_.signInSucceeds) {
            becomeAvailable(true);
        }
        // Told on success and on failure alike, after status_ is settled; on a first success
        // enableGameCenter comes before it.
        if (listener_) {
            listener_->hideLoadingInitGameCenter();
        }
    });
}

void LocalGameService::showLeaderboards() {
    due_.push_back([this] { openView(View::Leaderboards); });
}

void LocalGameService::showAchievements() {
    due_.push_back([this] { openView(View::Achievements); });
}

void LocalGameService::describe(const DataValue& achievements, const DataValue& leaderboards) {
    achievementList_ = idList(achievements, false);
    boardList_ = idList(leaderboards, true);
    for (const auto& [id, name] : boardList_) {
        // becomeAvailable() reads options_.boards, so ids added here get status records at the
        // next change to available, not at once. The check keeps repeated calls from adding an id
        // twice.
        if (std::find(options_.boards.begin(), options_.boards.end(), id) == options_.boards.end()) {
            options_.boards.push_back(id);
        }
    }
}

void LocalGameService::openView(View view) {
    // Switching views closes the old one first, so its hide call still reaches the game. Asking
    // for the view already open changes nothing.
    if (view_ != View::None && view_ != view) {
        closeView();
    }
    view_ = view;
}

// The game hears the view has closed at the next poll, as from an online service's screen.
void LocalGameService::closeView() {
    // The closure needs to know which view closed, and view_ is cleared at once so that drawing
    // and input stop using it immediately.
    const View closed = view_;
    view_ = View::None;
    due_.push_back([this, closed] {
        if (!listener_) {
            return;
        }
        if (closed == View::Achievements) {
            listener_->hideLoadingAchievements();
        } else if (closed == View::Leaderboards) {
            listener_->hideLoadingLeaderboards();
        }
    });
}

bool LocalGameService::takeInput(const InputEvent& event) {
    using Type = InputEventType;
    // Must come before the check for an open view: the press that closed it has already set view_
    // to None, and the game would otherwise get a release without its press.
    if (event.type == Type::Up && takeRelease_) {
        takeRelease_ = false;
        return true;
    }
    if (event.type == Type::KeyUp && !takeKeyUp_.empty() && event.key == takeKeyUp_) {
        takeKeyUp_.clear();
        return true;
    }
    if (view_ == View::None) {
        if (event.type == Type::Down) {
            // Tracked while no view is open, so a press that began in the game is still known when
            // a view opens during it.
            gameHoldsButton_ = true;
        } else if (event.type == Type::Up) {
            gameHoldsButton_ = false;
        }
        return false;
    }
    switch (event.type) {
    case Type::Down:
        closeView();
        takeRelease_ = true;
        return true;
    case Type::Key:
        if (event.key == "ESCAPE") {
            closeView();
            takeKeyUp_ = event.key;
        }
        // Other keys are swallowed without closing the view.
        return true;
    case Type::Up:
        gameHoldsButton_ = false;
        // A release that belonged to the view was caught above, so this one ends a press the game
        // saw; withholding it would leave the game's button held down.
        return false;
    case Type::Move:
        // A drag begun in the game keeps receiving its moves, while plain pointer movement stays
        // with the view.
        return !gameHoldsButton_;
    case Type::Wheel:
        return true;
    default:
        // Key releases pass through, so a key held when the view opened does not stay pressed for
        // the game.
        return false;
    }
}

void LocalGameService::drawView(SpriteRenderer& sprites, FontRenderer& fonts, double width,
                                double height) const {
    if (view_ == View::None) {
        return;
    }
    ServiceOverlay overlay;
    overlay.footer = "Click or press Escape to close";
    if (view_ == View::Achievements) {
        const DataValue& kept = kept_["achievements"];
        // A copy, because unlisted unlocks are appended for this drawing only.
        std::vector<std::pair<std::string, std::string>> rows = achievementList_;
        // Unlocks the list does not name still show.
        if (const DataTable* table = kept.asTable()) {
            for (const auto& entry : table->named()) {
                const std::string& id = entry.first;
                if (std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first == id; })) {
                    rows.emplace_back(id, entry.second.stringOr(id));
                }
            }
        }
        int unlocked = 0;
        for (const auto& [id, title] : rows) {
            const bool done = kept.has(id);
            // Counted over the merged rows: three listed achievements with one unlocked, plus one
            // unlisted unlock, read "2 of 4".
            unlocked += done ? 1 : 0;
            overlay.rows.push_back({title, done ? "Unlocked" : "Locked", done});
        }
        overlay.heading =
            "Local player: achievements " + std::to_string(unlocked) + " of " + std::to_string(rows.size());
    } else {
        overlay.heading = "Local player: best scores";
        for (const auto& [id, name] : boardList_) {
            // Only the display is rounded down, 1234.7 showing as 1234; the kept score stays
            // exact.
            const std::optional<double> best = kept_["leaderboards"][id]["best"].number();
            overlay.rows.push_back(
                {name, best ? formatScore(std::floor(*best)) : "no score yet", best.has_value()});
        }
    }
    drawServiceOverlay(sprites, fonts, overlay, width, height);
}

void LocalGameService::setAvailable(bool available) {
    due_.push_back([this, available] { becomeAvailable(available); });
}

void LocalGameService::poll() {
    // Answers asked for while these run are due at the next poll, not this one.
    std::vector<Answer> answers = std::move(due_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
    // answers, run in the order they were queued, add new ones.
    due_.clear();
    for (Answer& answer : answers) {
        answer();
    }
}

} // namespace nf
