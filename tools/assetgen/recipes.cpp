// The registry of drawing recipes, filled once from every drawing file.
#include "recipes.h"

namespace nf::assetgen {

const RecipeMap& recipes() {
    static const RecipeMap map = [] {
        RecipeMap m;
        addCharacterRecipes(m);
        addWorldRecipes(m);
        addSceneryRecipes(m);
        addUiRecipes(m);
        addPictureRecipes(m);
        return m;
    }();
    return map;
}

} // namespace nf::assetgen
