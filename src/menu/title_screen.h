// The title screen: its page, the two slide-out button columns, and the night scene behind it
// (scrolling landscapes, the moon, bats flying at it, birds flung across the sky).
#pragma once

#include "menu/kit/page.h"

#include <optional>

namespace nf {

struct Game;
struct MenuState;

// The hooks of the title scene's three pages (the title screen, the credits panel over it and
// the settings panel), in place from the start: a frame may switch to the title screen before
// the menus are made.
void setTitleSceneHooks(MenuState& menu);
void createTitleScreen(Game& game);
void prepareTitleScreen(Game& game);
// Finishes a running slide-out at once; the title screen's leave hook.
void finishTitleSliders(Game& game);
// One step of both slide-out columns; every frame while the title screen is current.
void stepTitleSliders(Game& game, double frameTime);
// Moves, spawns, removes and tap-tests the flying birds.
void animateBirds(Game& game, double frameTime);
// The night scene with the title screen, the credits and the settings panel over it. Without a
// frame time nothing moves.
void drawTitleScene(Game& game, std::optional<double> frameTime);

void changeSliderStatus(Game& game, const DataValue& param = {});
void changeOptionSliderStatus(Game& game, const DataValue& param = {});
void buttonSliderDraw(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                      bool drawText);
void buttonSliderOptionsDraw(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                             bool drawText);

} // namespace nf
