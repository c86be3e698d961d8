// State of the level editor that exists from start-up on. The editing itself comes with the
// editor; until then only the start values are kept here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nf {

struct EditorState {
    // Digit keys "1" to "9" then "0": they give the selected bird launch order 1 to 10.
    std::vector<std::string> numberKeys;
    std::vector<std::string> selectedObjects;
    std::optional<std::string> objectToAdd;
    double objectToAddAngle = 0;
    std::optional<std::string> currentGroup;
    int currentGroupIndex = 1;
    std::optional<std::string> currentTheme;
    int currentThemeIndex = 1;
    double blockMoveTimer = 0;
    // The physics world runs while editing only when this is set.
    bool physicsEnabled = false;
    bool levelSaved = true;
    bool selectionRectActive = false;
};

} // namespace nf
