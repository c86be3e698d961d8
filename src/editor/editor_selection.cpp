// The editor's selection (see editor_selection.h).
#include "editor/editor_selection.h"

#include "frame/game.h"
#include "frame/hit_tests.h"
#include "play/object_catalogue.h"

#include <algorithm>
#include <utility>

namespace nf {

namespace {

// Selects objects by point or by rectangle and measures the box around a group of them. The
// selection is a list of names in the editor state, in the order they were picked, and the names
// are looked up in the live table when needed. A right press toggles what lies under the pointer
// and records where a drag starts; the release takes that start and the current pointer as the
// rectangle's corners. The value here is where the running bounds begin, so a box is right only
// for coordinates within it.
constexpr double kOpenBounds = 1000000;

// The sides start inside out, so the first record taken replaces all four. Taking (2, 3) with half
// sizes 1 and 1, then (6, 3) with 2 and 1, gives left 1, right 8, top 2 and bottom 4: a box
// centred on (4.5, 3), 7 wide and 2 high.
struct RunningBounds {
    double left = kOpenBounds, top = kOpenBounds;
    double right = -kOpenBounds, bottom = -kOpenBounds;

    void take(double x, double y, double halfWidth, double halfHeight) {
        left = std::min(left, x - halfWidth);
        right = std::max(right, x + halfWidth);
        top = std::min(top, y - halfHeight);
        bottom = std::max(bottom, y + halfHeight);
    }
    ListBounds box() const { return {(left + right) / 2, (top + bottom) / 2, right - left, bottom - top}; }
};

std::vector<Vertex> unitVertices(const DataValue& definition) {
    std::vector<Vertex> vertices;
    const DataValue& list = definition["vertices"];
    // These lists count from 1, so the end is included. A missing coordinate is read as 0.
    for (std::size_t i = 1; i <= list.listSize(); ++i) {
        vertices.push_back({list.at(i)["x"].numberOr(0), list.at(i)["y"].numberOr(0)});
    }
    return vertices;
}

bool isUnder(const Game& game, const WorldObject& object, Vec2 p) {
    const std::string type = object.type;
    if (type == "circle") {
        // A point exactly on the edge is outside.
        return distance(object.x, object.y, p.x, p.y) < object.radius;
    }
    if (type == "polygon") {
        // The outline comes from the object's definition, while place, size and angle come from
        // the live object.
        return checkPolygonObjectBounds(object.x, object.y, object.width, object.height, object.angle,
                                        unitVertices(getObjectDefinition(game, object.name)), p.x, p.y);
    }
    return checkObjectBounds(object.x, object.y, object.width, object.height, object.angle, p.x, p.y);
}

} // namespace

void addObjectToSelection(Game& game, const std::string& name, bool toggle) {
    std::vector<std::string>& selection = game.editor.selectedObjects;
    auto it = std::find(selection.begin(), selection.end(), name);
    if (it == selection.end()) {
        // Appending keeps the first pick at the front, which is the object the launch order goes
        // by.
        selection.push_back(name);
    } else if (toggle) {
        selection.erase(it);
    }
}

std::vector<std::string> objectsUnderPoint(const Game& game, Vec2 point) {
    std::vector<std::string> under;
    for (const auto& [name, object] : game.play.objects.world) {
        if (isUnder(game, object, point)) {
            under.push_back(name);
        }
    }
    return under;
}

void clickSelection(Game& game) {
    EditorState& editor = game.editor;
    const InputState& input = *game.services.input;
    editor.copiedObjects.reset();
    if (editor.objectToAdd) {
        editor.objectToAdd.reset();
        return;
    }
    // "ALT" also keeps the selection, because the release needs something left to take the
    // rectangle's objects out of.
    if (!input.held("SHIFT") && !input.held("ALT")) {
        editor.selectedObjects.clear();
    }
    // Stays put while the button is held, since updateEditor moves it only when neither button is
    // down.
    game.play.pointer.draggingStartPosWorld = game.play.pointer.cursorWorld;
    for (const std::string& name : objectsUnderPoint(game, game.play.pointer.cursorPhysics)) {
        addObjectToSelection(game, name, true);
    }
}

void rectangleSelection(Game& game) {
    EditorState& editor = game.editor;
    const InputState& input = *game.services.input;
    const PlayState& play = game.play;
    const std::vector<std::string> inside = getObjectsInsideRect(
        play.view, play.objects, play.pointer.draggingStartPosWorld.x, play.pointer.draggingStartPosWorld.y,
        play.pointer.cursorWorld.x, play.pointer.cursorWorld.y);
    // The keys are not looked at when the selection is empty. With neither key held, a selection
    // that is not empty stays as it is, such as one the press has just made.
    if (editor.selectedObjects.empty()) {
        editor.selectedObjects = inside;
    } else {
        if (input.held("SHIFT")) {
            for (const std::string& name : inside) {
                addObjectToSelection(game, name, false);
            }
        }
        if (input.held("ALT")) {
            for (const std::string& name : inside) {
                std::erase(editor.selectedObjects, name);
            }
        }
    }
    // Cleared on every path; otherwise the overlay would go on drawing the rectangle after the
    // release.
    editor.selectionRectActive = false;
}

ListBounds getObjectListBounds(const Game& game, const std::vector<std::string>& objects) {
    RunningBounds bounds;
    for (const std::string& name : objects) {
        auto it = game.play.objects.world.find(name);
        if (it == game.play.objects.world.end()) {
            continue;
        }
        const WorldObject& o = it->second;
        // The radius decides, not the type: anything above zero is measured as a circle.
        if (o.radius > 0) {
            bounds.take(o.x, o.y, o.radius, o.radius);
        } else {
            bounds.take(o.x, o.y, o.width / 2, o.height / 2);
        }
    }
    return bounds.box();
}

ListBounds getObjectListBounds(const std::map<std::string, ClipboardEntry>& entries) {
    RunningBounds bounds;
    for (const auto& [name, entry] : entries) {
        // Clipboard entries are measured by width and height alone.
        bounds.take(entry.x, entry.y, entry.width / 2, entry.height / 2);
    }
    return bounds.box();
}

} // namespace nf
