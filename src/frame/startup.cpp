// Start-up: configuration flags, the start-up asset load, the two splash screens with the heavy
// load behind the second, and the reset of the shared state before the menus take over.
#include "frame/startup.h"

#include "frame/assets.h"
#include "frame/build_config.h"
#include "frame/device_models.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/pause.h"
#include "frame/random.h"
#include "frame/slide_animation.h"
#include "menu/level_launch.h"
#include "menu/menu_pages.h"
#include "play/object_catalogue.h"
#include "progress/initialize_menu.h"
#include "progress/saved_records.h"

#include <cmath>
#include <cstdint>

namespace nf {

namespace {

std::vector<SplashEntry> makeSplashList() {
    return {
        {"SPLASH_KORVANE", 2, Color{0, 0, 0}},
        {"SPLASH_TUMBLEWING", 1, Color{0, 0, 0}},
    };
}

void setClearColor(Game& game, const Color& c) {
    game.services.sprites->setClearColor(c.red, c.green, c.blue);
}

std::string redirectLink(const Game& game, std::string_view type) {
    return std::string(build::kRedirectHost) + "/redirect.php?device=" + urlEncode(game.deviceModel()) +
           "&product=" + urlEncode(build::kProductId) + "&type=" + std::string(type);
}

// Draws splash `index` (1-based) fitted to the screen, with the loading picture on the second.
void drawSplash(Game& game, int index, const SplashEntry& entry) {
    SpriteRenderer& sprites = *game.services.sprites;
    const double width = game.services.host->screenWidth();
    const double height = game.services.host->screenHeight();
    const SpriteSize size = sprites.spriteSize("", entry.sprite);
    const bool maker = index == 1;
    // An unknown sprite measures 0 and draws nothing, so there is nothing to fit.
    const bool measurable = size.width > 0 && size.height > 0;
    const bool fitted =
        measurable && (maker ? size.height > 0.8 * height
                             : size.height != height && !deviceModelOf(game).fitsOnlyTheMakersSplash);
    double scale = 1;
    if (fitted) {
        scale = height / size.height;
        if (size.width * scale > width) {
            scale = width / size.width;
        }
    }
    // Drawn by their centre and bottom-right corner, whatever pivots the sheets give them.
    if (fitted) {
        DrawTransform transform;
        transform.sx = scale;
        transform.sy = scale;
        sprites.setTransform(transform);
        sprites.drawSprite("", entry.sprite, std::floor(width / 2 / scale), std::floor(height / 2 / scale),
                           SpritePlacement::Center);
    } else {
        sprites.resetTransform();
        sprites.drawSprite("", entry.sprite, width / 2, height / 2, SpritePlacement::Center);
    }
    if (index == 2) {
        // Each language may have its own loading picture.
        const std::string loading = game.services.texts->text("TEXTS_BASIC", "TEXT_SPLASH_LOADING_SPRITE");
        sprites.drawSprite("", loading, width / scale, height / scale, SpritePlacement::BottomRight);
    }
    sprites.resetTransform();
}

void runHeavyLoad(Game& game) {
    if (deviceModelOf(game).adverts) {
        game.services.adverts->requestAndShowVideo();
    }
    createAssets(game);
}

void handOverToMenus(Game& game) {
    // Mend: a first product-splash frame longer than the whole splash ends it before the
    // "second frame" load could run, and the menus need the assets, so it runs here instead.
    if (!game.frame.assetsCreated) {
        runHeavyLoad(game);
    }
    initialize(game);
    // The title screen's scene; a save without a theme (other device models) has none. Its
    // background is not drawn in this frame: the title is built only on the next one, and until
    // then the last splash, drawn above, stays on screen whole rather than bare scenery.
    if (const std::string* theme = game.settings["currentMainMenuTheme"].string()) {
        game.services.scene->setTheme(*theme);
    }
    setGameMode(game, updateMenu);
}

std::uint32_t wholeSecondsSeed(double seconds) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(seconds)));
}

} // namespace

