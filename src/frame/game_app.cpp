// GameApp: forwards the platform's calls to the game's entry points.
#include "frame/game_app.h"

#include "frame/adverts.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/pause.h"
#include "frame/startup.h"
#include "menu/about_panel.h"
#include "menu/level_launch.h"
#include "play/command_line_level.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "progress/progress.h"

namespace nf {

namespace {

// The editor's session, switches and selection, and the level it edits with its joints.
DataValue editorDump(const Game& g) {
    // Takes the game as const, so a dump cannot change the session it describes.
    const EditorState& e = g.editor;
    DataValue dump = DataValue::table();
    // Indexed by the numeric value of the session, so the order of these names must follow the
    // enumerators. A new session needs a name here, or the index runs past the array.
    const char* sessions[] = {"none", "editing", "playTest"};
    dump.set("session", sessions[static_cast<int>(e.session)]);
    dump.set("levelSaved", e.levelSaved);
    dump.set("physicsEnabled", e.physicsEnabled);
    dump.set("message", e.message);
    dump.set("objectToAdd", e.objectToAdd.value_or(""));
    // -1 means that nothing has been copied, as distinct from 0 for a copy that holds no objects.
    dump.set("copied", e.copiedObjects ? static_cast<double>(e.copiedObjects->size()) : -1.0);
    DataValue selection = DataValue::table();
    for (const std::string& name : e.selectedObjects) {
        selection.push(name);
    }
    dump.set("selectedObjects", std::move(selection));
    // Only the names of the joints are listed, in the order of the map.
    DataValue joints = DataValue::table();
    for (const auto& [name, joint] : g.play.objects.joints) {
        joints.push(name);
    }
    dump.set("joints", std::move(joints));
    dump.set("levelName", g.menu.levelName);
    dump.set("levelFolder", g.menu.levelFolder);
    dump.set("currentThemeNumber", g.menu.currentThemeNumber);
    dump.set("startedFromEditor", g.play.run.startedFromEditor);
    dump.set("theme", g.play.objects.theme);
    return dump;
}

} // namespace

// The game is built first because its constructor aborts on a null service; the body can then use
// the pointers without a check. It also hands out the address of the game's object state, which
// stays fixed because the game lives on the heap.
GameApp::GameApp(const Services& services, GameData data, DataValue settings, DataValue highscores)
    : game_(std::make_unique<Game>(services, std::move(data), std::move(settings), std::move(highscores))) {
    services.physics->setListener(this);
    services.physics->setWorldState(&game_->play.objects);
    // Birds name their damage-factor set; the world looks the sets up in the catalogue.
    services.physics->setDamageFactorSets(game_->data.blockTable["damageFactors"]);
    services.gameService->setListener(this);
    services.adverts->setListener(this);
}

// The body of a destructor runs before the members are destroyed, so the services drop their
// pointers to this object and to the world state while both still exist.
GameApp::~GameApp() {
    game_->services.physics->setListener(nullptr);
    game_->services.physics->setWorldState(nullptr);
    game_->services.gameService->setListener(nullptr);
    game_->services.adverts->setListener(nullptr);
}

void GameApp::createStartUpAssets() {
    // The qualifier is needed: inside the class the bare name finds the member, not the free
    // function. The same goes for the other forwarding calls below.
    nf::createStartUpAssets(*game_);
}

// The services are polled first, so listener calls made during a poll reach the game before this
// frame's update. Changes they make to the game are seen in the same frame.
void GameApp::update(double frameTime, double realFrameTime) {
    game_->services.gameService->poll();
    game_->services.adverts->poll();
    nf::update(*game_, frameTime, realFrameTime);
    // A level waiting in pendingLevel_ is held until a frame ends in the menu mode, which lets the
    // start-up modes finish. The check follows the update, so it sees a mode the update has just
    // set.
    if (!pendingLevel_.empty() && game_->frame.currentGameMode == updateMenu) {
        if (!startLevelFromCommandLine(*game_, pendingLevel_).loaded()) {
            showLevelNotLoaded(*game_);
        }
        // Cleared after a failure as well, so a level that cannot load is reported once and not
        // tried again every frame.
        pendingLevel_.clear();
    }
}

void GameApp::gamePaused() {
    nf::gamePaused(*game_);
}

void GameApp::gameResumed() {
    nf::gameResumed(*game_);
}

DataValue GameApp::debugDump() {
    const Game& g = *game_;
    DataValue dump = DataValue::table();
    DataValue& frame = dump["frame"];
    frame.set("currentGameMode", gameModeName(g.frame.currentGameMode));
    // Reads 0 both before the first frame and during it, as the clock starts at 0.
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
    // Assigned outright so that a level without objects still dumps as a table.
    world = DataValue::table();
    for (const auto& [name, object] : g.play.objects.world) {
        // Keyed by the name in the world map, while the name the object itself holds is written
        // inside the entry.
        DataValue& entry = world[name];
        entry.set("name", object.name);
        entry.set("definition", object.definition);
        entry.set("x", object.x);
        entry.set("y", object.y);
        entry.set("angle", object.angle);
        entry.set("strength", object.strength);
        entry.set("xVel", object.xVel);
        entry.set("yVel", object.yVel);
        entry.set("mass", object.mass);
        entry.set("sprite", object.sprite);
    }
    // The level score and where it came from.
    DataValue& play = dump["play"];
    play.set("score", g.play.scoring.score);
    DataValue& scoreTable = play["scoreTable"];
    // As with the world, an empty score table still appears as a table.
    scoreTable = DataValue::table();
    for (const auto& [source, points] : g.play.scoring.scoreTable) {
        scoreTable.set(source, points);
    }
    play.set("floatingScores", static_cast<double>(g.play.scoring.floatingScores.size()));
    play.set("particles", g.services.particles->count());
    // The slingshot, the bird queue and the camera.
    const PlayState& p = g.play;
    play.set("levelStartTimer", p.run.levelStartTimer);
    // Indexes start at 0, so -1 marks that there is no current bird.
    play.set("currentBirdIndex", p.queue.currentBirdIndex.value_or(-1));
    play.set("currentBirdName", p.queue.currentBirdName.value_or(""));
    play.set("birdReady", p.queue.birdReady);
    play.set("flyingBird", p.shot.flyingBird.value_or(""));
    play.set("birdsShot", p.queue.birdsShot);
    play.set("rubberBandLength", p.band.rubberBandLength);
    play.set("cameraTargetObject", p.camera.cameraTargetObject.value_or(""));
    // Counts the points of the first trajectory only.
    play.set("trailPoints", static_cast<double>(p.trails.birdTrajectory[0].size()));
    DataValue& view = play["view"];
    view.set("x", p.view.screen.x);
    view.set("y", p.view.screen.y);
    view.set("left", p.view.screen.left);
    view.set("top", p.view.screen.top);
    view.set("worldScale", p.view.worldScale);
    DataValue& seat = play["seat"];
    seat.set("x", p.band.levelStartPosition.x);
    seat.set("y", p.band.levelStartPosition.y);
    // Where the seat shows on screen, for scripts that pull the band.
    const Vec2 seatOnScreen =
        physicsToScreenTransform(p.view, p.band.levelStartPosition.x, p.band.levelStartPosition.y);
    // The same seat as x and y above, passed through the current view, so these two change when
    // the camera moves or zooms while x and y do not.
    seat.set("screenX", seatOnScreen.x);
    seat.set("screenY", seatOnScreen.y);
    DataValue& queue = play["birds"];
    queue = DataValue::table();
    for (const std::string& name : p.cast.birds) {
        // The list of birds holds names only, so each is looked up in the world. A bird no longer
        // there, or one without a start number, is left out, and the table can be shorter than the
        // list.
        auto it = p.objects.world.find(name);
        if (it != p.objects.world.end() && it->second.startNumber) {
            queue.set(name, *it->second.startNumber);
        }
    }
    // The level end and the level it ends.
    DataValue& end = play["levelEnd"];
    end.set("levelName", g.menu.levelName);
    end.set("levelCompleted", p.levelEnd.levelCompleted);
    end.set("levelCompleteTimer", p.levelEnd.levelCompleteTimer);
    end.set("levelFailedTimer", p.levelEnd.levelFailedTimer);
    end.set("birdsLeftCounter", p.countdown.birdsLeftCounter);
    end.set("levelEndMenuPage", p.countdown.levelEndMenuPage);
    // The number of level goals still listed, not a count over the world's objects.
    end.set("pigsLeft", static_cast<double>(p.cast.levelGoals.size()));
    dump.set("editor", editorDump(g));
    return dump;
}

// Gives four words in a fixed order: mode, menu page, popup page and first tutorial picture. In
// the menu mode with nothing else open the result is "updateMenu - - -".
std::string GameApp::screenState() {
    const Game& g = *game_;
    // The dash keeps an empty name from dropping a word, so a reader can split the line at spaces.
    // The result is a copy, because the view may point into a temporary string.
    auto word = [](std::string_view name) { return name.empty() ? std::string("-") : std::string(name); };
    const std::vector<std::string>& pictures = g.play.tutorials.birdTutorialPopups;
    // The mode's name is "unnamed" for a mode missing from the name table and a dash only when no
    // mode is set.
    return word(gameModeName(g.frame.currentGameMode)) + " " +
           word(g.frame.currentMenuPage ? g.frame.currentMenuPage->name : "") + " " +
           word(g.frame.popupPage ? g.frame.popupPage->name : "") + " " +
           word(pictures.empty() ? "" : pictures.front());
}

// Contacts and removals are answered by level play.
void GameApp::birdCollision(const std::string& a, const std::string& b, double force, double damage) {
    // Both names are passed on in the order received, with force and damage as separate values.
    nf::birdCollision(*game_, a, b, force, damage);
}
// Unlike a bird's contact, this one carries only whether damage was done, not how much.
void GameApp::blockCollision(const std::string& a, const std::string& b, double force, bool damaged) {
    nf::blockCollision(*game_, a, b, force, damaged);
}
void GameApp::removeBlocks() {
    nf::removeBlocks(*game_);
}

void GameApp::enableGameCenter() {
    nf::enableGameCenter(*game_);
}
void GameApp::disableGameCenter() {
    nf::disableGameCenter(*game_);
}
void GameApp::showAchievementPopUp() {
    nf::showAchievementPopUp(*game_);
}
void GameApp::hideLoadingInitGameCenter() {
    nf::hideLoadingInitGameCenter(*game_);
}
void GameApp::hideLoadingLeaderboards() {
    nf::hideLoadingLeaderboards(*game_);
}
void GameApp::hideLoadingAchievements() {
    nf::hideLoadingAchievements(*game_);
}

void GameApp::requestAdSuccesful() {
    nf::requestAdSuccesful(*game_);
}
void GameApp::requestAdFailed() {
    nf::requestAdFailed(*game_);
}
void GameApp::startAdTimer() {
    nf::startAdTimer(*game_);
}
void GameApp::fullScreenAdDismissed() {
    nf::fullScreenAdDismissed(*game_);
}

} // namespace nf
