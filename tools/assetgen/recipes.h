// Drawing recipes by name. A manifest entry names its recipe with `draw`; the recipe paints the
// sprite into a canvas of the sprite's reference size using the entry's other fields.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "canvas.h"

namespace nf::assetgen {

using Recipe = void (*)(Canvas&);
using RecipeMap = std::map<std::string, Recipe, std::less<>>;

const RecipeMap& recipes();

// Each drawing file adds its own recipes.
void addCharacterRecipes(RecipeMap& map);
void addWorldRecipes(RecipeMap& map);
void addSceneryRecipes(RecipeMap& map);
void addUiRecipes(RecipeMap& map);
void addPictureRecipes(RecipeMap& map);

} // namespace nf::assetgen