std::string urlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void setConfigurationFlags(Game& game) {
    Configuration& config = game.config;
    // Only a tester run (the host's --developer or --editor) is no release build, and it offers the
    // level editor.
    config.releaseBuild = !game.services.host->testerRun();
    config.showEditor = true;
    config.postHighscores = true;
    config.android1280x800assets = false;
    config.hasHalloweenPack = deviceModelOf(game).storeBuild;
    if (config.hasHalloweenPack) {
        // Every start on these models opens on the Halloween title, whatever was saved.
        game.settings.set("currentMainMenuTheme", "theme16");
        game.settings.set("currentMainMenuSong", "title_theme_halloween");
    }
    config.lockLevelsButtonVisible = false;
    config.tapRadius = 15.0 * game.services.host->screenWidth() / 480;
    game.progress.achievementUnlockQueue.clear();
    if (config.releaseBuild) {
        config.showEditor = false;
        config.postHighscores = true;
    }
    FrameState& f = game.frame;
    f.showFps = false;
    f.showBG = true;
    f.showSleepingObjects = false;
    f.fpsTimer = 0;
    f.fpsFrames = 0;
    f.fps = 0;
    game.play.camera.zoomLevel = 0;
}

void createStartUpAssets(Game& game) {
    OutboundLinks& links = game.startup.links;
    links.newsletter = redirectLink(game, "newsletter");
    links.trailer = redirectLink(game, "trailer");
    links.socialPage = build::kSocialPageUrl;
    links.shortMessagePage = build::kShortMessagePageUrl;
    game.services.texts->loadGroups(game.services.host->localisationFolder() + "/TEXTS_BASIC.dat");
    loadImages(game, {"SPLASHES"});
    // Decoded while the splashes show instead of in the frame that loads them.
    prepareHeavyLoad(game);
    // Started, or kept silent, by the audio load behind the product splash.
    game.services.audio->createOutput(1, 16, 16000);
}

void updateSplashes(Game& game, double frameTime, double) {
    SplashState& s = game.startup.splash;
    if (!s.splashTimer) {
        s.splashTimer = 0.0;
        s.current = 1;
        s.splashes = makeSplashList();
        setClearColor(game, s.splashes.front().bgColor);
    }
    if (s.current < 1 || s.current > static_cast<int>(s.splashes.size())) {
        return;
    }
    const SplashEntry entry = s.splashes[static_cast<std::size_t>(s.current - 1)];
    double& timer = *s.splashTimer;
    timer += frameTime;
    if (game.services.input->pressed("LBUTTON")) {
        timer = entry.time + 1;
    }
    drawSplash(game, s.current, entry);
    // Not on the product splash's first frame (unless tapped), so it is seen before the load
    // blocks a frame.
    if (s.current >= 2 && timer > frameTime && !game.frame.assetsCreated) {
        runHeavyLoad(game);
    }
    if (timer > entry.time) {
        timer = 0;
        s.current += 1;
        if (s.current <= static_cast<int>(s.splashes.size())) {
            setClearColor(game, s.splashes[static_cast<std::size_t>(s.current - 1)].bgColor);
        } else {
            handOverToMenus(game);
        }
    }
}

