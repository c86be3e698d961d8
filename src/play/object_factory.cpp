// The object factory (see object_factory.h).
#include "play/object_factory.h"

#include "base/field_names.h"
#include "base/finite.h"
#include "base/number_format.h"
#include "base/quoted.h"
#include "frame/game.h"
#include "play/object_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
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
// In square physics units; measure() refuses a polygon whose corners enclose less, such as corners
// on one line.
constexpr double kMinimumPolygonArea = 1e-4;
// Bounds z_order in either direction, so that its conversion to int in describe() cannot overflow.
constexpr double kLargestDrawOrder = 1e6;

// The entries of a definition the factory reads. A definition is a small table, scanned anew by
// every lookup, so its entries are matched to these in one walk instead.
enum class Field {
    // The enumerators serve as indexes into kFieldNameList and Fields::values_, so a new one must
    // be added at the same position in the name list.
    Material,
    Density,
    Friction,
    Restitution,
    Controllable,
    Strength,
    Defence,
    ZOrder,
    Type,
    Sprite,
    DamageSprites,
    Radius,
    Width,
    Height,
    Vertices,
    Collision,
    Texture,
    LevelGoal,
    DamageFactors,
    UseLegacyCollisionPath,
};
// Same order as Field: the name at position n is the key of the enumerator with value n. A swapped
// pair would silently read one entry as another.
constexpr std::string_view kFieldNameList[] = {
    "material",      "density", "friction",  "restitution",   "controllable",
    "strength",      "defence", "z_order",   "type",          "sprite",
    "damageSprites", "radius",  "width",     "height",        "vertices",
    "collision",     "texture", "levelGoal", "damageFactors", "useLegacyCollisionPath",
};
constexpr FieldNames kFieldNames(kFieldNameList);
constexpr std::size_t kFieldCount = kFieldNames.size();

std::string_view keyOf(Field field) {
    return kFieldNames.name(static_cast<std::size_t>(field));
}

// A view of one definition or material: it points at the values of the table and copies none. It
// must not be read once that table has grown or gone.
class Fields {
public:
    // A value that is no table leaves each field absent, so the reads below fall back to their
    // defaults.
    explicit Fields(const DataValue& table) {
        const DataTable* entries = table.asTable();
        if (!entries) {
            return;
        }
        for (const auto& [key, value] : entries->named()) {
            // A nil entry counts as absent, as it does for a lookup.
            if (value.isNil()) {
                continue;
            }
            // A key that is not in the list yields an index of at least kFieldCount and is
            // ignored, so a definition may carry entries for other readers.
            if (const std::size_t field = kFieldNames.find(key); field < kFieldCount) {
                values_[field] = &value;
            }
        }
    }

    // The material's physical values that the definition lacks stand in for them; gives their
    // fields, for the definition to take them.
    std::vector<Field> takeMissing(const Fields& material);
    bool lacksAMaterialField() const;

    bool has(Field field) const { return values_[static_cast<std::size_t>(field)] != nullptr; }
    // An absent field reads as a shared nil, which lets callers chain a typed read with its
    // fallback without calling has() first.
    const DataValue& operator[](Field field) const {
        static const DataValue nil;
        const DataValue* value = values_[static_cast<std::size_t>(field)];
        return value ? *value : nil;
    }

private:
    std::array<const DataValue*, kFieldCount> values_{};
};

// Physical values a definition takes from its material when it has none of its own.
constexpr Field kMaterialFields[] = {Field::Density,      Field::Friction, Field::Restitution,
                                     Field::Controllable, Field::Strength, Field::Defence,
                                     Field::ZOrder};

bool Fields::lacksAMaterialField() const {
    return std::any_of(std::begin(kMaterialFields), std::end(kMaterialFields),
                       [&](Field field) { return !has(field); });
}

// Changes the view, not the tables: a taken field now points into the material's record, so that
// record has to outlive this view. The caller writes the returned fields into the definition
// itself.
std::vector<Field> Fields::takeMissing(const Fields& material) {
    std::vector<Field> taken;
    for (Field field : kMaterialFields) {
        if (!has(field) && material.has(field)) {
            values_[static_cast<std::size_t>(field)] = &material[field];
            taken.push_back(field);
        }
    }
    return taken;
}

