// The object catalogue `blockTable` (data/scripts/blocks.tbl): lookups of its materials, block
// definitions and themes, and the damage bands that pick a body's sprite by the strength it has
// left.
//
// A theme's `bgLayers` entry is a list of layers, each the positional list
// {sprite key, scroll factor, bottom y, foreground, fill}: the sprite is tiled across the view,
// moves with the camera by the scroll factor (0 fixed to the screen, 1 with the world), has its
// bottom edge at world y `bottom y` (0 is the top of the ground) and is drawn in the foreground
// pass when the fourth value is true, else in the background pass. The optional fill, "sky" or
// "down", makes the layer reach the top or the bottom of every view (the scene renderer's).
#pragma once

#include "base/data_value.h"

#include <string>
#include <string_view>

namespace nf {

struct Game;
struct WorldObject;

// A record of the catalogue, or nullptr when it lacks one of that name.
const DataValue* findBlockDefinition(const Game& game, std::string_view definition);
DataValue* findBlockDefinition(Game& game, std::string_view definition);
const DataValue* findMaterial(const Game& game, std::string_view material);
// Only real themes: the editor's `settings` entry, which has no index, is none.
const DataValue* findTheme(const Game& game, std::string_view theme);

// Why no level can be built from the catalogue (its file could not be read, or it holds no
// block definitions); empty when it can.
std::string objectCatalogueProblem(const Game& game);

// The definition of a live object; nil when the object or its definition does not exist.
const DataValue& getObjectDefinition(const Game& game, std::string_view objectName);
// The same for an object at hand.
const DataValue& getObjectDefinition(const Game& game, const WorldObject& object);

struct DamageSprites {
    std::string sprite;
    std::string blink;
    std::string smile;
};

// The sprites of the damage band that the object's remaining strength falls in (min < percent of
// the definition's strength <= max). A matching band is also shown on the body at once; with
// none, all three are the body's current sprite.
DamageSprites getDamageSprite(Game& game, const WorldObject& object);
// The same with the object's definition at hand (nil for none).
DamageSprites getDamageSprite(Game& game, const WorldObject& object, const DataValue& definition);

} // namespace nf
