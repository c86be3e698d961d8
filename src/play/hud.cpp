// The overlay of the level picture (see hud.h).
#include "play/hud.h"

#include "editor/editor_overlay.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/box.h"
#include "menu/kit/page.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nf {

namespace {

constexpr std::string_view kTexts = "TEXTS_BASIC";
// The number column ends this far from the screen's right edge.
constexpr double kRightMargin = 3;
constexpr double kWidestBand = 25;
constexpr double kNarrowestBand = 10;
// The off-screen arrow's height on screen at the least, in pixels.
constexpr double kSmallestArrow = 12;
// The SkyWarden veil starts this far (physics units) short of the strike's target.
constexpr double kDarknessReach = 100;

// "%d": the fraction dropped.
std::string wholeText(double value) {
    // The cast in the last line is undefined for NaN and infinity, so both are caught first and
    // show as "0".
    if (!std::isfinite(value)) {
        return "0";
    }
    // A double beyond the range of long long must not be cast either; 9.0e18 lies just inside the
    // limit of about 9.22e18. Truncating goes toward zero: 99.9 gives "99" and -0.5 gives "0".
    value = std::clamp(std::trunc(value), -9.0e18, 9.0e18);
    return std::to_string(static_cast<long long>(value));
}

// The frame after a screen-size change draws at its own scale.
double levelScale(const Game& game) {
    return game.play.cameraRig.tempWorldScale.value_or(game.play.view.worldScale);
}

// The level's world transform without the camera shake.
DrawTransform worldTransform(const Game& game) {
    // The translation is in world units and applies before the scale: a world point p lands on
    // screen at (p + t) * s. drawOffscreenArrow works the same sum out by hand, so the two must
    // stay in step.
    const ScreenRect& screen = game.play.view.screen;
    DrawTransform t;
    t.tx = -screen.left;
    t.ty = -screen.top;
    t.sx = t.sy = levelScale(game);
    return t;
}

bool editorIsCurrent(const Game& game) {
    return std::string_view(gameModeName(game.frame.currentGameMode)) == "updateEditor";
}

// The transform scales everything by the score's own size, positions included, so the screen point
// is divided by that size first. A score at screen x 300 with xs 0.5 is drawn at 600, which the
// transform brings back to 300. It therefore grows and shrinks in place.
void drawFloatingScores(Game& game) {
    SpriteRenderer& sprites = *game.services.sprites;
    FontRenderer& fonts = *game.services.fonts;
    const ViewTransform& view = game.play.view;
    const double s = levelScale(game);
    fonts.setCurrentFont("FONT_SCORE");
    for (const FloatingScore& score : game.play.scoring.floatingScores) {
        // A score aged to exactly its lifetime is still in the list with size 0, and dividing by
        // it would give no usable position. The negated test drops NaN as well.
        if (!(score.xs > 0) || !std::isfinite(score.xs)) {
            continue;
        }
        const double px = (score.x * view.physicsToWorld - view.screen.left) * s / score.xs;
        const double py = (score.y * view.physicsToWorld - view.screen.top) * s / score.xs;
        DrawTransform grown;
        grown.sx = grown.sy = score.xs;
        sprites.setTransform(grown);
        if (!score.text.empty()) {
            fonts.drawText(game.services.texts->text(kTexts, score.text), px, py, HAnchor::HCenter,
                           VAnchor::Bottom);
        }
        if (!score.sprite.empty()) {
            sprites.drawSprite("MENU_ELEMENTS_1", score.sprite, std::floor(px), std::floor(py),
                               SpritePlacement::BottomCenter);
        }
    }
    sprites.resetTransform();
}

// Measures again only when the text differs from the cached one. The font is not part of the key,
// so each cache has to be used with one font; drawHud selects fontBasic before these calls.
double measured(const FontRenderer& fonts, PlayState::Scoring::MeasuredText& cache, const std::string& text) {
    if (!cache.width || cache.text != text) {
        cache.text = text;
        cache.width = fonts.textWidth(text);
    }
    return *cache.width;
}

void drawScoreLines(Game& game) {
    FontRenderer& fonts = *game.services.fonts;
    const TextStore& texts = *game.services.texts;
    PlayState& play = game.play;
    const double right = game.services.host->screenWidth() - kRightMargin;

    const std::string current = wholeText(play.scoring.score);
    // The column is at least as wide as in earlier frames, so the label does not jump back when a
    // narrower number follows: after a width of 41.3 is stored as 42, a text 38 wide still gets
    // 42. It is stored before the best score can widen it, so that width stays out of the memory.
    double column = std::max(measured(fonts, play.scoring.scoreWidth, current),
                             static_cast<double>(play.scoring.oldScoreTextLength));
    play.scoring.oldScoreTextLength = static_cast<int>(std::ceil(column));

    const HighscoreEntryView entry = highscoreEntry(game.highscores, game.menu.levelName);
    // A strike attempt shows only its best percentage, and only above 0. Returning here also skips
    // the floating scores.
    if (play.warden.wardenBaitLaunched) {
        const double best = entry.number("wardenScore").value_or(0);
        if (best > 0) {
            const std::string percent = wholeText(best) + "%";
            fonts.drawText("Warden Highscore: ", right - fonts.textWidth(percent), 0, HAnchor::Right,
                           VAnchor::Top);
            fonts.drawText(percent, right, 0, HAnchor::Right, VAnchor::Top);
        }
        return;
    }
    double line = 0;
    const double best = entry.score().value_or(0);
    if (best > 0) {
        const std::string bestText = wholeText(best);
        // Both labels end at the same column, so it must fit the wider number before either line
        // is drawn. With a best score the current one moves down a line; without it, the current
        // score takes the top line.
        column = std::max(column, measured(fonts, play.scoring.bestWidth, bestText));
        line = fonts.leading() + 1;
        fonts.drawText(texts.text(kTexts, "MI_HIGH_SCORE") + " ", right - column, 0, HAnchor::Right,
                       VAnchor::Top);
        fonts.drawText(bestText, right, 0, HAnchor::Right, VAnchor::Top);
    }
    fonts.drawText(texts.text(kTexts, "MI_SCORE") + " ", right - column, line, HAnchor::Right, VAnchor::Top);
    fonts.drawText(current, right, line, HAnchor::Right, VAnchor::Top);
    // Comes last because it switches to FONT_SCORE; any score line drawn after it would use that
    // font.
    drawFloatingScores(game);
}

} // namespace

