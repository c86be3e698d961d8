// The sound-screen mode: the game mode of the four bonus screens played by ear (the bird
// keyboard, the drum sequencer, the radio and the sound-effect board). It builds the screen the
// launching item names, runs and draws it every frame, and gives all four the sound button, the
// back button and the star popup. Also the drawing helpers of the board and the radio, which are
// plain records of sprites rather than widget pages.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nf {

struct Game;
struct Touch;

// One sprite of the board's or the radio's record, drawn in list order.
struct SoundPageItem {
    // The radio names the items it moves.
    std::string name;
    // Absent: the record's default sheet.
    std::optional<std::string> sheet;
    std::string sprite;
    // Where the sprite's pivot goes.
    double x = 0;
    double y = 0;
    double angle = 0;
};

// Stops the menu song and builds the screen `currentSoundboard` names (an unknown id builds
// nothing, with a log line). Also after a change of the screen size, which starts it over.
void initSoundboard(Game& game);
// The game mode.
void updateSoundboard(Game& game, double frameTime, double gameTime);

// The pointer strictly inside the item's sprite (sheet ""), placed by its pivot at the item's point.
bool cursorOnSoundboardSprite(Game& game, const SoundPageItem& item);
// The touch inside the sprite placed by its pivot at the screen's centre, edges included.
bool touchOnSoundboardSprite(Game& game, const std::string& sheet, const std::string& sprite,
                             const Touch& touch);
// The sprite by its pivot at (x, y); highlighted, 1.1 times as large about its own centre.
void drawSoundboardButton(Game& game, const std::string& sheet, const std::string& sprite, bool highlighted,
                          double x, double y);
// A record of items: the first stretched over the screen (its point the screen's centre), the
// wheel turned about its centre and the bird about its bottom centre, the rest by their pivots;
// then the back button.
void drawPictureLevel(Game& game, const std::vector<SoundPageItem>& items, const std::string& defaultSheet);
// The back button in the bottom-left corner.
void drawBackButton(Game& game);

} // namespace nf
