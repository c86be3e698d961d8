// The editor's edits of the live level (see editor_edits.h).
#include "editor/editor_edits.h"

#include "editor/editor_files.h"
#include "editor/editor_selection.h"
#include "frame/game.h"
#include "play/destruction.h"
#include "play/object_catalogue.h"
#include "play/object_factory.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace nf {

namespace {

// 45 degrees, so eight turns make a full circle.
constexpr double kQuarterTurn = std::numbers::pi / 4;
// An arrow held this long moves the selection every frame.
constexpr double kNudgeRepeatDelay = 0.3;

// The result points at the level's own entry, so writing through it changes the level. It must not
// be kept once that object may have been removed.
WorldObject* liveObject(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

// Places a body outright (physics units); the entry follows even when the world does not.
void placeAt(Game& game, WorldObject& object, double x, double y) {
    game.services.physics->placeBody(object.name, x, y);
    object.x = x;
    object.y = y;
}

// As in placeAt, the physics body and the level's entry change together; dragging and turning
// compute the next angle from the entry, not from the body.
void turnTo(Game& game, WorldObject& object, double angle) {
    game.services.physics->setRotation(object.name, angle);
    object.angle = angle;
}

// The selection's objects that are still in the level.
std::vector<WorldObject*> selected(Game& game) {
    // A name whose object has gone is skipped but stays in the selection. The result keeps the
    // selection's order and can be shorter than it.
    std::vector<WorldObject*> out;
    for (const std::string& name : game.editor.selectedObjects) {
        if (WorldObject* object = liveObject(game, name)) {
            out.push_back(object);
        }
    }
    return out;
}

const DataTable* catalogueTable(const Game& game, std::string_view name) {
    return game.data.blockTable[name].asTable();
}

bool fitsTheme(const DataValue& definition, const std::string& theme) {
    // A definition that names no theme fits every theme.
    const std::string* own = definition["theme"].string();
    return !own || *own == theme;
}

// The last definition of the catalogue in `group` at `index` that fits `theme`.
const DataTable::Entry* variantFor(const Game& game, const DataValue& group, const DataValue& index,
                                   const std::string& theme) {
    const DataTable* blocks = catalogueTable(game, "blocks");
    // Without both a group and a position there is nothing to match other definitions by, so such
    // an object has no variant.
    if (!blocks || group.isNil() || index.isNil()) {
        return nullptr;
    }
    const DataTable::Entry* found = nullptr;
    for (const DataTable::Entry& entry : blocks->named()) {
        const DataValue& definition = entry.second;
        if (definition["group"] == group && definition["groupIndex"] == index &&
            fitsTheme(definition, theme)) {
            found = &entry;
        }
    }
    return found;
}

// Gives every object of a definition themed otherwise the theme's variant; true when one changed.
bool dressForTheme(Game& game, const std::string& theme) {
    bool changed = false;
    for (auto& [name, object] : game.play.objects.world) {
        const DataValue& definition = getObjectDefinition(game, name);
        const std::string* own = definition["theme"].string();
        // Objects of unthemed definitions, and those already in this theme, keep their look and do
        // not count as a change.
        if (!own || *own == theme) {
            continue;
        }
        const DataTable::Entry* variant =
            variantFor(game, definition["group"], definition["groupIndex"], theme);
        if (!variant) {
            continue;
        }
        const std::string sprite = variant->second["sprite"].stringOr("");
        // The entry's sprite, its damage sprite and the body's sprite must agree, so all three
        // take the variant's. Place, angle and the body itself are left alone.
        object.definition = variant->first;
        object.sprite = sprite;
        object.state.damageSprite = sprite;
        game.services.physics->setSprite(name, sprite);
        changed = true;
    }
    return changed;
}

void wrapIndex(Game& game) {
    EditorState& editor = game.editor;
    const DataTable* groups = catalogueTable(game, "groups");
    const DataValue* group = groups && editor.currentGroup ? groups->find(*editor.currentGroup) : nullptr;
    if (!group) {
        return;
    }
    // A group without a last index has a single position, the first. With positions 1 to 5, an
    // index of 6 wraps to 1 and an index of 0 wraps to 5.
    const int first = static_cast<int>((*group)["firstIndex"].numberOr(1));
    const int last = static_cast<int>((*group)["lastIndex"].numberOr(first));
    if (editor.currentGroupIndex > last) {
        editor.currentGroupIndex = first;
    } else if (editor.currentGroupIndex < first) {
        editor.currentGroupIndex = last;
    }
}

} // namespace

void setPositions(Game& game, double dx, double dy) {
    // The step arrives in world units while entries hold physics units: with a physicsScale of
    // 0.05, a step of 10 moves an object by 0.5.
    const double toPhysics = game.play.view.physicsScale;
    for (WorldObject* object : selected(game)) {
        placeAt(game, *object, object->x + dx * toPhysics, object->y + dy * toPhysics);
        game.services.physics->wake(object->name);
    }
    game.editor.levelSaved = false;
}

void placeAndPaste(Game& game) {
    PlayState& play = game.play;
    EditorState& editor = game.editor;
    const InputState& input = *game.services.input;
    // Recorded before the "SPACE" test, so it is up to date even when nothing is placed;
    // dragSelection measures the pointer's movement from here.
    play.pointer.oldCursor = {input.cursorX(), input.cursorY()};
    if (input.held("SPACE")) {
        return;
    }
    bool made = false;
    const Vec2 at = play.pointer.cursorPhysics;
    // This and the clipboard below are independent: when both are set, one press places the single
    // object and pastes the group. A failure is reported and does not stop the rest.
    if (editor.objectToAdd) {
        Result<std::string> placed =
            createPlacedObject(game, *editor.objectToAdd, std::nullopt, at.x, at.y, editor.objectToAddAngle);
        if (placed) {
            // The new object replaces the selection, so a drag that follows moves it and nothing
            // else.
            editor.selectedObjects = {*placed.value};
            made = true;
        } else {
            editorMessage(game, "could not place " + *editor.objectToAdd + ": " + placed.error);
        }
    }
    if (editor.copiedObjects) {
        for (const auto& [name, entry] : *editor.copiedObjects) {
            // Clipboard positions are offsets from the copied group's centre, which puts that
            // centre at the pointer: an offset of -2 with the pointer at 30 lands at 28.
            Result<std::string> pasted = createPlacedObject(game, entry.definition, std::nullopt,
                                                            at.x + entry.x, at.y + entry.y, entry.angle);
            if (pasted) {
                made = true;
            } else {
                editorMessage(game, "could not paste " + name + ": " + pasted.error);
            }
        }
    }
    if (made) {
        editor.levelSaved = false;
    }
}

void dragSelection(Game& game) {
    PlayState& play = game.play;
    const InputState& input = *game.services.input;
    // The movement since oldCursor is applied in full on each call and oldCursor is only read
    // here. The caller has to refresh it between calls, or the same movement is added again.
    const double moveX = input.cursorX() - play.pointer.oldCursor.x;
    const double moveY = input.cursorY() - play.pointer.oldCursor.y;
    // Screen pixels per physics unit: with a worldScale of 2 and a physicsToWorld of 20 it is 40,
    // so a drag of 80 pixels moves an object by 2 units.
    const double toPhysics = play.view.worldScale * play.view.physicsToWorld;
    const bool turning = input.held("CONTROL");
    for (WorldObject* object : selected(game)) {
        game.services.physics->wake(object->name);
        if (turning) {
            // Only sideways movement turns: 90 pixels to the right add half of pi, and vertical
            // movement is ignored. Each object turns in place.
            turnTo(game, *object, object->angle + moveX * std::numbers::pi / 180);
        } else {
            placeAt(game, *object, object->x + moveX / toPhysics, object->y + moveY / toPhysics);
        }
    }
    game.editor.levelSaved = false;
}

void deleteSelection(Game& game) {
    // A copy, so the loop does not depend on whether removing an object also edits the selection.
    const std::vector<std::string> doomed = game.editor.selectedObjects;
    for (const std::string& name : doomed) {
        removeWorldObject(game, name);
    }
    game.editor.selectedObjects.clear();
    game.editor.levelSaved = false;
}

void nudgeSelection(Game& game, double frameTime) {
    EditorState& editor = game.editor;
    const InputState& input = *game.services.input;
    const bool left = input.held("LEFT"), right = input.held("RIGHT");
    const bool up = input.held("UP"), down = input.held("DOWN");
    if (!(left || right || up || down)) {
        // Zero marks a fresh press, so letting go of all four arrows makes the next press step at
        // once.
        editor.blockMoveTimer = 0;
        return;
    }
    if (editor.selectedObjects.empty()) {
        return;
    }
    const bool shift = input.held("SHIFT"), control = input.held("CONTROL");
    const double step = shift ? (control ? 100 : 10) : (control ? 0 : 1);
    // With frames of 0.125 seconds the first call steps at 0, the calls at 0.125 and 0.25 wait,
    // and from 0.375 on each call steps.
    if (editor.blockMoveTimer == 0 || editor.blockMoveTimer > kNudgeRepeatDelay) {
        const std::pair<bool, Vec2> arrows[] = {
            {left, {-step, 0}}, {right, {step, 0}}, {up, {0, -step}}, {down, {0, step}}};
        // Held arrows are applied one after another, so two neighbouring ones move diagonally and
        // two opposite ones cancel out.
        for (const auto& [held, by] : arrows) {
            if (held) {
                setPositions(game, by.x, by.y);
            }
        }
    }
    editor.blockMoveTimer += frameTime;
}

void turnQuarter(Game& game) {
    EditorState& editor = game.editor;
    if (editor.copiedObjects) {
        // Taken once before the loop, because the entries move during it and the centre must stay
        // fixed for all of them.
        const ListBounds centre = getObjectListBounds(*editor.copiedObjects);
        const double c = std::cos(kQuarterTurn), s = std::sin(kQuarterTurn);
        for (auto& [name, entry] : *editor.copiedObjects) {
            // Both offsets are saved first, since entry.x is overwritten before entry.y is
            // computed. An offset of (1, 0) becomes about (0.707, 0.707).
            const double dx = entry.x - centre.x, dy = entry.y - centre.y;
            entry.x = centre.x + dx * c - dy * s;
            entry.y = centre.y + dx * s + dy * c;
            entry.angle += kQuarterTurn;
        }
        return;
    }
    if (editor.objectToAdd) {
        editor.objectToAddAngle += kQuarterTurn;
        return;
    }
    const std::vector<WorldObject*> objects = selected(game);
    if (objects.empty()) {
        return;
    }
    for (WorldObject* object : objects) {
        // Unlike the clipboard, which turns as a group, each selected object turns about its own
        // position and stays where it is.
        turnTo(game, *object, object->angle + kQuarterTurn);
    }
    editor.levelSaved = false;
}

void joinSelection(Game& game) {
    const std::vector<WorldObject*> objects = selected(game);
    // Both counts are needed: three selected names of which one is gone still give two live
    // objects, and that selection is refused.
    if (objects.size() != 2 || game.editor.selectedObjects.size() != 2) {
        return;
    }
    JointEntry joint;
    joint.name = objects[0]->name + objects[1]->name;
    joint.end1 = objects[0]->name;
    joint.end2 = objects[1]->name;
    joint.type = 1;
    joint.coordType = 2;
    WorldState& level = game.play.objects;
    // Joined already: a second rod would only double the first.
    if (level.joints.count(joint.name)) {
        return;
    }
    // The physics world goes first; the level records the joint only once it exists there, so a
    // refused one leaves no entry behind.
    if (!game.services.physics->createJoint(joint)) {
        editorMessage(game, "could not join " + joint.end1 + " and " + joint.end2);
        return;
    }
    level.joints.try_emplace(joint.name, joint);
    game.editor.levelSaved = false;
}

void mirrorSelection(Game& game, bool horizontally) {
    const std::vector<WorldObject*> objects = selected(game);
    if (objects.empty()) {
        return;
    }
    // The centre is fixed before anything moves, as it would drift with each mirrored object.
    // About a centre of 10, an object at 7 goes to 13.
    const ListBounds centre = getObjectListBounds(game, game.editor.selectedObjects);
    for (WorldObject* object : objects) {
        if (horizontally) {
            placeAt(game, *object, 2 * centre.x - object->x, object->y);
        } else {
            placeAt(game, *object, object->x, 2 * centre.y - object->y);
        }
    }
    game.editor.levelSaved = false;
}

void copySelection(Game& game) {
    EditorState& editor = game.editor;
    const ListBounds centre = getObjectListBounds(game, editor.selectedObjects);
    std::map<std::string, ClipboardEntry> clipboard;
    for (WorldObject* object : selected(game)) {
        // A circle is recognised by a radius with no width, and its radius then fills both sizes:
        // a radius of 3 is stored as 3 by 3.
        const bool circle = object->radius > 0 && object->width == 0;
        ClipboardEntry entry;
        entry.name = object->name;
        entry.definition = object->definition;
        entry.x = object->x - centre.x;
        entry.y = object->y - centre.y;
        entry.angle = object->angle;
        entry.width = circle ? object->radius : object->width;
        entry.height = circle ? object->radius : object->height;
        clipboard[object->name] = std::move(entry);
    }
    editor.copiedObjects = std::move(clipboard);
    editor.selectedObjects.clear();
}

void paletteStep(Game& game) {
    EditorState& editor = game.editor;
    const InputState& input = *game.services.input;
    const DataTable* groups = catalogueTable(game, "groups");
    if (!groups) {
        return;
    }
    bool changed = false;
    for (const auto& [name, group] : groups->named()) {
        for (const auto& [key, step] : {std::pair{"keyUp", 1}, std::pair{"keyDown", -1}}) {
            const std::string* keyName = group[key].string();
            if (!keyName || !input.pressed(*keyName)) {
                continue;
            }
            // The first press of another group's key only switches to that group and keeps the
            // position, which wrapIndex then fits in: position 7 taken to a group of 1 to 5
            // becomes 1. Further presses step.
            if (editor.currentGroup != name) {
                editor.currentGroup = name;
            } else {
                editor.currentGroupIndex += step;
            }
            wrapIndex(game);
            changed = true;
        }
    }
    // Looked up once after all keys are handled, so several keys in one frame settle on the final
    // group and position.
    if (changed) {
        updateCursorObjectAccordingToTheme(game);
    }
}

void updateCursorObjectAccordingToTheme(Game& game) {
    EditorState& editor = game.editor;
    const DataTable* blocks = catalogueTable(game, "blocks");
    if (!blocks || !editor.currentGroup) {
        return;
    }
    for (const auto& [name, definition] : blocks->named()) {
        // While no theme is chosen, definitions that name a theme do not fit, leaving the unthemed
        // ones.
        if (definition["group"].stringOr("") == *editor.currentGroup &&
            definition["groupIndex"].number() == static_cast<double>(editor.currentGroupIndex) &&
            fitsTheme(definition, editor.currentTheme.value_or(""))) {
            editor.objectToAdd = name;
            editor.selectedObjects.clear();
        }
    }
}

void nextTheme(Game& game) {
    EditorState& editor = game.editor;
    const DataTable* themes = catalogueTable(game, "themes");
    if (!themes) {
        return;
    }
    const double amount = game.data.blockTable["themes"]["settings"]["themeAmount"].numberOr(1);
    // Theme positions run from 1: with an amount of 3, position 3 is followed by 1. Without an
    // amount it stays at 1.
    editor.currentThemeIndex = editor.currentThemeIndex + 1 > amount ? 1 : editor.currentThemeIndex + 1;
    bool changed = false;
    for (const auto& [key, theme] : themes->named()) {
        // The settings entry sits in the same table as the themes, so entries are told apart by
        // their index alone.
        if (theme["index"].number() != static_cast<double>(editor.currentThemeIndex)) {
            continue;
        }
        // Set before the palette is refreshed below, because updateCursorObjectAccordingToTheme
        // reads the current theme from here.
        editor.currentTheme = key;
        game.services.scene->setTheme(key);
        // The call stands left of the "or" on purpose: the other way round, an earlier change
        // would skip dressing the objects.
        changed = dressForTheme(game, key) || changed;
        if (editor.objectToAdd) {
            updateCursorObjectAccordingToTheme(game);
        }
    }
    if (editor.currentTheme) {
        game.play.objects.theme = *editor.currentTheme;
    }
    if (changed) {
        editor.levelSaved = false;
    }
}

void setLaunchOrder(Game& game) {
    const InputState& input = *game.services.input;
    const std::vector<std::string>& keys = game.editor.numberKeys;
    // Only the first selected name counts, even when it is no longer in the level and later ones
    // are.
    WorldObject* first =
        game.editor.selectedObjects.empty() ? nullptr : liveObject(game, game.editor.selectedObjects.front());
    if (!first || !first->controllable) {
        return;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (input.pressed(keys[i])) {
            // The number is the key's place in the list plus one, so the first key gives 1. If
            // several are pressed in one frame the last in the list wins, and other birds keep
            // their numbers even when equal.
            first->startNumber = static_cast<int>(i) + 1;
        }
    }
}

void storeViewPreset(Game& game, bool castle) {
    const PlayState& play = game.play;
    DataValue& table = castle ? game.play.objects.castleCameraData : game.play.objects.birdCameraData;
    // An existing table is kept, so the presets of other device models survive; only this model's
    // entry is replaced below.
    if (!table.isTable()) {
        table = DataValue::table();
    }
    table.set("version", "0.02");
    DataValue preset = DataValue::table();
    preset.set("px", play.view.screen.x);
    preset.set("py", play.view.screen.y);
    // The view has one scale, so both axes store the same number. Of this entry jumpToPreset reads
    // back only the position and "sx".
    preset.set("sx", play.view.worldScale);
    preset.set("sy", play.view.worldScale);
    preset.set("screenWidth", game.services.host->screenWidth());
    preset.set("screenHeight", game.services.host->screenHeight());
    table.set(game.deviceModel(), std::move(preset));
    game.editor.levelSaved = false;
}

void toggleQuickEnd(Game& game) {
    // A reference, so the flip below changes the level's own flag.
    bool& quickEnd = game.play.objects.doNotWaitForMovingObjects;
    quickEnd = !quickEnd;
}

} // namespace nf