double rubberBandWidth(double length) {
    // Zero, negative and NaN lengths all fail this test, so the division below gets a positive
    // length.
    if (!(length > 0) || !std::isfinite(length)) {
        return kWidestBand;
    }
    // The width varies only between lengths 2 (50 / 2 = 25) and 5 (50 / 5 = 10); a length of 4
    // gives 12.5.
    return std::clamp(50 / length, kNarrowestBand, kWidestBand);
}

// The first item with the name decides, even when its sprite is empty. The result points into the
// page's item list, so it must not be kept across a change to that list.
const MenuItem* tutorialPicture(const Game& game, std::string_view name) {
    for (const MenuItem& item : game.menu.tutorials.items) {
        if (item.name == name) {
            return item.sprite.empty() ? nullptr : &item;
        }
    }
    return nullptr;
}

void drawOffscreenArrow(Game& game) {
    const PlayState& play = game.play;
    if (!play.camera.cameraTargetObject) {
        return;
    }
    // The target is held by name and looked up afresh, since the name may have no live object.
    auto it = play.objects.world.find(*play.camera.cameraTargetObject);
    if (it == play.objects.world.end()) {
        return;
    }
    const double x = it->second.x * play.view.physicsToWorld;
    const double y = it->second.y * play.view.physicsToWorld;
    const double top = play.view.screen.top;
    // World y grows downward, so a smaller y is above the screen. The body's centre counts, and
    // one exactly on the edge gets no arrow.
    if (!(y < top)) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    // At the point of the world transform, but never drawn smaller than a readable size.
    const DrawTransform world = worldTransform(game);
    const double pointX = (std::floor(x) + world.tx) * world.sx;
    const double pointY = (std::floor(top) + world.ty) * world.sy;
    const double height = sprites.spriteSize("INGAME_BIRDS_1", "HUD_ARROW_UP").height;
    // An arrow sprite 40 high needs at least 12 / 40 = 0.3, so a world scale of 0.2 is raised to
    // 0.3. The point was worked out with the world scale, and dividing it by the final scale when
    // drawing keeps it in place.
    const double scale = height > 0 ? std::max(world.sx, kSmallestArrow / height) : world.sx;
    DrawTransform sized;
    sized.sx = sized.sy = scale;
    sprites.setTransform(sized);
    sprites.drawSprite("INGAME_BIRDS_1", "HUD_ARROW_UP", pointX / scale, pointY / scale);
    sprites.resetTransform();
}

bool hudHidden(const Game& game) {
    const MenuPage* page = game.frame.currentMenuPage;
    // The page may be null, so it is tested before its flag is read; outside the menu mode the
    // page does not count.
    return game.frame.currentGameMode == &updateMenu && page && page->hidesLevelHud;
}

