// The level camera (see level_camera.h).
#include "play/level_camera.h"

#include "base/field_names.h"
#include "base/finite.h"
#include "frame/device_models.h"
#include "frame/game.h"
#include "frame/random.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <utility>

namespace nf {

namespace {

// These two stand in for a preset's screen size when it is absent, not finite or not above zero,
// both in readPreset and in completeAndFit.
constexpr double kAbsentScreenWidth = 1680;
constexpr double kAbsentScreenHeight = 1050;
// Seconds for which levelStartCamera keeps the structure in view before the sweep begins.
constexpr double kOpeningHold = 2;
// Seconds that must pass after the last counted release before evaluateCameraTaps decides between
// one tap and two.
constexpr double kTapTime = 0.25;
// A share per frame, not per second: it is not multiplied by the frame time. A slider at 0 drawn
// to 1 goes 0.3, 0.51, 0.657 in three frames.
constexpr double kSliderSpring = 0.3;
// Room kept around a followed target on each side, in the units of view.screen, so it is compared
// with positions already multiplied by physicsToWorld.
constexpr double kFollowMargin = 50;

double screenWidth(const Game& game) {
    return game.services.host->screenWidth();
}
double screenHeight(const Game& game) {
    return game.services.host->screenHeight();
}

// Rejects zero, negative, infinite and NaN values, so that the result can serve as a divisor. The
// fallback is returned unchecked and must itself be positive.
double positiveOr(double v, double fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}

// The share of the way an eased value covers in one frame. Never above 1, so a long frame
// lands on the goal instead of swinging past it.
double easing(double rate, double frameTime) {
    // The lower bound makes a negative frame time move nothing. At rate 3.5 a frame of 0.02 s
    // gives 0.07, while one of 0.5 s gives 1.75, cut to 1.
    return std::clamp(rate * frameTime, 0.0, 1.0);
}
// Moves the value by the share k of its distance to the goal: from 10 toward 20 with k 0.25 gives
// 12.5. With k 0 it stays, with k 1 it arrives.
double ease(double value, double goal, double k) {
    return value - (value - goal) * k;
}

// The old form is known by its missing version field. initCameras writes that field after
// converting a table, which is what keeps the conversion from running twice.
bool isLegacy(const DataValue& table) {
    return table["version"].isNil();
}

// The order must match the fields array in readPreset, because a name's position here selects the
// variable that receives its value. The static_assert there compares the counts, not the order.
constexpr std::string_view kPresetFieldList[] = {"px",           "py",   "sx",  "sy",    "screenWidth",
                                                 "screenHeight", "left", "top", "right", "bottom"};
constexpr FieldNames kPresetFields(kPresetFieldList);

// Collects the raw fields first and applies defaults afterwards, since the defaults depend on each
// other: sy falls back to sx, and the edges to the centre and both scales. If the model has no
// entry table, the result is made of defaults alone.
CameraPreset readPreset(const DataValue& table, const std::string& model, double w, double h) {
    // Read several times a frame: one walk over the entry's fields, each matched to the list.
    std::optional<double> px, py, sx, sy, screenW, screenH, left, top, right, bottom;
    std::optional<double>* const fields[] = {&px,      &py,   &sx,  &sy,    &screenW,
                                             &screenH, &left, &top, &right, &bottom};
    static_assert(std::size(fields) == kPresetFields.size());
    if (const DataTable* e = table[model].asTable()) {
        for (const auto& [key, value] : e->named()) {
            // An index at or past the size means the key is not in the list, and such a field is
            // skipped.
            if (const std::size_t field = kPresetFields.find(key); field < kPresetFields.size()) {
                *fields[field] = value.number();
            }
        }
    }
    CameraPreset p;
    p.px = finiteOr(px.value_or(0), 0);
    p.py = finiteOr(py.value_or(0), 0);
    // Both scales must be positive before the half extents below divide by them. A missing or
    // unusable sy takes the already checked sx, which gives an even scale.
    p.sx = positiveOr(sx.value_or(1), 1);
    p.sy = positiveOr(sy.value_or(p.sx), p.sx);
    p.screenWidth = positiveOr(screenW.value_or(kAbsentScreenWidth), kAbsentScreenWidth);
    p.screenHeight = positiveOr(screenH.value_or(kAbsentScreenHeight), kAbsentScreenHeight);
    // Half the screen in world units, used for edges the entry lacks. With w 1000, sx 0.5 and px
    // 300, halfW is 1000 and the edges fall at -700 and 1300.
    const double halfW = w / 2 / p.sx, halfH = h / 2 / p.sy;
    p.left = finiteOr(left.value_or(p.px - halfW), p.px - halfW);
    p.top = finiteOr(top.value_or(p.py - halfH), p.py - halfH);
    p.right = finiteOr(right.value_or(p.px + halfW), p.px + halfW);
    p.bottom = finiteOr(bottom.value_or(p.py + halfH), p.py + halfH);
    return p;
}

void setEdges(DataValue& entry, double left, double top, double right, double bottom) {
    entry.set("left", left);
    entry.set("top", top);
    entry.set("right", right);
    entry.set("bottom", bottom);
}

// Gives the device model an entry (a copy of the "iphone" one, else of the table's own fields,
// else the view at `centre` at scale 1), fills in what is missing or unusable and fits it.
DataValue& completeAndFit(Game& game, DataValue& table, Vec2 centre) {
    const std::string& model = game.deviceModel();
    const double w = screenWidth(game), h = screenHeight(game);
    // Lookups through the const reference use the const operator; the mutable one is kept for
    // table[model] further down, where the entry is to be written.
    const DataValue& constTable = std::as_const(table);
    if (!constTable[model].isTable()) {
        DataValue entry = DataValue::table();
        const DataValue& iphone = constTable["iphone"];
        const DataValue* source = iphone.isTable()            ? &iphone
                                  : !constTable["px"].isNil() ? &constTable
                                                              : nullptr;
        if (source) {
            // The four edges are left out of the copy because initCameras works them out anew
            // after the fit. A field absent in the source stays absent here and gets its default
            // below.
            for (const char* key : {"px", "py", "sx", "sy", "screenWidth", "screenHeight"}) {
                if (!(*source)[key].isNil()) {
                    entry.set(key, (*source)[key]);
                }
            }
        } else {
            entry.set("px", centre.x);
            entry.set("py", centre.y);
            entry.set("sx", 1);
            entry.set("sy", 1);
            entry.set("screenWidth", w);
            entry.set("screenHeight", h);
        }
        // Stored after the copying is finished: source may point into this same table and is not
        // used once the table has been changed.
        table.set(model, std::move(entry));
    }
    DataValue& e = table[model];
    const DataValue& c = std::as_const(e);
    const double px = finiteOr(c["px"].numberOr(centre.x), centre.x);
    const double py = finiteOr(c["py"].numberOr(centre.y), centre.y);
    double sx = positiveOr(c["sx"].numberOr(1), 1);
    // sy falls back to sx before the fit is applied, so that both are then multiplied by the same
    // ratio exactly once.
    double sy = positiveOr(c["sy"].numberOr(sx), sx);
    const double sw = positiveOr(c["screenWidth"].numberOr(kAbsentScreenWidth), kAbsentScreenWidth);
    const double sh = positiveOr(c["screenHeight"].numberOr(kAbsentScreenHeight), kAbsentScreenHeight);
    // The authored rectangle fits inside the screen, matched on its tighter side.
    const double fit = sw / sh <= w / h ? h / sh : w / sw;
    // An authored 1000 by 500 on a 1600 by 1000 screen has the ratio 2 against 1.6, so the width
    // decides: fit is 1.6 and the height takes 800 of the 1000 pixels.
    sx *= fit;
    sy *= fit;
    // From here on these six fields hold finite numbers, which initCameras relies on when it
    // dereferences number() without a check.
    e.set("px", px);
    e.set("py", py);
    e.set("sx", sx);
    e.set("sy", sy);
    e.set("screenWidth", sw);
    e.set("screenHeight", sh);
    return e;
}

Vec2 viewCentre(const Game& game) {
    return {game.play.view.screen.x, game.play.view.screen.y};
}

// Sets the scale in the view state and in the scene together, so that drawing and the code
// computing positions agree. The stored edges stay as they were until recomputeEdges runs, usually
// through defaultCamera.
void handScale(Game& game, double scale) {
    game.play.view.worldScale = scale;
    game.services.scene->setWorldScale(scale);
}

// Derives the four edges from the centre and the scale, which must not be zero. The one worldScale
// serves both axes. Whoever moves the centre or changes the scale has to call this afterwards, or
// the edges describe the earlier view.
void recomputeEdges(Game& game) {
    ViewTransform& v = game.play.view;
    const double halfW = screenWidth(game) / 2 / v.worldScale;
    const double halfH = screenHeight(game) / 2 / v.worldScale;
    v.screen.left = v.screen.x - halfW;
    v.screen.right = v.screen.x + halfW;
    v.screen.top = v.screen.y - halfH;
    v.screen.bottom = v.screen.y + halfH;
}

// The slider's meaning: 0 gives a, 1 gives b. s is not clamped, so 1.1 lies a tenth of the
// distance beyond b; doItAllCamera uses this to let the view be pulled past an end before it
// springs back.
CameraView blend(const CameraView& a, const CameraView& b, double s) {
    return {a.sx + (b.sx - a.sx) * s, a.px + (b.px - a.px) * s, a.py + (b.py - a.py) * s};
}

// The target is set to 0 or 1 throughout this code, 0 being the slingshot end, so the exact
// comparison holds.
double presetScaleOfCurrentEnd(const Game& game) {
    return game.play.cameraRig.cameraAnimationSliderTarget == 0 ? birdPreset(game).sx : castlePreset(game).sx;
}

void resetDoubleClick(Game& game) {
    game.frame.doubleClickState = 0;
    game.frame.doubleClickTimer = 0.0;
}

// The eased position and scale are kept apart from the view on screen. Copying the view into them
// before a change of camera makes the next easing start from what is shown instead of jumping to
// older values.
void easedValuesTakeView(Game& game) {
    PlayState& p = game.play;
    p.cameraRig.animationScreen = viewCentre(game);
    p.cameraRig.animationWorldScale = p.view.worldScale;
}

bool isRestart(const Game& game) {
    return !game.menu.levelRestartedFrom.empty();
}

} // namespace

namespace {

// Read every frame, and changed only by the set-up and the editor.
CameraPreset keptPreset(const Game& game, const DataValue& table, PlayState::CameraRig::PresetMemo& memo) {
    const double w = screenWidth(game), h = screenHeight(game);
    const DataTable* entry = table[game.deviceModel()].asTable();
    // The kept preset holds as long as the entry is the same table with the same change count and
    // the screen has the same size. The size matters because edges missing in the entry are
    // derived from it.
    if (entry && entry->identity() == memo.table && entry->changes() == memo.changes && w == memo.screenWidth &&
        h == memo.screenHeight) {
        return memo.preset;
    }
    const CameraPreset preset = readPreset(table, game.deviceModel(), w, h);
    // With no entry there is nothing to compare later, so the defaults are read afresh at each
    // call and the memo keeps its earlier content.
    if (entry) {
        memo = {entry->identity(), entry->changes(), w, h, preset};
    }
    return preset;
}

} // namespace

// The memo is filled although the game is const here, so its field has to stay mutable. The same
// goes for castlePreset.
CameraPreset birdPreset(const Game& game) {
    return keptPreset(game, game.play.objects.birdCameraData, game.play.cameraRig.birdPresetMemo);
}

CameraPreset castlePreset(const Game& game) {
    return keptPreset(game, game.play.objects.castleCameraData, game.play.cameraRig.castlePresetMemo);
}

// Prepares both views for a level in a fixed order: the structure first, as its centre is the
// fallback for the slingshot view, then the slingshot, then the limits, which need the edges of
// both. The tables in the level are rewritten in place with fitted values, so later reads get
// those and not the authored ones.
void initCameras(Game& game) {
    PlayState& p = game.play;
    ViewTransform& v = p.view;
    WorldState& level = p.objects;
    SceneRenderer& scene = *game.services.scene;
    const std::string& model = game.deviceModel();
    const double w = screenWidth(game), h = screenHeight(game);

    p.cameraRig.cameraFunction = levelStartCamera;
    p.cameraRig.leftSweep = p.cameraRig.rightSweep = false;
    p.cameraRig.forceSprings = false;
    p.cameraRig.animateScale = true;
    p.cameraRig.tempWorldScale.reset();
    // Wheel notches turned before the level belong to no view of it.
    game.services.input->setZoom(0);
    // Without a structure table the edges are computed straight from this scale, so it must be a
    // usable divisor before that.
    v.worldScale = positiveOr(v.worldScale, 1);

    // The structure view.
    if (level.castleCameraData.isTable()) {
        const bool legacy = isLegacy(level.castleCameraData);
        DataValue& e = completeAndFit(game, level.castleCameraData, viewCentre(game));
        const double sx = *std::as_const(e)["sx"].number();
        const double sy = *std::as_const(e)["sy"].number();
        // Keeps the scale as fitted to the present screen, for resetCameras to refit from if the
        // screen size changes later.
        p.cameraRig.originalCcd = PlayState::PresetScale{sx, sy};
        handScale(game, sx);
        double px = *std::as_const(e)["px"].number();
        double py = *std::as_const(e)["py"].number();
        if (legacy) {
            // The old form names the top-left corner plus half a screen, in pixels.
            const double left = px - w / 2, top = py - h / 2;
            // The mean of the left edge and the right edge, which is one scaled screen further on.
            // With w 1000, px 700 and sx 0.5, left is 200, the right edge 2200 and px becomes
            // 1200. The height below is scaled by sx too.
            px = (left + left + w / sx) / 2;
            py = (top + top + h / sx) / 2;
            e.set("px", px);
            e.set("py", py);
            // Converted once: a second set-up of the same level must not move it again.
            level.castleCameraData.set("version", "0.02");
        }
        v.screen.x = px;
        v.screen.y = py;
    } else {
        // A level without a structure table gets one made from the current view centre at scale 1,
        // already marked with the new version so it is not taken for the old form.
        DataValue entry = DataValue::table();
        entry.set("sx", 1);
        entry.set("sy", 1);
        entry.set("px", v.screen.x);
        entry.set("py", v.screen.y);
        level.castleCameraData = DataValue::table();
        level.castleCameraData.set("version", "0.02");
        level.castleCameraData.set(model, std::move(entry));
        p.cameraRig.originalCcd = PlayState::PresetScale{1, 1};
    }
    // Without a table of its own the structure view keeps its own edges, not the last view's.
    recomputeEdges(game);
    setEdges(level.castleCameraData[model], v.screen.left, v.screen.top, v.screen.right, v.screen.bottom);
    // Slider and target start at the structure end, which matches the view just set up.
    p.cameraRig.cameraAnimationSlider = 1;
    p.cameraRig.cameraAnimationSliderTarget = 1;
    defaultCamera(game);
    scene.setTheme(level.theme);

    // The slingshot view.
    const Vec2 structureCentre = viewCentre(game);
    if (level.birdCameraData.isTable()) {
        const bool legacy = isLegacy(level.birdCameraData);
        DataValue& e = completeAndFit(game, level.birdCameraData, structureCentre);
        const double sx = *std::as_const(e)["sx"].number();
        const double sy = *std::as_const(e)["sy"].number();
        double px = *std::as_const(e)["px"].number();
        double py = *std::as_const(e)["py"].number();
        if (legacy) {
            const double left = px - w / 2, top = py - h / 2;
            const double right = left + w / sx, bottom = top + h / sx;
            px = (left + right) / 2;
            py = (top + bottom) / 2;
            e.set("px", px);
            e.set("py", py);
            // e refers into the table, so its last use comes before the version field is added to
            // that same table.
            setEdges(e, left, top, right, bottom);
            level.birdCameraData.set("version", "0.02");
        } else {
            setEdges(e, px - w / 2 / sx, py - h / 2 / sy, px + w / 2 / sx, py + h / 2 / sy);
        }
    } else {
        DataValue entry = DataValue::table();
        entry.set("sx", 1);
        entry.set("sy", 1);
        entry.set("px", structureCentre.x);
        entry.set("py", structureCentre.y);
        setEdges(entry, structureCentre.x - w / 2, structureCentre.y - h / 2, structureCentre.x + w / 2,
                 structureCentre.y + h / 2);
        level.birdCameraData = DataValue::table();
        level.birdCameraData.set("version", "0.02");
        level.birdCameraData.set(model, std::move(entry));
    }

    // A second set-up fits with the ratio 1.
    for (DataValue* table : {&level.castleCameraData, &level.birdCameraData}) {
        (*table)[model].set("screenWidth", w);
        (*table)[model].set("screenHeight", h);
    }

    // Limits.
    const CameraPreset bird = birdPreset(game);
    const CameraPreset castle = castlePreset(game);
    // The view may go a fifth of a screen width beyond the slingshot view on the left and the
    // structure view on the right. With bird.left 0, castle.right 3000 and w 1000 the limits are
    // -200 and 3200.
    p.cameraRig.leftLimit = bird.left - 0.2 * w;
    p.cameraRig.rightLimit = castle.right + 0.2 * w;
    const double toWorld = v.physicsToWorld;
    // The limits are in view units and the level edges in physics units, hence the division. min
    // and max can widen the edges the level already has, but not narrow them.
    p.cast.levelLeftEdge = std::min(p.cast.levelLeftEdge, p.cameraRig.leftLimit / toWorld);
    p.cast.levelRightEdge = std::max(p.cast.levelRightEdge, p.cameraRig.rightLimit / toWorld);
    p.cameraRig.levelLimitMinX = p.cast.levelLeftEdge - 0.75 * w / toWorld;
    p.cameraRig.levelLimitMaxX = p.cast.levelRightEdge + 0.75 * w / toWorld;
    game.services.physics->setLevelLimits(p.cameraRig.levelLimitMinX, -10000, p.cameraRig.levelLimitMaxX, 20);
    // Never narrower than the wider of the two views, so the smallest scale stays at or below
    // both preset scales even when the views lie oddly (the structure left of the slingshot).
    p.cameraRig.maxLevelWidth =
        std::max(p.cameraRig.rightLimit - p.cameraRig.leftLimit, w / std::min(bird.sx, castle.sx));
    // The scale at which the widest allowed view just fills the screen. Limits 3400 apart on a
    // width of 1000 give about 0.294; if a preset scale is 0.25, the width becomes 4000 and the
    // result 0.25.
    p.cameraRig.minWorldScale = w / p.cameraRig.maxLevelWidth;
    // Lowest point the view may show, y growing downward. With h 600 and a smallest scale of 0.25
    // the view is 2400 high and the limit 480, so a fifth of the fully zoomed-out view lies below
    // y 0.
    p.cameraRig.groundLimit = h / (5 * p.cameraRig.minWorldScale);

    // A restart keeps the zoom the player had. Otherwise it begins at the larger preset scale;
    // since each view caps the zoom at its own preset, both then appear at their preset scales.
    if (!isRestart(game) || p.run.startedFromEditor || !p.cameraRig.currentZoomedScale) {
        p.cameraRig.currentZoomedScale = std::max(bird.sx, castle.sx);
    }
}

// Refits the structure scale to the present screen and hands the scene a scale changed in the same
// proportion, leaving view.worldScale alone. It starts from the scale kept at set-up, so repeated
// calls do not build on each other's result.
void resetCameras(Game& game) {
    PlayState& p = game.play;
    const CameraPreset castle = castlePreset(game);
    const PlayState::PresetScale original =
        p.cameraRig.originalCcd.value_or(PlayState::PresetScale{castle.sx, castle.sy});
    const double w = screenWidth(game), h = screenHeight(game);
    const double aspect = castle.screenWidth / castle.screenHeight;
    const double refitted =
        aspect <= w / h ? original.sx * h / castle.screenHeight : original.sx * w / castle.screenWidth;
    // With a kept scale and castle.sx of 1, a preset screen of 1000 by 500 and a present one of
    // 1500 by 1000, the width decides and refitted is 1.5. A world scale of 0.8 then becomes 1.2.
    p.cameraRig.tempWorldScale = p.view.worldScale * refitted / castle.sx;
    game.services.scene->setWorldScale(*p.cameraRig.tempWorldScale);
}

namespace {

// The views from presets already read: the camera step reads each table once a frame.
CameraView tempBirdCamera(const Game& game, const CameraPreset& bird, const CameraPreset& castle) {
    const PlayState& p = game.play;
    const double w = screenWidth(game), h = screenHeight(game);
    // The player's zoom is capped by the preset first and raised to the smallest scale second, so
    // the smallest scale wins if the two disagree.
    double scale = std::min(p.cameraRig.currentZoomedScale.value_or(bird.sx), bird.sx);
    scale = positiveOr(std::max(scale, p.cameraRig.minWorldScale), bird.sx);
    // At a preset scale that is also the smallest scale there is nothing to weigh: the view is
    // the preset's own.
    const double range = bird.sx - p.cameraRig.minWorldScale;
    const double weight =
        range > 1e-9 ? std::clamp((scale - p.cameraRig.minWorldScale) / range, 0.0, 1.0) : 1.0;
    // As the view zooms out, its height moves from the slingshot's toward the structure's, so the
    // two ends meet at one height at the smallest scale. With bird.sx 1, a smallest scale of 0.25
    // and scale 0.625, weight is 0.5 and heights 100 and 300 give 200.
    CameraView view{scale, bird.px, bird.py * weight + castle.py * (1 - weight)};
    const double bottom = view.py + h / 2 / scale;
    // The corrections depend on the visible extent, so they follow the choice of scale. This end
    // is held to the left limit, the structure end to the right one.
    if (bottom > p.cameraRig.groundLimit) {
        view.py -= bottom - p.cameraRig.groundLimit;
    }
    const double left = view.px - w / 2 / scale;
    if (left < p.cameraRig.leftLimit) {
        view.px += p.cameraRig.leftLimit - left;
    }
    return view;
}

// Built like the slingshot view, but the structure's height is not weighed, since it is the one
// the other view approaches.
CameraView tempCastleCamera(const Game& game, const CameraPreset& castle) {
    const PlayState& p = game.play;
    const double w = screenWidth(game), h = screenHeight(game);
    double scale = std::min(p.cameraRig.currentZoomedScale.value_or(castle.sx), castle.sx);
    scale = positiveOr(std::max(scale, p.cameraRig.minWorldScale), castle.sx);
    CameraView view{scale, castle.px, castle.py};
    const double bottom = view.py + h / 2 / scale;
    if (bottom > p.cameraRig.groundLimit) {
        view.py -= bottom - p.cameraRig.groundLimit;
    }
    const double right = view.px + w / 2 / scale;
    if (right > p.cameraRig.rightLimit) {
        view.px -= right - p.cameraRig.rightLimit;
    }
    return view;
}

} // namespace

CameraView getTempBirdCamera(const Game& game) {
    return tempBirdCamera(game, birdPreset(game), castlePreset(game));
}

CameraView getTempCastleCamera(const Game& game) {
    return tempCastleCamera(game, castlePreset(game));
}

// Holds the structure view for the opening, then starts the sweep and hands over to doItAllCamera,
// which takes effect from the next camera step.
void levelStartCamera(Game& game, double frameTime) {
    PlayState& p = game.play;
    const CameraPreset castle = castlePreset(game);
    if (p.camera.castleCameraTimer < kOpeningHold) {
        const bool restart = isRestart(game) && !p.run.startedFromEditor;
        // After a restart the hold uses the zoom carried over from before, limited for this end;
        // otherwise it uses the structure's preset scale.
        handScale(game, restart ? getTempCastleCamera(game).sx : castle.sx);
        p.view.screen.x = castle.px;
        p.view.screen.y = castle.py;
        p.camera.castleCameraTimer += frameTime;
        easedValuesTakeView(game);
        // A level first opened from the editor shows the preset's centre as it stands, without
        // being pushed inside the limits.
        if (!(p.run.startedFromEditor && !isRestart(game))) {
            repositionScreen(game);
        }
        defaultCamera(game);
        return;
    }
    // The timer is shared with launchCamera, so it goes back to zero once the hold is over.
    p.camera.castleCameraTimer = 0;
    p.cameraRig.cameraAnimationSlider = 1;
    p.cameraRig.cameraAnimationSliderTarget = 0;
    // A positive speed carries the slider toward 0. doItAllCamera divides by the distance between
    // the views and by bird.sx, so if that distance equals the presets' own, the sweep takes about
    // bird.sx seconds.
    p.camera.sweepSpeed = castle.px - birdPreset(game).px;
    p.taps.showTapIcon = false;
    p.cameraRig.cameraFunction = doItAllCamera;
    easedValuesTakeView(game);
    defaultCamera(game);
}

// Runs in a fixed order: zoom input, the two end views at that zoom, the slider's springs, then
// either the free view or the view widened around a target. The slider decides the view between
// the ends in both modes. It finishes with defaultCamera, which brings edges and scene up to date.
void doItAllCamera(Game& game, double frameTime) {
    PlayState& p = game.play;
    ViewTransform& v = p.view;
    const double w = screenWidth(game), h = screenHeight(game);
    const CameraPreset bird = birdPreset(game);
    const CameraPreset castle = castlePreset(game);

    // The zoom input.
    if (p.camera.zoomLevel != p.camera.oldZoomLevel) {
        // zoomLevel is a running total, so the change since the last step is what counts;
        // oldZoomLevel catches up below so that a notch is applied once.
        double zoom = p.cameraRig.currentZoomedScale.value_or(std::max(bird.sx, castle.sx)) +
                      (p.camera.zoomLevel - p.camera.oldZoomLevel);
        zoom = std::max(std::min(zoom, presetScaleOfCurrentEnd(game)), p.cameraRig.minWorldScale);
        p.cameraRig.currentZoomedScale = zoom;
        p.camera.oldZoomLevel = p.camera.zoomLevel;
        // The eased scale jumps to the new zoom, so the input answers at once instead of being
        // eased in.
        p.cameraRig.animationWorldScale = zoom;
    }

    const CameraView tb = tempBirdCamera(game, bird, castle);
    const CameraView tc = tempCastleCamera(game, castle);
    double k = easing(3.5, frameTime);
    // 1 while the screen has the width it had at set-up; a later change of width scales the follow
    // zoom by this ratio.
    const double r = w / castle.screenWidth;
    // Divides the slider's movements below. The floor of 1 prevents a division by zero when the
    // views coincide and a reversed direction when the structure lies to the left.
    const double span = std::max(tc.px - tb.px, 1.0);

    // The slider springs back from beyond an end.
    double& s = p.cameraRig.cameraAnimationSlider;
    p.cameraRig.animateScale = true;
    if (s < 0) {
        // From -0.1 the slider goes to -0.07, still past -0.01, so the scale is held, as blending
        // beyond an end would change the zoom too. From -0.013 it reaches -0.0091 and the scale
        // eases again. Any sweep ends here, or it would work against the spring.
        s += (0 - s) * kSliderSpring;
        if (s < -0.01) {
            p.cameraRig.animateScale = false;
        }
        p.cameraRig.forceSprings = true;
        p.camera.sweepSpeed = 0;
    } else if (s > 1) {
        s += (1 - s) * kSliderSpring;
        if (s > 1.01) {
            p.cameraRig.animateScale = false;
        }
        p.cameraRig.forceSprings = true;
        p.camera.sweepSpeed = 0;
    } else {
        p.cameraRig.forceSprings = false;
        // Between the ends the target is rewritten each step to the nearer end, so a target set
        // elsewhere may be replaced here. A sweep is carried across the middle by sweepSpeed.
        p.cameraRig.cameraAnimationSliderTarget = s < 0.5 ? 0 : 1;
    }

    const WorldObject* target = nullptr;
    if (p.camera.cameraTargetObject) {
        auto it = p.objects.world.find(*p.camera.cameraTargetObject);
        if (it != p.objects.world.end()) {
            target = &it->second;
        } else {
            // The target is held by name and may have left the world. Forgetting it lets this same
            // step continue in free mode.
            p.camera.cameraTargetObject.reset();
        }
    }

    if (!target) {
        // Free mode: the slider's view, eased.
        if (!game.services.input->held("LBUTTON") && p.camera.sweepSpeed == 0) {
            // With no finger down and no sweep the slider settles on the nearer end.
            s += (p.cameraRig.cameraAnimationSliderTarget - s) * kSliderSpring;
        } else if (!p.cameraRig.forceSprings) {
            // While the view is dragged or sweeping it follows the slider exactly, since easing
            // would make it lag behind the finger. Past an end the easing stays on.
            k = 1;
        }
        // Turns a speed in pixels into a share of the slider. Speed 500 over 0.02 s is 10 pixels,
        // at bird.sx 0.5 that is 20 units, and with a span of 1000 the slider moves by 0.02.
        // Positive speed leads to the slingshot.
        s -= frameTime * p.camera.sweepSpeed / (span * bird.sx);
        const CameraView goal = blend(tb, tc, s);
        p.cameraRig.animationScreen = {ease(p.cameraRig.animationScreen.x, goal.px, k),
                                       ease(p.cameraRig.animationScreen.y, goal.py, k)};
        if (p.cameraRig.animateScale) {
            p.cameraRig.animationWorldScale = ease(p.cameraRig.animationWorldScale, goal.sx, k);
        }
        v.screen.x = p.cameraRig.animationScreen.x;
        v.screen.y = p.cameraRig.animationScreen.y;
        handScale(game, p.cameraRig.animationWorldScale);
        // Needs the scale just handed over to know the visible extent. It corrects the view alone;
        // the eased values keep the uncorrected goal.
        repositionScreen(game);
    } else {
        // Follow mode: the slider's view widened to hold the target.
        const double tx = target->x * v.physicsToWorld;
        const double ty = target->y * v.physicsToWorld;
        if (target->xVel > 0) {
            // A target flying right pushes the slider toward the structure at ten times its own
            // speed, up to 1. At 100 units per second, 0.02 s and a span of 1000 this adds 0.02. A
            // target flying left does not pull it back.
            s = std::min(s + target->xVel * v.physicsToWorld * frameTime * 10 / span, 1.0);
        }
        const CameraView goal = blend(tb, tc, s);
        p.cameraRig.animationWorldScale = ease(p.cameraRig.animationWorldScale, goal.sx, k);
        p.cameraRig.animationScreen = {ease(p.cameraRig.animationScreen.x, goal.px, k),
                                       ease(p.cameraRig.animationScreen.y, goal.py, k)};
        const double eased = positiveOr(p.cameraRig.animationWorldScale, goal.sx);
        // Each side reaches to the slider view's edge or to the target plus its margin, whichever
        // is further out. With the edge at 0 and the target at 30, left becomes -20.
        double left = std::min(p.cameraRig.animationScreen.x - w / 2 / eased, tx - kFollowMargin);
        double right = std::max(p.cameraRig.animationScreen.x + w / 2 / eased, tx + kFollowMargin);
        const double top = std::min(p.cameraRig.animationScreen.y - h / 2 / eased, ty - kFollowMargin);
        const double bottom = std::max(p.cameraRig.animationScreen.y + h / 2 / eased, ty + kFollowMargin);
        left = std::max(left, p.cameraRig.leftLimit);
        right = std::min(right, p.cameraRig.rightLimit);
        // The smaller ratio makes both width and height fit: 2000 by 1500 units on 1000 by 600
        // pixels give 0.5 and 0.4, so 0.4. The floors of 1 cover a rectangle left empty or
        // inverted by the limits.
        double f = std::min(w / std::max(right - left, 1.0), h / std::max(bottom - top, 1.0)) * r;
        // Zooms out, never in, and never past the whole width between the limits: a bird far
        // above that shows by the off-screen arrow.
        f = std::max(std::min(f, eased), p.cameraRig.minWorldScale);
        double goalX = (left + right) / 2;
        const double goalY = (top + bottom) / 2;
        if (goalX + w / 2 / f > p.cameraRig.rightLimit) {
            // Slides the view back until its right edge lies on the limit, narrowing it if the
            // left limit is reached first. With w 1000, f 0.5 and a limit of 3000, a goalX of 2200
            // would show up to 3200; left becomes 1000 and goalX 2000.
            right = p.cameraRig.rightLimit;
            left = std::max(p.cameraRig.rightLimit - w / f, p.cameraRig.leftLimit);
            goalX = (left + right) / 2;
            f = w / std::max(right - left, 1.0) * r;
        } else if (goalX - w / 2 / f < p.cameraRig.leftLimit) {
            left = p.cameraRig.leftLimit;
            right = std::min(p.cameraRig.leftLimit + w / f, p.cameraRig.rightLimit);
            goalX = (left + right) / 2;
            f = w / std::max(right - left, 1.0) * r;
        }
        // The shown view is eased separately, with animationWorldScale2 as its scale, while
        // animationScreen and animationWorldScale go on following the slider. Mixing the two sets
        // would feed the widening back into the next frame's rectangle.
        v.screen.x = ease(v.screen.x, goalX, k);
        v.screen.y = ease(v.screen.y, goalY, k);
        p.cameraRig.animationWorldScale2 = ease(p.cameraRig.animationWorldScale2, f, k);
        handScale(game, p.cameraRig.animationWorldScale2);
        p.cameraRig.forceSprings = true;
        // Following ends at the limits. The eased values take over the view as shown, so free mode
        // continues from there without a jump.
        if (tx >= p.cameraRig.rightLimit || tx <= p.cameraRig.leftLimit) {
            p.camera.cameraTargetObject.reset();
            easedValuesTakeView(game);
        }
    }
    defaultCamera(game);
}

void launchCamera(Game& game, double frameTime) {
    PlayState& p = game.play;
    if (p.camera.castleCameraTimer < 3) {
        p.camera.castleCameraTimer += frameTime;
        // Called during the wait as well, so that edges and shake stay current while the view
        // stands still.
        defaultCamera(game);
        return;
    }
    const CameraPreset bird = birdPreset(game);
    const CameraPreset castle = castlePreset(game);
    const double k = easing(4, frameTime);
    p.cameraRig.animationWorldScale = ease(p.cameraRig.animationWorldScale, bird.sx, k);
    p.cameraRig.animationScreen = {ease(p.cameraRig.animationScreen.x, bird.px, k),
                                   ease(p.cameraRig.animationScreen.y, bird.py, k)};
    // Views at one place are still taken as a world unit apart.
    double apart = bird.px - castle.px;
    if (std::abs(apart) < 1) {
        apart = -1;
    }
    // Recovers the slider from the eased position, so doItAllCamera could take over at any moment.
    // With the slingshot at 0, the structure at 1000 and the view at 250, it is -250 / -1000 =
    // 0.25.
    p.cameraRig.cameraAnimationSlider = (bird.px - p.cameraRig.animationScreen.x) / apart;
    p.view.screen.x = p.cameraRig.animationScreen.x;
    p.view.screen.y = p.cameraRig.animationScreen.y;
    handScale(game, p.cameraRig.animationWorldScale);
    // Easing approaches its goal without quite reaching it, so within these tolerances the view is
    // set exactly on the preset and defaultCamera takes over, which holds it there.
    if (std::abs(p.cameraRig.animationWorldScale - bird.sx) <= 0.05 &&
        std::abs(p.view.screen.x - bird.px) <= 5 && std::abs(p.view.screen.y - bird.py) <= 5) {
        p.view.screen.x = bird.px;
        p.view.screen.y = bird.py;
        handScale(game, bird.sx);
        p.cameraRig.cameraFunction = defaultCamera;
        p.camera.castleCameraTimer = 0;
        p.cameraRig.cameraAnimationSlider = 0;
    }
    defaultCamera(game);
}

// Serves as a camera step that stands still and as the closing call of the other steps. The scale
// and centre are repaired before the edges are computed, since one bad number would spread to all
// four.
void defaultCamera(Game& game, double) {
    PlayState& p = game.play;
    ViewTransform& v = p.view;
    // Last line of defence: a view that lost its numbers shows the slingshot again.
    if (!std::isfinite(v.worldScale) || v.worldScale <= 0) {
        v.worldScale = positiveOr(p.cameraRig.minWorldScale, 1);
    }
    if (!std::isfinite(v.screen.x) || !std::isfinite(v.screen.y)) {
        const CameraPreset bird = birdPreset(game);
        v.screen.x = bird.px;
        v.screen.y = bird.py;
    }
    recomputeEdges(game);
    // The shake is added to what the scene receives, not to the stored view, so offsets do not
    // pile up and position calculations are unaffected.
    game.services.scene->setViewTopLeft(v.screen.left + p.cameraRig.cameraShakeX,
                                        v.screen.top + p.cameraRig.cameraShakeY);
}

void runCameraStep(Game& game, double frameTime) {
    // Copied before the call because steps such as levelStartCamera assign cameraFunction while
    // running. The new step begins with the next call; with none set the view stands still.
    PlayState::CameraStep step =
        game.play.cameraRig.cameraFunction ? game.play.cameraRig.cameraFunction : defaultCamera;
    step(game, frameTime);
}

// Brings scale and centre inside the limits but leaves the edges stale, so a call to defaultCamera
// must follow. The left side is corrected last and wins when the view is wider than the space
// between the limits.
void repositionScreen(Game& game) {
    PlayState& p = game.play;
    ViewTransform& v = p.view;
    const double w = screenWidth(game), h = screenHeight(game);
    if (v.worldScale < p.cameraRig.minWorldScale) {
        handScale(game, p.cameraRig.minWorldScale);
    }
    const double scale = positiveOr(v.worldScale, 1);
    const double bottom = v.screen.y + h / 2 / scale;
    if (bottom > p.cameraRig.groundLimit) {
        v.screen.y -= bottom - p.cameraRig.groundLimit;
    }
    const double right = v.screen.x + w / 2 / scale;
    if (right > p.cameraRig.rightLimit) {
        v.screen.x -= right - p.cameraRig.rightLimit;
    }
    const double left = v.screen.x - w / 2 / scale;
    if (left < p.cameraRig.leftLimit) {
        v.screen.x += p.cameraRig.leftLimit - left;
    }
}

void updateCameraShake(Game& game) {
    PlayState& p = game.play;
    p.cameraRig.cameraShakeX = 0;
    p.cameraRig.cameraShakeY = 0;
    if (p.warden.cameraShake && *p.warden.cameraShake != 0 && std::isfinite(*p.warden.cameraShake)) {
        // The bound is applied before the cast, since converting a double outside the range of int
        // is undefined. The cast drops fractions, so a strength below 1 gives a range of just 0.
        const int a = static_cast<int>(std::min(std::abs(*p.warden.cameraShake), 1e6));
        p.cameraRig.cameraShakeX = randomInt(game, -a, a);
        p.cameraRig.cameraShakeY = randomInt(game, -a, a);
    }
}

// Waits until the window has run out, so that a second tap can still arrive before the first is
// acted on. Three or more taps do nothing.
void evaluateCameraTaps(Game& game, double frameTime) {
    PlayState& p = game.play;
    if (!p.taps.tapStarted) {
        return;
    }
    p.taps.tapTimer += frameTime;
    if (p.taps.tapTimer <= kTapTime) {
        return;
    }
    if (p.taps.tapCount == 1 && p.taps.showTapIcon) {
        returnToSlingshotView(game);
    } else if (p.taps.tapCount == 2) {
        // Changes the goal and not the eased scale, so the view glides to the preset zoom, unlike
        // the jump after wheel input.
        p.cameraRig.currentZoomedScale = presetScaleOfCurrentEnd(game);
    }
    // Cleared even when no tap was counted: a press held longer than the window ends its tap here,
    // and its later release counts for nothing.
    p.taps.tapTimer = 0;
    p.taps.tapCount = 0;
    p.taps.tapStarted = false;
}

void cameraPress(Game& game) {
    PlayState& p = game.play;
    const Vec2 cursor{game.services.input->cursorX(), game.services.input->cursorY()};
    p.pointer.draggingStartPosScreen = cursor;
    p.pointer.oldCursor = cursor;
    // A second press within the window keeps the first position, so the releases of a double tap
    // are both measured from where the first press landed.
    if (!p.taps.tapStarted) {
        p.taps.tapStarted = true;
        p.taps.tapPosition = cursor;
        p.taps.tapTimer = 0;
    }
}

void beginDrag(Game& game, double frameTime) {
    PlayState& p = game.play;
    p.band.dragStarted = true;
    // Starts with a sample without movement; its time still counts in the mean speed that
    // cameraSwipe takes. The index counts from 1.
    p.camera.dragSamples.assign(1, PlayState::DragSample{0, 0, frameTime});
    p.camera.dragSampleIndex = 1;
}

void recordDragSample(Game& game, Vec2 movement, double frameTime) {
    PlayState& p = game.play;
    // Runs 1 to 5 and back to 1, so the oldest of five samples is overwritten and the swipe speed
    // reflects the end of the drag.
    p.camera.dragSampleIndex = p.camera.dragSampleIndex % 5 + 1;
    const auto at = static_cast<std::size_t>(p.camera.dragSampleIndex - 1);
    if (p.camera.dragSamples.size() <= at) {
        // Grows the list to the slot being written; slots skipped on the way hold zeros and do not
        // affect the sums.
        p.camera.dragSamples.resize(at + 1, PlayState::DragSample{0, 0, 0});
    }
    p.camera.dragSamples[at] = {movement.x, movement.y, frameTime};
}

void cameraDragStep(Game& game, Vec2 movement) {
    PlayState& p = game.play;
    const double apart = castlePreset(game).px - birdPreset(game).px;
    // With the structure less than a unit to the right there is no way to move along. Otherwise
    // 100 pixels to the right, with 1000 units between the views and scale 0.5, lower the slider
    // by 0.2.
    if (apart > 1) {
        // The level follows the finger.
        p.cameraRig.cameraAnimationSlider -= movement.x / (apart * p.view.worldScale);
        p.camera.sweepSpeed = 0;
        p.cameraRig.cameraFunction = doItAllCamera;
    }
    if (deviceModelOf(game).dragZooms && (movement.x != 0 || movement.y != 0)) {
        const double angle = std::abs(std::atan2(movement.y, movement.x));
        // The absolute angle folds up and down together, so this accepts movement within about 30
        // degrees of vertical. 80 pixels downward then raise zoomLevel by 0.1, which doItAllCamera
        // picks up as a difference.
        if (angle > 0.3333 * std::numbers::pi && angle < 0.6666 * std::numbers::pi) {
            p.camera.zoomLevel += movement.y * 0.00125;
        }
    }
}

void cameraSwipe(Game& game) {
    PlayState& p = game.play;
    const InputState& input = *game.services.input;
    double sumDx = 0, sumDt = 0;
    for (const PlayState::DragSample& sample : p.camera.dragSamples) {
        sumDx += sample.dx;
        sumDt += sample.dt;
    }
    // The mean speed over the kept samples, in pixels per second: five of 10 pixels and 0.02 s
    // give 50 / 0.1 = 500. Without any recorded time it is 0.
    double v = sumDt > 0 ? sumDx / sumDt : 0;
    if (!std::isfinite(v)) {
        v = 0;
    }
    const Vec2 cursor{input.cursorX(), input.cursorY()};
    const Vec2 start = p.pointer.draggingStartPosScreen;
    const bool travelled = input.touches().size() == 1 &&
                           distance(cursor.x, cursor.y, start.x, start.y) > 0.1 * screenWidth(game);
    // A release counts as a swipe if a lone touch travelled over a tenth of the screen width or if
    // the speed exceeds 200. Otherwise any sweep stops and the slider settles by itself.
    if (!(travelled || std::abs(v) > 200)) {
        p.camera.sweepSpeed = 0;
        return;
    }
    if (v != 0) {
        // The direction flag comes from the whole path, the sign of the speed from the last
        // samples. cameraReleaseEnd sweeps when both agree, so a drag reversed at its end does not
        // set it off.
        if (std::abs(cursor.x - start.x) > std::abs(cursor.y - start.y)) {
            (cursor.x < start.x ? p.cameraRig.leftSweep : p.cameraRig.rightSweep) = true;
        }
        // Keeps the direction and bounds the size: a long but slow drag at -50 leaves at -200, so
        // the sweep does not crawl.
        v = std::copysign(std::clamp(std::abs(v), 200.0, 5000.0), v);
    }
    p.camera.sweepSpeed = v;
}

// Expects sweepSpeed and the sweep flags as cameraSwipe leaves them. A negative speed leads to the
// structure, a positive one to the slingshot.
void cameraReleaseEnd(Game& game) {
    PlayState& p = game.play;
    p.camera.dragSamples.clear();
    if (p.cameraRig.leftSweep && p.camera.sweepSpeed < 0) {
        p.cameraRig.cameraFunction = doItAllCamera;
        p.cameraRig.cameraAnimationSliderTarget = 1;
        // Below 0 the spring in doItAllCamera would set sweepSpeed to zero and cancel the sweep on
        // its first step. The cap at 1 in the other direction does the same for that end.
        p.cameraRig.cameraAnimationSlider = std::max(p.cameraRig.cameraAnimationSlider, 0.0);
        resetDoubleClick(game);
    }
    if (p.cameraRig.rightSweep && p.camera.sweepSpeed > 0) {
        easedValuesTakeView(game);
        p.cameraRig.cameraFunction = doItAllCamera;
        p.cameraRig.cameraAnimationSliderTarget = 0;
        p.cameraRig.cameraAnimationSlider = std::min(p.cameraRig.cameraAnimationSlider, 1.0);
        // The player is already returning by hand, so the automatic return is called off, and
        // dropping the target keeps doItAllCamera from staying in follow mode.
        p.camera.allowResetToBirdCamera = false;
        p.camera.cameraTargetObject.reset();
        resetDoubleClick(game);
        p.taps.showTapIcon = false;
        p.taps.showTapTimer = 0;
    }
    const InputState& input = *game.services.input;
    if (p.taps.tapStarted && distance(input.cursorX(), input.cursorY(), p.taps.tapPosition.x,
                                      p.taps.tapPosition.y) < game.config.tapRadius) {
        // A release near the press counts as a tap and restarts the window, leaving time for
        // another.
        p.taps.tapCount += 1;
        p.taps.tapTimer = 0;
    }
}

void cameraRestAndTapHint(Game& game, double frameTime) {
    PlayState& p = game.play;
    const PhysicsWorld& physics = *game.services.physics;
    // The automatic return: half a second of rest in total, counted over frames of rest.
    if (p.camera.allowResetToBirdCamera && !physics.anyBodyMoving() && !physics.strictMoving() &&
        !p.levelEnd.levelCompleted && !p.shot.birdSpecialtyAvailable) {
        // A timer at or below zero means no wait is under way. Movement interrupts the countdown
        // without reloading it.
        if (p.camera.cameraResetTimer <= 0) {
            p.camera.cameraResetTimer = 0.5;
        }
        p.camera.cameraResetTimer -= frameTime;
        if (p.camera.cameraResetTimer <= 0) {
            // This also clears allowResetToBirdCamera, so the return happens once per launch.
            returnToSlingshotView(game);
        }
    }
    // The tap permission.
    if (p.taps.showTapTimer <= 0 && p.cameraRig.cameraAnimationSliderTarget == 1 &&
        !p.shot.birdSpecialtyAvailable && !p.camera.cameraTargetObject) {
        p.taps.showTapTimer = 0.5;
    }
    // At the slingshot end there is nowhere to return to. Clearing the timer here also skips the
    // countdown below.
    if (p.cameraRig.cameraAnimationSliderTarget == 0) {
        p.taps.showTapTimer = 0;
        p.taps.showTapIcon = false;
    }
    if (p.taps.showTapTimer > 0) {
        p.taps.showTapTimer -= frameTime;
        if (p.taps.showTapTimer <= 0) {
            p.taps.showTapIcon = true;
        }
    }
}

// Starts a sweep and leaves any target in place; returnToSlingshotView drops it as well, without
// which doItAllCamera would go on following it.
void sweepToSlingshot(Game& game) {
    PlayState& p = game.play;
    p.cameraRig.cameraFunction = doItAllCamera;
    p.camera.sweepSpeed = castlePreset(game).px - birdPreset(game).px;
    p.cameraRig.cameraAnimationSliderTarget = 0;
    p.cameraRig.cameraAnimationSlider = std::min(p.cameraRig.cameraAnimationSlider, 1.0);
}

void returnToSlingshotView(Game& game) {
    PlayState& p = game.play;
    sweepToSlingshot(game);
    p.camera.allowResetToBirdCamera = false;
    p.taps.showTapIcon = false;
    p.taps.showTapTimer = 0;
    p.camera.cameraTargetObject.reset();
    p.shot.flyingBird.reset();
}

void followLaunchedBird(Game& game, const std::string& bird, bool fliesRight) {
    PlayState& p = game.play;
    p.camera.cameraTargetObject = bird;
    p.cameraRig.cameraFunction = doItAllCamera;
    p.cameraRig.cameraAnimationSliderTarget = fliesRight ? 1 : 0;
    // All eased values start from the shown view, including animationWorldScale2, which
    // easedValuesTakeView does not set and which would otherwise begin at the scale of an earlier
    // flight.
    p.cameraRig.animationScreen = viewCentre(game);
    p.cameraRig.animationWorldScale = p.view.worldScale;
    p.cameraRig.animationWorldScale2 = p.view.worldScale;
    p.camera.allowResetToBirdCamera = true;
    p.taps.showTapIcon = false;
    // Zero makes the rest countdown start at its full half second for this launch, whatever an
    // earlier one left over.
    p.camera.cameraResetTimer = 0;
    p.taps.showTapTimer = 0;
    // cameraRestAndTapHint does not count rest while strictMoving() holds, so this guards against
    // an early return right after the launch.
    game.services.physics->raiseStrictMoving();
}

// The centre and the stored edges are not touched, so the edges fit the new scale again only after
// defaultCamera has run.
void resetWorldScale(Game& game) {
    handScale(game, 1);
}

} // namespace nf
