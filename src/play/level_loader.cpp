// The level loader (see level_loader.h).
#include "play/level_loader.h"

#include "base/finite.h"
#include "base/number_format.h"
#include "base/quoted.h"
#include "frame/assets.h"
#include "frame/game.h"
#include "frame/random.h"
#include "menu/kit/dispatch.h"
#include "play/level_frame.h"
#include "play/object_catalogue.h"
#include "play/object_factory.h"
#include "play/sky_warden.h"
#include "progress/achievements.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

namespace nf {

namespace {

// The game's own scale; a file stored at another scale is scaled to it.
constexpr double kGamePhysicsToWorld = 20;
constexpr double kAbsentPhysicsToWorld = 100;
// The ground the loader builds: a static slab under the level, its top at y = 0.
constexpr double kGroundWidth = 2000;
constexpr double kGroundHeight = 10;
// Ten times the static materials' defence: nothing ever breaks the ground.
constexpr double kGroundDefence = 1000000;
// Objects of a higher defence (static and decoration bodies) can't be destroyed for points.
constexpr double kScoringDefenceLimit = 1000;

// Bird sprites whose first meeting earns an achievement.
constexpr std::pair<const char*, const char*> kBirdKindAchievements[] = {
    {"BIRD_BLUE", "Split it!"},
    {"BIRD_YELLOW", "Speed is the Essence"},
    {"BIRD_GREY", "Boom Boom!"},
    {"BIRD_GREEN", "Mother of all Bombs"},
    {"BIRD_BOOMERANG", "Return to Sender"},
    {"BIRD_BIG_BROTHER", "Seeing Red"},
};

// Hidden prizes that a level drops once they are won: by world and level number, a golden-egg
// slot that was found or a settings flag that is set.
struct HiddenPrize {
    int world;
    int level;
    const char* slot;
    const char* flag;
    const char* object;
    bool withJoints;
};
constexpr HiddenPrize kHiddenPrizes[] = {
    {4, 7, "Level9", nullptr, "ExtraGoldenEgg_1", true},
    {5, 19, "Level2", nullptr, "ExtraGoldenEgg_1", true},
    {8, 15, "Level13", nullptr, "ExtraGoldenEgg_1", true},
    {6, 4, nullptr, "boomerangBirdAchieved", "ExtraBoomerangBird_1", false},
    {9, 5, nullptr, "boomerangBirdAchieved2", "ExtraBoomerangBird_1", false},
    {9, 14, "Level14", nullptr, "ExtraGoldenEgg_1", true},
    {11, 15, "Level16", nullptr, "ExtraGoldenEgg_1", true},
    {14, 2, "Level18", nullptr, "ExtraGoldenEgg_1", true},
};

// A finite number, or the fallback when the value is absent; nothing for any other value.
std::optional<double> finiteOr(const DataValue& value, double fallback) {
    if (value.isNil()) {
        return fallback;
    }
    return finiteNumber(value);
}

std::optional<int> wholeNumber(const DataValue& value) {
    std::optional<double> n = value.number();
    if (!n || !std::isfinite(*n) || *n != std::floor(*n) || std::abs(*n) > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

class LevelBuild {
public:
    LevelBuild(Game& game, std::string_view path)
        : game_(game), file_(std::string(path) + ".tbl"), factory_(game) {}

    void problem(const std::string& what) {
        std::string line = "level " + file_ + ": " + what;
        game_.log(line);
        report_.problems.push_back(std::move(line));
    }

    LevelLoadReport& report() { return report_; }

    void buildObject(const std::string& key, const DataValue& entry) {
        if (!entry.isTable()) {
            problem("object " + inQuotes(key) + " is no record; skipped");
            return;
        }
        std::string name = entry["name"].stringOr(key);
        if (name.empty()) {
            name = key;
        }
        if (name == "ground" || key == "ground") {
            return; // the loader builds its own ground
        }
        const std::string* definition = entry["definition"].string();
        if (!definition) {
            problem("object " + inQuotes(name) + " names no definition; skipped");
            return;
        }
        std::optional<double> x = entry["x"].number();
        std::optional<double> y = entry["y"].number();
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
            problem("object " + inQuotes(name) + " has no finite position; skipped");
            return;
        }
        std::optional<double> angle = finiteOr(entry["angle"], 0);
        if (!angle) {
            problem("object " + inQuotes(name) + " has an angle that is no finite number; taken as 0");
            angle = 0;
        }
        PlayState& play = game_.play;
        Result<WorldObject*> created = factory_.createPlaced(*definition, name, *x * play.run.scaleFactor,
                                                             *y * play.run.scaleFactor, *angle);
        if (!created) {
            problem("object " + inQuotes(name) + ": " + created.error + "; skipped");
            return;
        }
        WorldObject& object = **created.value;

        if (object.controllable) {
            ++play.cast.birdsCounter;
            const DataValue& start = entry["startNumber"];
            std::optional<int> number = wholeNumber(start);
            if (!start.isNil() && (!number || *number < 1)) {
                problem("bird " + inQuotes(name) +
                        " has a start number that is no whole number from 1; it takes " +
                        std::to_string(play.cast.birdsCounter));
                number.reset();
            }
            object.startNumber = number.value_or(play.cast.birdsCounter);
        }

        const double margin = object.type == "circle" ? object.radius : object.width;
        play.cast.levelLeftEdge = std::min(play.cast.levelLeftEdge, object.x - margin);
        play.cast.levelRightEdge = std::max(play.cast.levelRightEdge, object.x + margin);
    }

    void buildJoint(const std::string& key, const DataValue& entry) {
        if (!entry.isTable()) {
            problem("joint " + inQuotes(key) + " is no record; skipped");
            return;
        }
        JointEntry joint;
        joint.name = entry["name"].stringOr(key);
        if (joint.name.empty()) {
            joint.name = key;
        }
        const std::string* end1 = entry["end1"].string();
        const std::string* end2 = entry["end2"].string();
        if (!end1 || !end2) {
            problem("joint " + inQuotes(joint.name) + " does not name both ends; skipped");
            return;
        }
        joint.end1 = *end1;
        joint.end2 = *end2;
        WorldState& level = game_.play.objects;
        for (const std::string* end : {end1, end2}) {
            if (!level.world.count(*end)) {
                problem("joint " + inQuotes(joint.name) + ": object " + inQuotes(*end) +
                        " is not in the level; skipped");
                return;
            }
        }
        if (joint.end1 == joint.end2) {
            problem("joint " + inQuotes(joint.name) + " joins an object to itself; skipped");
            return;
        }
        if (level.joints.count(joint.name)) {
            problem("joint " + inQuotes(joint.name) + " is there twice; the second is skipped");
            return;
        }
        std::optional<int> type = entry["type"].isNil() ? std::optional<int>(1) : wholeNumber(entry["type"]);
        std::optional<int> coordType =
            entry["coordType"].isNil() ? std::optional<int>(0) : wholeNumber(entry["coordType"]);
        if (!type || !coordType || (*coordType != 0 && *coordType != 2)) {
            problem("joint " + inQuotes(joint.name) +
                    " has a type or coordType the game does not know; skipped");
            return;
        }
        joint.type = *type;
        joint.coordType = *coordType;
        double* anchors[] = {&joint.x1, &joint.y1, &joint.x2, &joint.y2};
        const char* names[] = {"x1", "y1", "x2", "y2"};
        for (int i = 0; i < 4; ++i) {
            std::optional<double> v = finiteOr(entry[names[i]], 0);
            if (!v) {
                problem("joint " + inQuotes(joint.name) + " has an anchor that is no finite number; skipped");
                return;
            }
            *anchors[i] = *v;
        }
        if (!game_.services.physics->createJoint(joint)) {
            problem("joint " + inQuotes(joint.name) + ": the physics world refused it; skipped");
            return;
        }
        // The physics world records the joints it makes; an entry it left out is added here.
        level.joints.try_emplace(joint.name, joint);
    }

private:
    Game& game_;
    std::string file_;
    LevelLoadReport report_;
    // The catalogue stays as it is over a load, so each definition is read once.
    ObjectFactory factory_;
};

// Every per-level part of the play state to its start values. The parts kept across loads are
// not touched here; what the load itself sets (the seat, the extent, the birds and pigs) it fills
// in later.
void resetLevelState(Game& game) {
    PlayState& p = game.play;
    p.band = {};
    p.queue = {};
    p.shot = {};
    p.cast = {};
    p.camera = {};
    p.taps = {};
    p.warden = {};
    p.scoring = {};
    p.levelEnd = {};
    p.trails = {};
    p.tutorials = {};
    p.view.worldScale = 1;
    game.frame.doubleClickTimer = 0.0;
    game.editor.selectedObjects.clear();
}

void hidePausePanel(Game& game) {
    if (game.animations.find("ingamePausePageScroll")) {
        setAnimationState(game, "ingamePausePageScroll", "HIDDEN");
    }
    const SlideAnimation* slide = game.animations.find("ingamePausePageScroll");
    const double percentage = slide ? slide->percentage : 0;
    MenuPage& pause = game.menu.pausePage;
    pause.offsetX = percentage / 100 * game.menu.pauseBGw - game.menu.pauseBGw;
    pause.backgroundOverlay.shade = percentage / 100 * 0.65;
}

void buildGround(Game& game, double x) {
    BodyDef ground;
    ground.name = "ground";
    ground.x = x;
    ground.y = kGroundHeight / 2;
    ground.width = kGroundWidth;
    ground.height = kGroundHeight;
    ground.density = 0;
    ground.friction = 0.8;
    ground.restitution = 0;
    ground.collision = true;
    ground.controllable = false;
    ground.zOrder = 0;
    PhysicsWorld& physics = *game.services.physics;
    WorldObject* entered = physics.createBox(ground) ? enteredBody(game, ground.name) : nullptr;
    if (!entered) {
        game.log("level: the physics world refused the ground");
        return;
    }
    WorldObject& object = *entered;
    object.material = "staticGround";
    object.definition = "Ground";
    object.strength = 30;
    object.defence = kGroundDefence;
    physics.setMaterial(ground.name, object.material);
}

// The theme whose index is 1: the one a level without a file shows.
std::optional<std::string> firstTheme(const Game& game) {
    if (const DataTable* themes = game.data.blockTable["themes"].asTable()) {
        for (const auto& [name, theme] : themes->named()) {
            if (theme["index"].number() == 1.0) {
                return name;
            }
        }
    }
    return std::nullopt;
}

void makeThemeCurrent(Game& game, const std::string& name, const DataValue& theme) {
    game.editor.currentTheme = name;
    game.settings.set("currentMainMenuTheme", name);
    if (const std::string* music = theme["music"].string()) {
        game.play.run.currentMusic = *music;
    }
}

void takeTheme(Game& game, LevelBuild& build, const DataValue& value) {
    if (value.isNil()) {
        return;
    }
    const std::string* theme = value.string();
    const DataValue* record = theme ? findTheme(game, *theme) : nullptr;
    if (!record) {
        build.problem("theme " + (theme ? inQuotes(*theme) : std::string("value")) +
                      " is not a theme of the object catalogue; the previous theme is kept");
        return;
    }
    game.play.objects.theme = *theme;
    const double index = *(*record)["index"].number();
    game.editor.currentThemeIndex = std::isfinite(index) ? static_cast<int>(std::clamp(index, -1e6, 1e6)) : 1;
    // Every theme sharing the index becomes current in turn; the level's own comes last and stays.
    if (const DataTable* themes = game.data.blockTable["themes"].asTable()) {
        for (const auto& [name, other] : themes->named()) {
            if (name != *theme && other["index"].number() == index) {
                makeThemeCurrent(game, name, other);
            }
        }
    }
    makeThemeCurrent(game, *theme, *record);
}

void meetBirdKind(Game& game, const std::string& sprite, const std::string& picture) {
    if (sprite.empty()) {
        return;
    }
    if (!game.settings["tutorials"].isTable()) {
        game.settings.set("tutorials", DataValue::table());
    }
    DataValue& tutorials = game.settings["tutorials"];
    // Older saves hold true for a bird kind met; it is met again with its picture.
    if (std::as_const(tutorials)[sprite] == DataValue(true)) {
        tutorials.erase(sprite);
    }
    if (tutorials.has(sprite)) {
        return;
    }
    DataValue record = DataValue::table();
    record.set("sprite", picture);
    tutorials.set(sprite, std::move(record));
    game.play.tutorials.birdTutorialPopups.push_back(picture);
    for (const auto& [kind, achievement] : kBirdKindAchievements) {
        if (std::as_const(game.settings)["tutorials"].has(kind)) {
            addToAchievementUnlockQueue(game, achievement);
        }
    }
}

// Birds, pigs, damage sprites and idle timers of every object; gives the level's maximum score.
double setUpObjects(Game& game) {
    PlayState& play = game.play;
    PhysicsWorld& physics = *game.services.physics;
    const Tuning& tuning = game.tuning;
    double maxScore = 0;
    for (auto& [name, object] : play.objects.world) {
        const DataValue& def = getObjectDefinition(game, object);
        if (object.controllable) {
            object.state.animTimer = randomInt(game, 10, 30) / 10.0;
            object.state.jumpTimer = randomInt(game, 10, 30) / 10.0;
            // Waiting birds stand upright whatever their stored angle.
            physics.setRotation(name, 0);
            object.angle = 0;
            physics.setObjectParameter(name, 2, 0);
            play.cast.birds.insert(name);
            if (const std::string* picture = def["tutorialInfo"].string()) {
                meetBirdKind(game, object.sprite, *picture);
            }
        }
        if (object.levelGoal) {
            object.state.blinkTimer = randomInt(game, 5, 30) / 10.0;
            object.state.oinkTimer = randomInt(game, 5, 30) / 10.0;
            play.cast.levelGoals.insert(name);
            physics.setObjectParameter(name, 1, 1);
        }
        DamageSprites sprites = getDamageSprite(game, object, def);
        object.state.damageSprite = std::move(sprites.sprite);
        object.state.blinkSprite = std::move(sprites.blink);
        object.state.smileSprite = std::move(sprites.smile);
        object.state.frozen = false;

        if (object.controllable) {
            maxScore += tuning.birdsLeftScoreIncrement;
        } else if (object.levelGoal) {
            maxScore += object.strength * 10 + tuning.pigletteDestroyedScoreIncrement;
        } else if (object.defence <= kScoringDefenceLimit) {
            maxScore +=
                object.strength * 10 + def["destroyedScoreInc"].numberOr(tuning.blockDestroyedScoreIncrement);
        }
    }
    return maxScore;
}

// The seat of the slingshot above the first bird, where the band is anchored.
void placeSeat(Game& game) {
    PlayState& play = game.play;
    const WorldObject* first = nullptr;
    for (const std::string& name : play.cast.birds) {
        const WorldObject& bird = play.objects.world.at(name);
        if (bird.controllable && bird.startNumber == 1) {
            first = &bird;
            break;
        }
    }
    if (!first) {
        return;
    }
    game.services.physics->setObjectParameter(first->name, 2, 1);
    const SpriteSize sling = game.services.sprites->spriteSize("", "SLING_SHOT_01_BACK");
    const double below = std::isfinite(sling.height - sling.pivotY) ? sling.height - sling.pivotY : 0;
    play.band.levelStartPosition = {first->x,
                                    first->y - below * play.view.physicsScale + first->radius + 0.2};
    play.band.rubberBandPos = {play.band.levelStartPosition.x - 0.1, play.band.levelStartPosition.y - 0.1};
    if (play.session.baitSardine) {
        play.session.baitSardine->x = first->x;
        play.session.baitSardine->y = first->y;
    }
}

void setClearColour(Game& game) {
    const DataValue* theme = findTheme(game, game.play.objects.theme);
    if (!theme || !(*theme)["color"].isTable()) {
        return;
    }
    auto channel = [&](const char* name) {
        const double v = (*theme)["color"][name].numberOr(0);
        return static_cast<int>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 255.0));
    };
    game.services.sprites->setClearColor(channel("r"), channel("g"), channel("b"));
}

// Until the camera set-up widens them, bodies are held within the objects' extent and a margin.
void setProvisionalLevelLimits(Game& game) {
    const PlayState& play = game.play;
    if (play.cast.levelLeftEdge > play.cast.levelRightEdge) {
        return;
    }
    const double margin = 0.75 * game.services.host->screenWidth() * play.view.physicsScale;
    game.services.physics->setLevelLimits(play.cast.levelLeftEdge - margin, -10000,
                                          play.cast.levelRightEdge + margin, 20);
}

void removeLoadedObject(DataValue& loadedObjects, const std::string& name, bool withJoints) {
    DataTable* top = loadedObjects.asTable();
    if (!top) {
        return;
    }
    auto eraseWhere = [&](std::string_view map, auto matches) {
        DataValue* table = top->find(map);
        DataTable* entries = table ? table->asTable() : nullptr;
        if (!entries) {
            return;
        }
        std::vector<std::string> doomed;
        for (const auto& [key, entry] : entries->named()) {
            if (matches(key, entry)) {
                doomed.push_back(key);
            }
        }
        for (const std::string& key : doomed) {
            entries->erase(key);
        }
    };
    eraseWhere("world", [&](const std::string& key, const DataValue& entry) {
        return key == name || entry["name"].stringOr("") == name;
    });
    if (withJoints) {
        eraseWhere("joints", [&](const std::string&, const DataValue& entry) {
            return entry["end1"].stringOr("") == name || entry["end2"].stringOr("") == name;
        });
    }
}

// "the level holds no pig" or "... no bird" when either is missing from the built level.
std::string missingPlayers(const WorldState& level) {
    bool pig = false;
    bool bird = false;
    for (const auto& [name, object] : level.world) {
        pig = pig || object.levelGoal;
        bird = bird || object.controllable;
    }
    return !pig ? "the level holds no pig" : !bird ? "the level holds no bird" : std::string();
}

LevelLoadReport refuseToPlay(LevelBuild& build, const std::string& why) {
    build.report().outcome = LevelLoadOutcome::Unplayable;
    build.report().error = why;
    return std::move(build.report());
}

// The view of a level without presets: the world's origin at the screen's centre, at scale 1.
void setBareView(Game& game) {
    PlayState& play = game.play;
    play.view.worldScale = 1;
    play.view.screen.x = 0;
    play.view.screen.y = 0;
    play.cameraRig.cameraFunction = nullptr;
    defaultCamera(game);
}

} // namespace