// A number of the definition: the fallback when absent, nothing when present but unusable.
std::optional<double> numberField(const Fields& definition, Field field, double fallback) {
    // Absent and unusable are kept apart: a missing density becomes the fallback, while a density
    // of the wrong kind gives nothing and makes describe() refuse the definition.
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

// A definition may name its sprite only through its damage bands; the one called damage1 then
// stands for the undamaged body. An empty result means no sprite, and measure() then relies on the
// definition's own numbers.
std::string bodySprite(const Fields& definition) {
    if (const std::string* sprite = definition[Field::Sprite].string()) {
        return *sprite;
    }
    return definition[Field::DamageSprites]["damage1"]["sprite"].stringOr("");
}

// In physics units except for the pivot, which is kept as the sprite store gives it. A circle
// fills the radius and leaves width and height at 0; a box or polygon does the reverse. Vertices
// are relative to the centre of the box.
struct Shape {
    double width = 0;
    double height = 0;
    double radius = 0;
    std::optional<Vertex> pivot;
    std::vector<Vertex> vertices;
};

Result<Shape> measure(const Game& game, const Fields& definition, const std::string& type,
                      const std::string& sprite, double density) {
    Shape shape;
    const double scale = game.play.view.physicsScale;
    SpriteSize size;
    if (!sprite.empty()) {
        size = game.services.sprites->spriteSize("", sprite);
    }
    // A sprite without a positive, finite size counts as unmeasured, and the sizes then come from
    // the definition. The pivot is taken only from a measured sprite.
    const bool measured = allFinite({size.width, size.height}) && size.width > 0 && size.height > 0;
    if (measured && finite(size.pivotX) && finite(size.pivotY)) {
        shape.pivot = Vertex{size.pivotX, size.pivotY};
    }
    // An explicit radius wins over the sprite and is used unscaled. Otherwise half the sprite's
    // width is scaled and shrunk: a width of 100 at a scale of 0.05 gives 100 / 2 * 0.05 * 0.92 =
    // 2.3. Unlike for boxes, the shrinking applies whatever the density is.
    if (type == "circle") {
        if (definition[Field::Radius].isNumber()) {
            shape.radius = *definition[Field::Radius].number();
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
        // A density of 0 marks a body that does not move; it keeps the full sprite size, so that
        // fixed pieces placed edge to edge leave no gap.
        const double factor = density == 0 ? 1 : kMovableSizeFactor;
        shape.width = size.width * scale * factor;
        shape.height = size.height * scale * factor;
    } else {
        // These are already physics units, so neither the scale nor the movable factor is applied.
        // A missing entry becomes 0 and is refused by the size check below.
        shape.width = definition[Field::Width].numberOr(0);
        shape.height = definition[Field::Height].numberOr(0);
    }
    if (!finite(shape.width) || !finite(shape.height) || shape.width < kMinimumSize ||
        shape.height < kMinimumSize) {
        std::string why = sprite.empty() ? "no sprite" : "sprite \"" + sprite + "\" has no size";
        return Result<Shape>::failure(why + " and width " + formatLogNumber(shape.width) + ", height " +
                                      formatLogNumber(shape.height) + " are no usable size");
    }
    if (type == "polygon") {
        const DataValue& corners = definition[Field::Vertices];
        // Lists of the data format count from 1, hence the bounds; the number in the message is
        // the position in the definition's list.
        for (std::size_t i = 1; i <= corners.listSize(); ++i) {
            std::optional<double> vx = corners.at(i)["x"].number();
            std::optional<double> vy = corners.at(i)["y"].number();
            if (!vx || !vy || !finite(*vx) || !finite(*vy)) {
                return Result<Shape>::failure("vertex " + std::to_string(i) + " is not a finite point");
            }
            // Corners are stored as fractions of the box and moved so that its centre is the
            // origin. With a width of 4, an x of 0.25 becomes 0.25 * 4 - 2 = -1. They follow the
            // size found above, including the movable factor.
            shape.vertices.push_back(
                {*vx * shape.width - shape.width / 2, *vy * shape.height - shape.height / 2});
        }
        // The shoelace sum gives twice the signed area, and its sign depends on the winding, so
        // the check takes the absolute value and halves it. Corners (-1,-1), (1,-1), (-1,1) add 2,
        // 0 and 2, which makes an area of 2. The modulo closes the outline from the last corner
        // back to the first.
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

std::string failure(std::string_view definition, const std::string& why) {
    return "definition \"" + std::string(definition) + "\": " + why;
}

} // namespace

// What a definition makes: a body but for its name and place, and the game's fields of its entry;
// or why it makes none.
struct ObjectRecipe {
    // Empty for a usable recipe. When it is set, the fields below may still hold their defaults
    // and must not be used to build a body.
    std::string error;
    // A definition the catalogue lacks or of an unknown shape is refused before the position is
    // looked at; any other fault of the definition after it.
    bool refusedFirst = false;
    std::string type;
    // Shared by all objects of the definition; create() copies it and sets the name and position
    // on the copy.
    BodyDef body;
    std::vector<Vertex> vertices;
    std::optional<Vertex> pivot;
    double strength = 0;
    double defence = 0;
    std::string material;
    std::string texture;
    bool levelGoal = false;
    DataValue damageFactors;
    bool useLegacyCollisionPath = false;
};

namespace {

void refuse(ObjectRecipe& recipe, std::string_view definitionName, bool first, const std::string& why) {
    recipe.error = failure(definitionName, why);
    recipe.refusedFirst = first;
}

// Fills the recipe from a view that already includes the material's values. The checks run before
// the body is filled in, so a refusal returns with just the type and the error set.
void describe(const Game& game, std::string_view definitionName, const Fields& def, ObjectRecipe& recipe) {
    recipe.type = def[Field::Type].stringOr("");
    const std::string& type = recipe.type;
    if (type != "box" && type != "polygon" && type != "circle") {
        refuse(recipe, definitionName, true,
               "shape type \"" + type + "\" is none of box, polygon and circle");
        return;
    }
    const std::optional<double> density = numberField(def, Field::Density, 0);
    // The fallback is the physics world's own default for a body, so a definition without friction
    // behaves like a body that never set it.
    const std::optional<double> friction = numberField(def, Field::Friction, BodyDef{}.friction);
    const std::optional<double> restitution = numberField(def, Field::Restitution, 0);
    const std::optional<double> zOrder = numberField(def, Field::ZOrder, 0);
    const std::optional<double> strength = numberField(def, Field::Strength, 0);
    const std::optional<double> defence = numberField(def, Field::Defence, 0);
    if (!density || !friction || !restitution || !zOrder || !strength || !defence) {
        refuse(recipe, definitionName, false,
               "density, friction, restitution, z_order, strength or defence is not a finite number");
        return;
    }
    // A density of 0 is allowed and means a fixed body. Both values are known to be finite by now,
    // so these comparisons can be relied on.
    if (*density < 0 || std::abs(*zOrder) > kLargestDrawOrder) {
        refuse(recipe, definitionName, false, "density is negative or z_order out of range");
        return;
    }
    const std::string sprite = bodySprite(def);
    Result<Shape> shape = measure(game, def, type, sprite, *density);
    if (!shape) {
        refuse(recipe, definitionName, false, shape.error);
        return;
    }

    BodyDef& body = recipe.body;
    body.sprite = sprite;
    body.width = shape.value->width;
    body.height = shape.value->height;
    body.radius = shape.value->radius;
    body.density = *density;
    body.friction = *friction;
    body.restitution = *restitution;
    // A circle collides whatever its definition says; the collision entry can switch off boxes and
    // polygons only.
    body.collision = type == "circle" || def[Field::Collision].boolOr(true);
    body.controllable = def[Field::Controllable].boolOr(false);
    // Drops the fraction towards zero, so 2.7 becomes 2; the range check above keeps the value
    // within an int.
    body.zOrder = static_cast<int>(*zOrder);
    recipe.vertices = std::move(shape.value->vertices);
    recipe.pivot = shape.value->pivot;
    recipe.strength = *strength;
    recipe.defence = *defence;
    recipe.material = def[Field::Material].stringOr("");
    recipe.texture = def[Field::Texture].stringOr("");
    recipe.levelGoal = def[Field::LevelGoal].boolOr(false);
    recipe.damageFactors = def[Field::DamageFactors];
    recipe.useLegacyCollisionPath = def[Field::UseLegacyCollisionPath].truthy();
}

} // namespace

ObjectFactory::ObjectFactory(Game& game) : game_(game) {}

// Defined here because ObjectRecipe is incomplete in the header, and destroying the map's
// unique_ptr values needs the full type.
ObjectFactory::~ObjectFactory() = default;

// Gives the recipe of a definition, making it at the first request. Refusals are kept as well, so
// a level with many objects of a bad definition looks it up once, and each of them gets the same
// error.
const ObjectRecipe& ObjectFactory::recipe(std::string_view definitionName) {
    // A level names its objects after their definitions and lists them by name, so objects of
    // one definition mostly come one after another.
    if (last_ && last_->first == definitionName) {
        return *last_->second;
    }
    // NameHash and equal_to<> are transparent, so this search needs no temporary string.
    if (auto it = recipes_.find(definitionName); it != recipes_.end()) {
        last_ = &*it;
        return *it->second;
    }
    // The entry goes in before the definition is examined, so each return below leaves a cached
    // recipe. Pointers to elements of an unordered_map survive a rehash, which is what keeps last_
    // valid.
    auto& made = *recipes_.emplace(std::string(definitionName), std::make_unique<ObjectRecipe>()).first;
    last_ = &made;
    ObjectRecipe& recipe = *made.second;
    DataValue* found = findBlockDefinition(game_, definitionName);
    if (!found) {
        refuse(recipe, definitionName, true, "not in the object catalogue");
        return recipe;
    }
    DataValue& definition = *found;
    Fields def(definition);
    std::vector<Field> taken;
    // A definition that an earlier load filled in needs nothing more of its material.
    const std::string* materialName = def[Field::Material].string();
    if (materialName && def.lacksAMaterialField()) {
        if (const DataValue* material = findMaterial(game_, *materialName)) {
            // If the catalogue lacks the material, the fields stay absent and describe() uses its
            // fallbacks; that alone does not refuse the definition.
            taken = def.takeMissing(Fields(*material));
        }
    }
    // Must come before the writes below: the view points into the definition's table, and set()
    // can move those entries. The writes happen even when the recipe was refused.
    describe(game_, definitionName, def, recipe);

    // The definition keeps what it took from its material, and a draw order, for every other
    // reader of the catalogue. Its entries move as it grows, so it is read no more after this.
    for (Field field : taken) {
        // A taken field still points into the material's record, not into the definition being
        // extended, so reading it here is sound while the definition grows.
        definition.set(keyOf(field), def[field]);
    }
    // has() tests the stored pointer without following it, so it may be called after the writes
    // above. A draw order taken from the material counts as present and is not overwritten with 0.
    if (!def.has(Field::ZOrder)) {
        definition.set(keyOf(Field::ZOrder), 0);
    }
    return recipe;
}

Result<WorldObject*> ObjectFactory::create(std::string_view definitionName,
                                           std::optional<std::string_view> name, double x, double y) {
    const ObjectRecipe& recipe = this->recipe(definitionName);
    // The order of the three checks decides which error is reported: an unknown definition or
    // shape first, then a bad position, then other faults of the definition. All come before the
    // name is chosen, so these failures leave the naming counter alone.
    if (!recipe.error.empty() && recipe.refusedFirst) {
        return Result<WorldObject*>::failure(recipe.error);
    }
    if (!finite(x) || !finite(y)) {
        return Result<WorldObject*>::failure(failure(definitionName, "position is not finite"));
    }
    if (!recipe.error.empty()) {
        return Result<WorldObject*>::failure(recipe.error);
    }

    WorldState& level = game_.play.objects;
    std::string objectName;
    auto taken = [&] { return level.world.count(objectName) != 0; };
    if (name) {
        objectName = std::string(*name);
        // A given name is never altered to make it unique; a clash is a failure. It does not
        // advance the counter either.
        if (objectName.empty() || taken()) {
            return Result<WorldObject*>::failure(
                failure(definitionName, "object name \"" + objectName + "\" is empty or taken"));
        }
    } else {
        // A counter below a name in use (a hand-edited file) must not hand that name out again.
        double& count = level.counts[std::string(definitionName)];
        // The count is a reference into the level's counters, so each step is stored there. With a
        // count of 2 and a name ending in _3 already in use, the loop passes 3 and settles on 4. A
        // fractional count is rounded down first, and one that is not finite restarts at 1. A
        // number stays used up even if the physics world then refuses the body.
        do {
            count = std::floor(finite(count) ? count : 0) + 1;
            objectName = std::string(definitionName) + "_" + formatLogNumber(count);
        } while (taken());
    }

    // A copy, because the recipe serves later objects of the same definition and must keep its
    // blank name and position.
    BodyDef body = recipe.body;
    body.name = objectName;
    body.x = x;
    body.y = y;

    PhysicsWorld& physics = *game_.services.physics;
    bool created = false;
    if (recipe.type == "box") {
        created = physics.createBox(body);
    } else if (recipe.type == "circle") {
        created = physics.createCircle(body);
    } else {
        // The physics world gathers polygon corners through separate calls, so the list is cleared
        // first; corners left from an earlier polygon would otherwise join this one.
        physics.clearPolygon();
        for (const Vertex& v : recipe.vertices) {
            physics.addPolygonVertex(v.x, v.y);
        }
        created = physics.createPolygon(body);
    }
    // Success needs both the body and its entry in the level table, since the fields below are
    // written into that entry.
    WorldObject* entered = created ? enteredBody(game_, objectName) : nullptr;
    if (!entered) {
        // Removes an entry that a refused body may have left behind. The name was checked to be
        // free above, so no other object's entry can be hit.
        level.world.erase(objectName);
        return Result<WorldObject*>::failure(
            failure(definitionName, "the physics world refused the body " + inQuotes(objectName)));
    }

    // The world has entered the body as it built it; the game's own fields follow.
    WorldObject& object = *entered;
    object.definition = std::string(definitionName);
    object.strength = recipe.strength;
    object.defence = recipe.defence;
    object.material = recipe.material;
    object.texture = recipe.texture;
    object.levelGoal = recipe.levelGoal;
    // The body starts with the sprite it was built with as its recorded damage sprite.
    object.state.damageSprite = body.sprite;
    if (recipe.pivot) {
        object.spritePivotX = recipe.pivot->x;
        object.spritePivotY = recipe.pivot->y;
    }
    // The flag is read from the entry, and these two fields are left at their defaults for bodies
    // that are not controllable.
    if (object.controllable) {
        object.damageFactors = recipe.damageFactors;
        object.useLegacyCollisionPath = recipe.useLegacyCollisionPath;
    }
    return Result<WorldObject*>::success(&object);
}

// Works on the entry that create() has just made, so a failure there is passed on before anything
// is turned or given a material.
Result<WorldObject*> ObjectFactory::createPlaced(std::string_view definition,
                                                 std::optional<std::string_view> name, double x, double y,
                                                 double angle) {
    Result<WorldObject*> created = create(definition, name, x, y);
    if (!created) {
        return created;
    }
    WorldObject& object = **created.value;
    PhysicsWorld& physics = *game_.services.physics;
    // fmod keeps the sign of the angle, so a negative remainder gets one full turn added: -pi/2
    // becomes 3pi/2, while 5pi/2 is simply reduced to pi/2.
    double turned = std::fmod(angle, 2 * std::numbers::pi);
    if (turned < 0) {
        turned += 2 * std::numbers::pi;
    }
    // The entry and the body are given the same reduced angle, so the level table and the physics
    // world agree.
    object.angle = turned;
    physics.setRotation(object.name, turned);
    physics.setMaterial(object.name, object.material);
    // An object without a texture makes no call, which leaves the body as the physics world built
    // it.
    if (!object.texture.empty()) {
        physics.setTexture(object.name, object.texture);
    }
    return created;
}

namespace {

// Copies the name out of the entry, so the result of the free functions does not depend on the
// entry staying in the level table.
Result<std::string> nameResult(const Result<WorldObject*>& made) {
    if (!made) {
        return Result<std::string>::failure(made.error);
    }
    return Result<std::string>::success((*made.value)->name);
}

} // namespace

WorldObject* enteredBody(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

Result<std::string> createObject(Game& game, std::string_view definitionName,
                                 std::optional<std::string_view> name, double x, double y) {
    // The factory lasts for this one call, so its recipe is made afresh from the catalogue as it
    // is now. For a run of objects, keeping one ObjectFactory avoids that repeated work.
    return nameResult(ObjectFactory(game).create(definitionName, name, x, y));
}

Result<std::string> createPlacedObject(Game& game, std::string_view definition,
                                       std::optional<std::string_view> name, double x, double y,
                                       double angle) {
    return nameResult(ObjectFactory(game).createPlaced(definition, name, x, y, angle));
}

} // namespace nf