void initialize(Game& game) {
    const DeviceHost& host = *game.services.host;
    const int width = host.screenWidth();
    const int height = host.screenHeight();

    seedRandom(game, game.config.seedOverride ? *game.config.seedOverride
                                              : wholeSecondsSeed(host.wallClockSeconds()));

    // Screen and input.
    EditorState& editor = game.editor;
    editor.numberKeys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    PlayState& play = game.play;
    play.view.screen =
        ScreenRect{width / 2.0, height / 2.0, 0, 0, static_cast<double>(width), static_cast<double>(height)};
    game.frame.oldScreenWidth = width;
    game.frame.oldScreenHeight = height;
    game.services.input->setCursor(0, 0);
    play.pointer.cursorPhysics = {};
    play.pointer.cursorWorld = {};
    play.pointer.oldCursor = {};
    game.frame.doubleClickTimer = 0.0;
    play.pointer.quadClickTimer = 0;
    play.taps.quadClickCounter = 0;
    play.camera.zoomLevel = 0;

    // Camera. Its camera function starts as the default camera, which the camera keeps itself.
    play.cameraRig.cameraShakeX = 0;
    play.cameraRig.cameraShakeY = 0;
    play.camera.cameraTargetObject.reset();
    play.camera.castleCameraTimer = 0;
    play.cameraRig.oldScale = 1;
    play.cameraRig.animationScreen = {};
    play.cameraRig.animationWorldScale = 1;

    // Slingshot and birds.
    play.band.rubberBandPos = {};
    play.band.rubberBandSpeed = 0;
    play.pointer.draggingStartPosPhysics = {-1, -1};
    play.pointer.draggingStartPosWorld = {-1, -1};
    play.pointer.draggingStartPosScreen = {-1, -1};
    play.sling.selectedBird.reset();
    play.queue.currentBirdIndex = 1;
    play.queue.currentBirdName.reset();
    play.shot.flyingBird.reset();
    play.shot.birdSpecialtyAvailable = false;
    play.shot.birdFired = false;
    play.band.levelStartPosition = {};

    // Scoring and level flow.
    play.scoring.floatingScores.clear();
    play.scoring.scoreTable.clear();
    play.scoring.score = 0;
    play.session.floatingScoreScaling = deviceModelOf(game).floatingScoreScaling;
    play.levelEnd.levelCompleteTimer = 0;
    play.run.levelStartTimer = 0;
    play.countdown.birdBuffTimer = 0;
    MenuState& menu = game.menu;
    menu.loading = false;
    menu.loadingPageDrawn = false;

    // Physics and slingshot constants.
    play.sling.springConstant = 1500;
    play.sling.springDampening = 50;
    play.view.physicsToWorld = 20;
    play.view.physicsScale = 1.0 / 20;
    play.objects.physicsToWorld = 20;
    play.sling.shootRange = 2.2;
    game.services.physics->setSimulationScale(play.view.physicsToWorld);

    // Level identity.
    menu.levelName.clear();
    menu.currentLevelNumber = -1;
    menu.currentThemeNumber = -1;
    menu.currentWorldNumber = -1;
    menu.currentLevelNumberInTheme = -1;
    menu.currentPageNumber = -1;
    menu.inExtraWorld = false;

    // Editor.
    editor.selectedObjects.clear();
    editor.objectToAdd.reset();
    editor.objectToAddAngle = 0;
    editor.currentGroupIndex = 1;
    editor.currentGroup.reset();
    editor.currentThemeIndex = 1;
    editor.currentTheme.reset();
    editor.blockMoveTimer = 0;
    editor.physicsEnabled = false;
    editor.levelSaved = true;
    editor.selectionRectActive = false;

    menu.goldenEggsStarEffectAngle = 0;
    game.animations.elementAnimations.clear();

    initializeMenu(game);
    // Without a catalogue every level would load empty; say so once instead of offering them.
    if (const std::string problem = objectCatalogueProblem(game); !problem.empty()) {
        game.log("no level can be played: " + problem);
        showNoLevelsPlayable(game);
    }
    updateValues(game);
    game.services.physics->pause();
}

void initializeMenu(Game& game) {
    fillAndMigrateSettings(game);
    saveTblFileWrapper(game, "settings.tbl", "settings", true);
    if (wholeStoredScores(game.highscores)) {
        saveTblFileWrapper(game, "highscores.tbl", "highscores", true);
    }

    createMenuPages(game);
    game.menu.selectedMenuItem = -1;
    setActiveMenuPage(game, &game.menu.mainMenu);
    if (!game.config.releaseBuild) {
        // Testers get every level of every episode; it reaches the file at the next save.
        SettingsRecord settings(game.settings);
        for (const char* open : {"lastOpenLevel", "lastOpenLevelLP2", "lastOpenLevelLP3", "lastOpenLevelLP4",
                                 "lastOpenLevelLPH"}) {
            settings.setNumber(open, 200);
        }
        settings.setFlag("gameCompleted");
    }
    game.frame.oldMenuPage = nullptr;
    newAnimation(game, "settingsPageScroll", "HIDDEN", &game.menu.settingsPage, 600, 600);
    newAnimation(game, "aboutPageScroll", "HIDDEN", &game.menu.about, 600, 600);
    newAnimation(game, "ingamePausePageScroll", "HIDDEN", &game.menu.pausePage, 600, 600);
    game.frame.popupPage = nullptr;
    // The title screen's flying birds: emptied here once the title screen has them.
    game.play.session.baitSardine = WorldEntry{"BaitSardine_1", "BaitSardine", 0, 0, 0, std::nullopt};
}

void updateValues(Game& game) {
    Tuning& t = game.tuning;
    t.defaultForce = -925;
    t.boostForce = t.defaultForce;
    t.collisionParticleForceThreshold = 10;
    t.collisionSoundForceThreshold = 3;
    t.blockDestroyedScoreIncrement = 500;
    t.pigletteDestroyedScoreIncrement = 5000;
    t.birdsLeftScoreIncrement = 10000;
}

} // namespace nf