void filterLoadedLevel(Game& game, DataValue& loadedObjects) {
    // What a designer placed stays in the level while it is edited and play-tested, so that a
    // save keeps it.
    if (game.editor.session != EditorSession::None) {
        return;
    }
    const int world = game.menu.currentWorldNumber;
    const int level = game.menu.currentLevelNumberInTheme;
    if (world == 14 && level == 2) {
        game.log("14");
    }
    const SettingsView settings(game.settings);
    for (const HiddenPrize& prize : kHiddenPrizes) {
        if (prize.world != world || prize.level != level) {
            continue;
        }
        const bool won =
            prize.slot ? settings.goldenEggSlot(prize.slot).has_value() : settings.flag(prize.flag);
        if (won) {
            removeLoadedObject(loadedObjects, prize.object, prize.withJoints);
        }
    }
}

LevelLoadReport loadLevelInternal(Game& game, std::string_view path, LevelUse use) {
    return loadReadLevel(game, path, game.services.levels->readLevel(path), use);
}

namespace {

// Nothing of the previous level survives: its pages and sounds, its state, the strike body (which
// leaves through the removal path) and the trails of its last shot.
void leavePreviousLevel(Game& game) {
    releaseCutScenes(game);
    prepareMenuPage(game, &game.menu.loadingPage);
    prepareMenuPage(game, &game.menu.tutorials);
    hidePausePanel(game);
    game.services.audio->stopAll();
    resetSkyWardenForLevelLoad(game);
    resetLevelState(game);
    if (game.play.objects.world.count("SkyWarden_a")) {
        game.services.physics->removeBody("SkyWarden_a");
    }
    game.services.scene->clearTrails();
}

// A fresh live level table; the physics world has emptied its bodies and joints already.
void startEmptyLevel(Game& game) {
    WorldState& level = game.play.objects;
    level.counts.clear();
    level.physicsToWorld = kGamePhysicsToWorld;
    level.theme = "theme1";
    level.castleCameraData = DataValue();
    level.birdCameraData = DataValue();
    level.doNotWaitForMovingObjects = false;
    game.editor.currentThemeIndex = 1;
    game.services.scene->setWorldScale(1);
    game.play.view.screen.x = 0;
    game.play.view.screen.y = 0;
}

void finishLoad(Game& game) {
    // Here rather than in the frames of the level's first explosion.
    if (game.services.particles) {
        game.services.particles->prepare();
    }
    game.play.run.startedFromEditor = false;
    game.menu.loading = false;
    game.menu.loadingPageDrawn = false;
}

// The naming counters and the file's scale.
void takeCountsAndScale(Game& game, LevelBuild& build, const DataValue& file) {
    if (const DataTable* counts = file["counts"].asTable()) {
        for (const auto& [definition, count] : counts->named()) {
            std::optional<double> n = count.number();
            if (n && std::isfinite(*n)) {
                game.play.objects.counts[definition] = *n;
            } else if (!count.isNil()) {
                build.problem("counts entry " + inQuotes(definition) + " is no finite number; ignored");
            }
        }
    }
    std::optional<double> physicsToWorld = finiteOr(file["physicsToWorld"], kAbsentPhysicsToWorld);
    if (!physicsToWorld || *physicsToWorld <= 0) {
        build.problem("physicsToWorld is no positive number; taken as " +
                      formatLogNumber(kAbsentPhysicsToWorld));
        physicsToWorld = kAbsentPhysicsToWorld;
    }
    game.play.run.scaleFactor = *physicsToWorld / kGamePhysicsToWorld;
}

// The objects, the ground under their middle, the joints (their anchors unscaled), the stored
// cameras and the quick-end flag.
void buildContents(Game& game, LevelBuild& build, const DataValue& file) {
    PlayState& play = game.play;
    if (const DataTable* world = file["world"].asTable()) {
        for (const auto& [key, entry] : world->named()) {
            if (!entry.isNil()) {
                build.buildObject(key, entry);
            }
        }
        if (!world->list().empty()) {
            build.problem(std::to_string(world->list().size()) + " objects without a name; skipped");
        }
    } else if (!file["world"].isNil()) {
        build.problem("world is no table; no objects built");
    }
    buildGround(game, (play.cast.levelLeftEdge + play.cast.levelRightEdge) / 2);
    if (const DataTable* joints = file["joints"].asTable()) {
        for (const auto& [key, entry] : joints->named()) {
            if (!entry.isNil()) {
                build.buildJoint(key, entry);
            }
        }
    }
    WorldState& level = play.objects;
    for (auto [name, table] : {std::pair{"castleCameraData", &level.castleCameraData},
                               std::pair{"birdCameraData", &level.birdCameraData}}) {
        const DataValue& camera = file[name];
        if (camera.isTable()) {
            *table = camera;
        } else if (!camera.isNil()) {
            build.problem(std::string(name) + " is no table; ignored");
        }
    }
    level.doNotWaitForMovingObjects = file["doNotWaitForMovingObjects"].boolOr(false);
}

} // namespace

