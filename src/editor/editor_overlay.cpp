// The editor's overlay of the level picture (see editor_overlay.h).
#include "editor/editor_overlay.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "play/hud.h"
#include "play/object_catalogue.h"

#include <cmath>

namespace nf {

namespace {

// Draws the editing information over the level picture from the current game state.
// drawEditorOverlay clears the transform, sets the font and then runs the helpers in drawing
// order, so later ones cover earlier ones. Some helpers set a world transform and draw at world
// points, while others work out screen points and draw them directly. The two kinds can be mixed
// only because each helper that sets a transform resets it before it returns.
constexpr double kJointStep = 0.13;
// The file message sits over a dark band, so it reads over any sky.
constexpr double kMessageShade = 0.6;

// The offset is the negated top-left corner of the view. Both axes share one scale, so nothing
// drawn through it is stretched.
DrawTransform worldTransform(const Game& game) {
    const ViewTransform& view = game.play.view;
    DrawTransform t;
    t.tx = -view.screen.left;
    t.ty = -view.screen.top;
    t.sx = t.sy = view.worldScale;
    return t;
}

// A sprite at a world point, turned about its pivot.
void drawTurnedInWorld(Game& game, std::string_view sprite, double x, double y, double angle) {
    SpriteRenderer& sprites = *game.services.sprites;
    const SpriteSize size = sprites.spriteSize("", sprite);
    DrawTransform turned = worldTransform(game);
    turned.rotation = angle;
    // The pivot comes from the sprite's own size record, so the picture turns about its pivot and
    // not about a corner.
    turned.pivotX = size.pivotX;
    turned.pivotY = size.pivotY;
    sprites.setTransform(turned);
    sprites.drawSprite("", sprite, x, y);
    sprites.resetTransform();
}

std::string definitionSprite(const Game& game, const std::string& definition) {
    const DataValue* found = findBlockDefinition(game, definition);
    // An unknown definition, or one whose sprite is not text, gives an empty name instead of a
    // failure.
    return found ? (*found)["sprite"].stringOr("") : std::string();
}

void drawSelectionRectangle(Game& game) {
    const PlayState& play = game.play;
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.setTransform(worldTransform(game));
    // The corners go in drag order, so after a drag up and to the left the first corner has the
    // larger coordinates. Both points are world points, which is why the world transform is set.
    sprites.drawRect(play.pointer.draggingStartPosWorld.x, play.pointer.draggingStartPosWorld.y,
                     play.pointer.cursorWorld.x, play.pointer.cursorWorld.y, 1, 0, 0, 0.5, true);
    sprites.resetTransform();
}

void drawStartNumber(Game& game) {
    const std::vector<std::string>& selection = game.editor.selectedObjects;
    if (selection.empty()) {
        return;
    }
    auto it = game.play.objects.world.find(selection.front());
    // Only the first selected object counts. Its name may no longer be in the table, and it must
    // be controllable and have a number before the number is read.
    if (it == game.play.objects.world.end() || !it->second.controllable || !it->second.startNumber) {
        return;
    }
    game.services.fonts->drawText("Start: " + std::to_string(*it->second.startNumber), 0, 35, HAnchor::Left,
                                  VAnchor::Top);
}

void drawMarks(Game& game) {
    const PlayState& play = game.play;
    for (const std::string& name : game.editor.selectedObjects) {
        auto it = play.objects.world.find(name);
        // The selection holds names, not objects, so a name without an object is passed over.
        if (it != play.objects.world.end()) {
            drawBodyMarker(game, it->second);
        }
    }
    if (game.editor.physicsEnabled) {
        for (const auto& [name, object] : play.objects.world) {
            if (object.sleeping) {
                drawBodyMarker(game, object);
            }
        }
    }
}

void drawOrigin(Game& game) {
    SpriteRenderer& sprites = *game.services.sprites;
    // While the key is held the point is converted by hand and the sprite drawn without a
    // transform, so it keeps its size at every zoom. Otherwise it scales with the level.
    if (game.services.input->held("O")) {
        const Vec2 origin = worldToScreenTransform(game.play.view, 0, 0);
        sprites.drawSprite("", "ORIGO", origin.x, origin.y);
        return;
    }
    sprites.setTransform(worldTransform(game));
    sprites.drawSprite("", "ORIGO", 0, 0);
    sprites.resetTransform();
}

void drawAtPointer(Game& game) {
    const PlayState& play = game.play;
    const EditorState& editor = game.editor;
    if (editor.objectToAdd) {
        // The preview sits on whole world units, rounded down: a pointer at (12.7, -3.2) shows the
        // object at (12, -4).
        drawTurnedInWorld(game, definitionSprite(game, *editor.objectToAdd),
                          std::floor(play.pointer.cursorWorld.x), std::floor(play.pointer.cursorWorld.y),
                          editor.objectToAddAngle);
    }
    if (!editor.copiedObjects) {
        return;
    }
    const double toWorld = play.view.physicsToWorld;
    // Entries hold offsets from the pointer in physics units, so the sum is taken first and then
    // scaled. With 20 world units to a physics unit, a pointer at 3 and an offset of 1.5 draw at
    // 90.
    for (const auto& [name, entry] : *editor.copiedObjects) {
        drawTurnedInWorld(game, definitionSprite(game, entry.definition),
                          (play.pointer.cursorPhysics.x + entry.x) * toWorld,
                          (play.pointer.cursorPhysics.y + entry.y) * toWorld, entry.angle);
    }
}

void drawStatus(Game& game, double width) {
    SpriteRenderer& sprites = *game.services.sprites;
    const EditorState& editor = game.editor;
    const WorldState& level = game.play.objects;
    // A camera counts as set only if the level has a table for the current device model; data for
    // another model leaves the tag off.
    const bool castle = level.castleCameraData[game.deviceModel()].isTable();
    const bool bird = level.birdCameraData[game.deviceModel()].isTable();
    // All four tags are drawn at the same point, the top-right corner. Nothing here spaces them,
    // so their arrangement comes from the sprites themselves.
    for (const char* tag : {editor.levelSaved ? "EDITOR_SAVED" : "EDITOR_NOT_SAVED",
                            editor.physicsEnabled ? "EDITOR_PHYSICS_ON" : "EDITOR_PHYSICS_OFF",
                            castle ? "EDITOR_C_CAMERA_ON" : "EDITOR_C_CAMERA_OFF",
                            bird ? "EDITOR_B_CAMERA_ON" : "EDITOR_B_CAMERA_OFF"}) {
        sprites.drawSprite("", tag, width, 0);
    }
}

void drawMessage(Game& game, double width, double height) {
    const std::string& message = game.editor.message;
    if (message.empty()) {
        return;
    }
    FontRenderer& fonts = *game.services.fonts;
    // Clear of the quick-end text in the bottom-right corner.
    const WrappedText wrapped = fonts.wrap(message, 0.8 * width);
    const double leading = fonts.leading();
    // The block grows upward from the bottom edge. With a height of 320, a leading of 20 and three
    // lines, the lines start at 260, 280 and 300.
    const double top = height - leading * static_cast<double>(wrapped.lines.size());
    game.services.sprites->drawRect(0, top, wrapped.width + 4, height - 1, 0, 0, 0, kMessageShade);
    double y = top;
    for (const std::string& line : wrapped.lines) {
        fonts.drawText(line, 2, y, HAnchor::Left, VAnchor::Top);
        y += leading;
    }
}

} // namespace

void drawJoint(Game& game, const JointEntry& joint, std::string_view sprite) {
    const PhysicsWorld& physics = *game.services.physics;
    Vertex a{joint.x1, joint.y1};
    Vertex b{joint.x2, joint.y2};
    // With this type the anchors are relative to the two bodies and are converted through the
    // physics world, so the row follows bodies that move. Other types are used as world positions
    // in physics units.
    if (joint.coordType == 2) {
        a = physics.localToWorld(joint.end1, joint.x1, joint.y1);
        b = physics.localToWorld(joint.end2, joint.x2, joint.y2);
    }
    if (a.x == b.x && a.y == b.y) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    // Runs for k from 0 to 7, that is from 0 to 0.91 of the way; k = 8 would give 1.04. The first
    // anchor therefore gets a sprite and the second does not. Multiplying by k keeps rounding
    // errors from adding up.
    for (int k = 0; kJointStep * k <= 1; ++k) {
        const double t = kJointStep * k;
        const Vec2 at =
            physicsToScreenTransform(game.play.view, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        sprites.drawSprite("", sprite, at.x, at.y);
    }
}

void drawEditorOverlay(Game& game) {
    SpriteRenderer& sprites = *game.services.sprites;
    FontRenderer& fonts = *game.services.fonts;
    const double width = game.services.host->screenWidth();
    const double height = game.services.host->screenHeight();
    sprites.resetTransform();
    // Set once for the whole overlay: the helpers that draw or measure text choose no font of
    // their own.
    setFont(game, game.frame.fontBasic);
    fonts.drawText(game.menu.levelName, 0, 0, HAnchor::Left, VAnchor::Top);
    if (game.editor.selectionRectActive) {
        drawSelectionRectangle(game);
    }
    for (const auto& [name, joint] : game.play.objects.joints) {
        drawJoint(game, joint, "EDITOR_JOINT");
    }
    drawStartNumber(game);
    drawMarks(game);
    drawOrigin(game);
    drawAtPointer(game);
    drawStatus(game, width);
    if (game.play.objects.doNotWaitForMovingObjects) {
        fonts.drawText("QUICK END", width, height, HAnchor::Right, VAnchor::Bottom);
    }
    // Comes last so that its dark band lies over everything else drawn here.
    drawMessage(game, width, height);
    sprites.resetTransform();
}

} // namespace nf
