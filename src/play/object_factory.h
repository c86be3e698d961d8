// The object factory: turns a definition of the object catalogue into a body of the physics
// world and its entry in the live level table.
#pragma once

#include "base/data_value.h"
#include "base/result.h"
#include "platform/physics_world.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace nf {

struct Game;
struct WorldObject;

// Builds an object of `definition` centred at (x, y) (physics units) and returns its name. A
// given name is used as it is; without one the object takes the definition name, "_" and the
// next value of the level's naming counter for it. Physical values the definition lacks are
// taken from its material and written into the definition. Box and polygon sizes come from the
// sprite (times 0.92 for movable bodies), else from the definition's `width` and `height`.
//
// Fails, creating nothing, for a definition the catalogue lacks, a shape type other than box,
// polygon and circle, a name already taken, a body without a usable size or with numbers that
// are not finite, a degenerate polygon, or a body the physics world refuses. The caller sets
// the rotation, material and texture afterwards.
Result<std::string> createObject(Game& game, std::string_view definition,
                                 std::optional<std::string_view> name, double x, double y);

// createObject, then the body turned to `angle` (reduced to 0 to 2 pi, as level files store
// it) and given its material and texture: an object as a level file or the editor places it.
Result<std::string> createPlacedObject(Game& game, std::string_view definition,
                                       std::optional<std::string_view> name, double x, double y,
                                       double angle);

// What one definition makes, as an ObjectFactory keeps it (object_factory.cpp).
struct ObjectRecipe;

// createObject and createPlacedObject for a run of objects, reading each definition once: what
// it makes is kept for the next object of the same definition. Good while the catalogue, the
// sprite sizes and the physics scale stay as they are, as over the load of one level.
class ObjectFactory {
public:
    explicit ObjectFactory(Game& game);
    ~ObjectFactory();
    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    // As createObject and createPlacedObject, giving the new object's entry in the live level table.
    Result<WorldObject*> create(std::string_view definition, std::optional<std::string_view> name, double x,
                                double y);
    Result<WorldObject*> createPlaced(std::string_view definition, std::optional<std::string_view> name,
                                      double x, double y, double angle);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    const ObjectRecipe& recipe(std::string_view definition);

    Game& game_;
    using Recipes = std::unordered_map<std::string, std::unique_ptr<ObjectRecipe>, NameHash, std::equal_to<>>;
    Recipes recipes_;
    // The recipe asked for last; entries stay where they are as the map grows.
    const Recipes::value_type* last_ = nullptr;
};

// The entry the physics world made in the live level table for the body `name` it has just
// created, for the game to add its own fields to; none when the world keeps no such entry.
WorldObject* enteredBody(Game& game, const std::string& name);

} // namespace nf
