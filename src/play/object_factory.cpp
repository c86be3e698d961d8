// The object factory (see object_factory.h).
#include "play/object_factory.h"

#include "base/finite.h"
#include "base/number_format.h"
#include "base/quoted.h"
#include "frame/game.h"
#include "play/object_catalogue.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace nf {

namespace {

// Movable bodies are a little smaller than their sprites, so that stacks drawn edge to edge
// don't start out pressed into each other.
constexpr double kMovableSizeFactor = 0.92;
// Smaller bodies (physics units) are refused: the physics world cannot give them a shape.
constexpr double kMinimumSize = 0.01;
constexpr double kMinimumPolygonArea = 1e-4;
constexpr double kLargestDrawOrder = 1e6;

// Physical values a definition takes from its material when it has none of its own.
constexpr std::string_view kMaterialFields[] = {"density",  "friction", "restitution", "controllable",
                                                "strength", "defence",  "z_order"};

void fillFromMaterial(const Game& game, DataValue& definition) {
    const std::string* materialName = std::as_const(definition)["material"].string();
    const DataValue* material = materialName ? findMaterial(game, *materialName) : nullptr;
    if (material) {
        for (std::string_view field : kMaterialFields) {
            if (!definition.has(field) && material->has(field)) {
                definition.set(field, (*material)[field]);
            }
        }
    }
    if (!definition.has("z_order")) {
        definition.set("z_order", 0);
    }
}

// A number of the definition: the fallback when absent, nothing when present but unusable.
std::optional<double> numberField(const DataValue& definition, std::string_view field, double fallback) {
    const DataValue& value = definition[field];
    if (value.isNil()) {
        return fallback;
    }
    std::optional<double> n = value.number();
    if (!n || !finite(*n)) {
        return std::nullopt;
    }
    return n;
}

std::string bodySprite(const DataValue& definition) {
    if (const std::string* sprite = definition["sprite"].string()) {
        return *sprite;
    }
    return definition["damageSprites"]["damage1"]["sprite"].stringOr("");
}

struct Shape {
    double width = 0;
    double height = 0;
    double radius = 0;
    std::optional<Vertex> pivot;
    std::vector<Vertex> vertices;
};

Result<Shape> measure(const Game& game, const DataValue& definition, const std::string& type,
                      const std::string& sprite, double density) {
    Shape shape;
    const double scale = game.play.view.physicsScale;
    SpriteSize size;
    if (!sprite.empty()) {
        size = game.services.sprites->spriteSize("", sprite);
    }
    const bool measured = allFinite({size.width, size.height}) && size.width > 0 && size.height > 0;
    if (measured && finite(size.pivotX) && finite(size.pivotY)) {
        shape.pivot = Vertex{size.pivotX, size.pivotY};
    }
    if (type == "circle") {
        if (definition["radius"].isNumber()) {
            shape.radius = *definition["radius"].number();
        } else if (measured) {
            shape.radius = size.width / 2 * scale * kMovableSizeFactor;
        } else {
            shape.radius = 1;
        }
        if (!finite(shape.radius) || shape.radius < kMinimumSize) {
            return Result<Shape>::failure("radius " + formatLogNumber(shape.radius) + " is no usable size");
        }
        return Result<Shape>::success(std::move(shape));
    }

    if (measured) {
        const double factor = density == 0 ? 1 : kMovableSizeFactor;
        shape.width = size.width * scale * factor;
        shape.height = size.height * scale * factor;
    } else {
        shape.width = definition["width"].numberOr(0);
        shape.height = definition["height"].numberOr(0);
    }
    if (!finite(shape.width) || !finite(shape.height) || shape.width < kMinimumSize ||
        shape.height < kMinimumSize) {
        std::string why = sprite.empty() ? "no sprite" : "sprite \"" + sprite + "\" has no size";
        return Result<Shape>::failure(why + " and width " + formatLogNumber(shape.width) + ", height " +
                                      formatLogNumber(shape.height) + " are no usable size");
    }
    if (type == "polygon") {
        const DataValue& corners = definition["vertices"];
        for (std::size_t i = 1; i <= corners.listSize(); ++i) {
            std::optional<double> vx = corners.at(i)["x"].number();
            std::optional<double> vy = corners.at(i)["y"].number();
            if (!vx || !vy || !finite(*vx) || !finite(*vy)) {
                return Result<Shape>::failure("vertex " + std::to_string(i) + " is not a finite point");
            }
            shape.vertices.push_back(
                {*vx * shape.width - shape.width / 2, *vy * shape.height - shape.height / 2});
        }
        double area = 0;
        for (std::size_t i = 0; i < shape.vertices.size(); ++i) {
            const Vertex& a = shape.vertices[i];
            const Vertex& b = shape.vertices[(i + 1) % shape.vertices.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (shape.vertices.size() < 3 || std::abs(area) / 2 < kMinimumPolygonArea) {
            return Result<Shape>::failure("its polygon is degenerate");
        }
    }
    return Result<Shape>::success(std::move(shape));
}

Result<std::string> failure(std::string_view definition, const std::string& why) {
    return Result<std::string>::failure("definition \"" + std::string(definition) + "\": " + why);
}

} // namespace

WorldObject* enteredBody(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

Result<std::string> createObject(Game& game, std::string_view definitionName,
                                 std::optional<std::string_view> name, double x, double y) {
    DataValue* found = findBlockDefinition(game, definitionName);
    if (!found) {
        return failure(definitionName, "not in the object catalogue");
    }
    DataValue& definition = *found;
    fillFromMaterial(game, definition);
    const DataValue& def = std::as_const(definition);

    const std::string type = def["type"].stringOr("");
    if (type != "box" && type != "polygon" && type != "circle") {
        return failure(definitionName, "shape type \"" + type + "\" is none of box, polygon and circle");
    }
    if (!finite(x) || !finite(y)) {
        return failure(definitionName, "position is not finite");
    }
    const std::optional<double> density = numberField(def, "density", 0);
    const std::optional<double> friction = numberField(def, "friction", BodyDef{}.friction);
    const std::optional<double> restitution = numberField(def, "restitution", 0);
    const std::optional<double> zOrder = numberField(def, "z_order", 0);
    const std::optional<double> strength = numberField(def, "strength", 0);
    const std::optional<double> defence = numberField(def, "defence", 0);
    if (!density || !friction || !restitution || !zOrder || !strength || !defence) {
        return failure(definitionName,
                       "density, friction, restitution, z_order, strength or defence is not a finite number");
    }
    if (*density < 0 || std::abs(*zOrder) > kLargestDrawOrder) {
        return failure(definitionName, "density is negative or z_order out of range");
    }
    const std::string sprite = bodySprite(def);
    Result<Shape> shape = measure(game, def, type, sprite, *density);
    if (!shape) {
        return failure(definitionName, shape.error);
    }

    WorldState& level = game.play.objects;
    std::string objectName;
    if (name) {
        objectName = std::string(*name);
        if (objectName.empty() || level.world.count(objectName)) {
            return failure(definitionName, "object name \"" + objectName + "\" is empty or taken");
        }
    } else {
        // A counter below a name in use (a hand-edited file) must not hand that name out again.
        double& count = level.counts[std::string(definitionName)];
        do {
            count = std::floor(finite(count) ? count : 0) + 1;
            objectName = std::string(definitionName) + "_" + formatLogNumber(count);
        } while (level.world.count(objectName));
    }

    BodyDef body;
    body.name = objectName;
    body.sprite = sprite;
    body.x = x;
    body.y = y;
    body.width = shape.value->width;
    body.height = shape.value->height;
    body.radius = shape.value->radius;
    body.density = *density;
    body.friction = *friction;
    body.restitution = *restitution;
    body.collision = type == "circle" || def["collision"].boolOr(true);
    body.controllable = def["controllable"].boolOr(false);
    body.zOrder = static_cast<int>(*zOrder);

    PhysicsWorld& physics = *game.services.physics;
    bool created = false;
    if (type == "box") {
        created = physics.createBox(body);
    } else if (type == "circle") {
        created = physics.createCircle(body);
    } else {
        physics.clearPolygon();
        for (const Vertex& v : shape.value->vertices) {
            physics.addPolygonVertex(v.x, v.y);
        }
        created = physics.createPolygon(body);
    }
    WorldObject* entered = created ? enteredBody(game, objectName) : nullptr;
    if (!entered) {
        level.world.erase(objectName);
        return failure(definitionName, "the physics world refused the body " + inQuotes(objectName));
    }

    // The world has entered the body as it built it; the game's own fields follow.
    WorldObject& object = *entered;
    object.definition = std::string(definitionName);
    object.strength = *strength;
    object.defence = *defence;
    object.material = def["material"].stringOr("");
    object.texture = def["texture"].stringOr("");
    object.levelGoal = def["levelGoal"].boolOr(false);
    object.state.damageSprite = sprite;
    if (shape.value->pivot) {
        object.spritePivotX = shape.value->pivot->x;
        object.spritePivotY = shape.value->pivot->y;
    }
    if (object.controllable) {
        object.damageFactors = def["damageFactors"];
        object.useLegacyCollisionPath = def["useLegacyCollisionPath"].truthy();
    }
    return Result<std::string>::success(objectName);
}

Result<std::string> createPlacedObject(Game& game, std::string_view definition,
                                       std::optional<std::string_view> name, double x, double y,
                                       double angle) {
    Result<std::string> created = createObject(game, definition, name, x, y);
    if (!created) {
        return created;
    }
    WorldObject& object = game.play.objects.world.at(*created.value);
    PhysicsWorld& physics = *game.services.physics;
    double turned = std::fmod(angle, 2 * std::numbers::pi);
    if (turned < 0) {
        turned += 2 * std::numbers::pi;
    }
    object.angle = turned;
    physics.setRotation(object.name, turned);
    physics.setMaterial(object.name, object.material);
    if (!object.texture.empty()) {
        physics.setTexture(object.name, object.texture);
    }
    return created;
}

} // namespace nf
