// State of the level editor: the selection, the palette, the clipboard, the switches shown in
// the overlay and the session the live level belongs to. The pointer, the view and the zoom the
// editor moves are level play's (PlayState), since both work on the one live level.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nf {

// Who the live level is loaded for: nobody, the editor, or a play-test the editor started. A
// session's loads never drop hidden prizes, so what the designer placed stays in the file.
enum class EditorSession { None, Editing, PlayTest };

// One copied object: its offset from the centre of the copied selection (physics units), its
// angle and its size (a circle's radius in both).
struct ClipboardEntry {
    std::string name;
    std::string definition;
    double x = 0;
    double y = 0;
    double angle = 0;
    double width = 0;
    double height = 0;
};

struct EditorState {
    // Digit keys "1" to "9" then "0": they give the selected bird launch order 1 to 10.
    std::vector<std::string> numberKeys;
    // Object names in the order they were selected; never one twice.
    std::vector<std::string> selectedObjects;
    // The definition a left click places; placing lasts while it is set.
    std::optional<std::string> objectToAdd;
    double objectToAddAngle = 0;
    std::optional<std::string> currentGroup;
    int currentGroupIndex = 1;
    std::optional<std::string> currentTheme;
    int currentThemeIndex = 1;
    // Absent again after every right click; an empty clipboard pastes nothing.
    std::optional<std::map<std::string, ClipboardEntry>> copiedObjects;
    bool levelSaved = true;
    // The physics world runs while editing only when this is set.
    bool physicsEnabled = false;
    bool selectionRectActive = false;
    // How long an arrow key has been held.
    double blockMoveTimer = 0;
    // The first selected object is a bird; the digit keys then set its launch order.
    bool birdSelected = false;

    EditorSession session = EditorSession::None;
    // The level was opened from a file with entries the load had to leave out: the first save
    // keeps that file aside before writing over it.
    bool keepOldFileAside = false;
    // The outcome of the last file action that needs saying (a failed save names the file and
    // why), shown in the overlay until the next file action.
    std::string message;
};

} // namespace nf