void drawHud(Game& game) {
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.resetTransform();
    game.services.fonts->setCurrentFont(game.frame.fontBasic);
    drawScoreLines(game);
    // The floating scores may have left FONT_SCORE selected, so the basic font is restored for
    // whatever draws next.
    game.services.fonts->setCurrentFont(game.frame.fontBasic);
    sprites.drawSprite("BUTTONS_SHEET_1", "MENU_BUTTON", 0, 0, SpritePlacement::TopLeft);
    sprites.resetTransform();
}

void drawTutorial(Game& game) {
    if (game.play.tutorials.birdTutorialPopups.empty()) {
        return;
    }
    // Only the front of the queue is shown, and drawing does not take it off.
    const MenuItem* picture = tutorialPicture(game, game.play.tutorials.birdTutorialPopups.front());
    if (!picture) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    const DeviceHost& host = *game.services.host;
    const MenuPage& page = game.menu.tutorials;
    sprites.resetTransform();
    sprites.drawRect(0, 0, host.screenWidth(), host.screenHeight(), 0, 0, 0, 0.5);
    if (page.backgroundBox) {
        const BackgroundBox& box = *page.backgroundBox;
        drawBox(game, box.sprites, "", box.x, box.y, box.width, box.height, box.hanchor, box.vanchor,
                box.color);
    }
    sprites.drawComposite(picture->sprite, picture->x.value_or(0), picture->y.value_or(0));
    sprites.drawSprite("", "TUTORIAL_OK", std::floor(page.okButtonX), std::floor(page.okButtonY));
}

void drawBodyMarker(Game& game, const WorldObject& object) {
    if (object.sprite.empty()) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    const SpriteSize size = sprites.spriteSize("", object.sprite);
    DrawTransform turned = worldTransform(game);
    turned.rotation = object.angle;
    turned.pivotX = size.pivotX;
    turned.pivotY = size.pivotY;
    sprites.setTransform(turned);
    const double toWorld = game.play.view.physicsToWorld;
    const double x = object.x * toWorld, y = object.y * toWorld;
    // Only the body's position is converted from physics units; the sprite's size already counts
    // as world units. The transform then scales and turns both.
    sprites.drawRect(x - size.width / 2, y - size.height / 2, x + size.width / 2, y + size.height / 2, 1, 0,
                     0, 0.5, true);
    sprites.resetTransform();
}

void drawSleepingMarkers(Game& game) {
    if (!game.frame.showSleepingObjects) {
        return;
    }
    for (const auto& [name, object] : game.play.objects.world) {
        if (object.sleeping) {
            drawBodyMarker(game, object);
        }
    }
}

void drawWardenDarkness(Game& game) {
    PlayState& play = game.play;
    auto strike = play.objects.world.find("SkyWarden_a");
    if (strike != play.objects.world.end()) {
        const std::optional<double> targetX = strike->second.state.targetX;
        // The veil is recomputed only while the strike is left of its target: 100 or more units
        // away gives 0, 40 away gives (100 - 40) / 200 = 0.3, and it nears 0.5 at the target. Once
        // the strike arrives, passes or is gone, the last value stays in the session and is still
        // drawn.
        if (targetX && *targetX > strike->second.x) {
            play.session.wardenDarkness =
                (kDarknessReach - std::min(std::abs(*targetX - strike->second.x), kDarknessReach)) /
                (2 * kDarknessReach);
        }
    }
    if (!play.session.wardenDarkness || !(*play.session.wardenDarkness > 0)) {
        return;
    }
    const DeviceHost& host = *game.services.host;
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.resetTransform();
    sprites.drawRect(0, 0, host.screenWidth(), host.screenHeight(), 0, 0, 0, *play.session.wardenDarkness);
}

void drawLevelOverlay(Game& game) {
    drawOffscreenArrow(game);
    // The arrow may return early without touching the transform, so identity is set here for the
    // editor's overlay.
    game.services.sprites->resetTransform();
    if (editorIsCurrent(game)) {
        drawEditorOverlay(game);
    } else {
        if (!hudHidden(game)) {
            drawHud(game);
        }
        // Outside the HUD test, so a queued tutorial is drawn even when an end page hides the HUD.
        drawTutorial(game);
    }
    drawSleepingMarkers(game);
    // Drawn after everything else, so the veil also darkens the HUD, the tutorial and the markers.
    drawWardenDarkness(game);
    game.services.sprites->resetTransform();
}

} // namespace nf