LevelLoadReport loadReadLevel(Game& game, std::string_view path, LevelRead read, LevelUse use) {
    PlayState& play = game.play;
    LevelBuild build(game, path);
    leavePreviousLevel(game);

    // The read leaves the physics world without the previous level's bodies and joints, and the
    // world empties their entries in the live table.
    game.services.physics->clear();
    std::optional<DataValue> loaded;
    if (!read.error.empty()) {
        build.report().outcome = LevelLoadOutcome::Unreadable;
        build.report().error = read.error;
        game.log("level " + std::string(path) + ".tbl could not be read: " + read.error);
    } else if (read.loadedObjects && read.loadedObjects->isTable()) {
        loaded = std::move(read.loadedObjects);
        filterLoadedLevel(game, *loaded);
    } else {
        build.report().outcome = LevelLoadOutcome::NoFile;
    }
    startEmptyLevel(game);

    // Without a file: the editor's new level, the ground alone, without view presets. It ends
    // as every load does, so a play-test or the loading mode after it starts clean.
    if (!loaded) {
        game.editor.currentTheme = firstTheme(game);
        buildGround(game, 0);
        if (game.editor.currentTheme) {
            game.services.scene->setTheme(*game.editor.currentTheme);
        }
        setBareView(game);
        finishLoad(game);
        return std::move(build.report());
    }
    const DataValue& file = *loaded;
    takeCountsAndScale(game, build, file);

    // Without a catalogue every object would be skipped and the empty level count as won.
    if (use == LevelUse::Play) {
        if (std::string problem = objectCatalogueProblem(game); !problem.empty()) {
            return refuseToPlay(build, problem);
        }
    }
    buildContents(game, build, file);

    // Before the theme and the birds touch the settings: a refused level records nothing.
    if (use == LevelUse::Play) {
        if (std::string problem = missingPlayers(play.objects); !problem.empty()) {
            return refuseToPlay(build, problem);
        }
    }
    takeTheme(game, build, file["theme"]);

    // The first bird is always launched, so its worth is no part of the most the level can score.
    play.sling.selectedBird.reset();
    play.scoring.maxScore = setUpObjects(game) - game.tuning.birdsLeftScoreIncrement;
    game.log("Max score for " + std::to_string(game.menu.currentWorldNumber - 11) + "-" +
             std::to_string(game.menu.currentLevelNumberInTheme) + ": " +
             formatLogNumber(play.scoring.maxScore));

    play.run.levelStartTimer = 0;
    placeSeat(game);
    setClearColour(game);
    setProvisionalLevelLimits(game);
    initCameras(game);
    finishLoad(game);
    return std::move(build.report());
}

} // namespace nf
