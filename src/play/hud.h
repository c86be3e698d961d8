// What the level picture draws over the bodies: the off-screen arrow of a followed body, the
// score display, the floating scores, the pause button, a queued bird tutorial, the markers of
// sleeping bodies and the SkyWarden darkness; and the band width of the slingshot.
#pragma once

#include <string_view>

namespace nf {

struct Game;
struct MenuItem;
struct WorldObject;

// Width in pixels of a slingshot band of this length (physics units): 50 / length, at least 10
// and at most 25. A band at rest (length 0) is 25 wide.
double rubberBandWidth(double length);

// Everything the level picture draws after the slingshot's front, in order: the off-screen
// arrow; the HUD (unless an end page hides it) and the queued tutorial, or the editor's overlay
// while the editor is the game mode; the sleeping-body markers; the SkyWarden darkness. Leaves the identity
// transform.
void drawLevelOverlay(Game& game);

// The parts of drawLevelOverlay.
void drawOffscreenArrow(Game& game);
// The score display (or the SkyWarden best during a strike attempt), the floating scores and the
// pause button, with the identity transform.
void drawHud(Game& game);
// While the menu mode shows an end page over the frozen level.
bool hudHidden(const Game& game);
void drawTutorial(Game& game);
void drawSleepingMarkers(Game& game);
// The red outline of a body's sprite, turned with the body; nothing for a body without a sprite.
void drawBodyMarker(Game& game, const WorldObject& object);
// Raises the darkness while the strike body closes in on its target, then draws it.
void drawWardenDarkness(Game& game);

// The picture of the tutorials page named by a queued tutorial; null when the page has none
// (such a tutorial draws nothing).
const MenuItem* tutorialPicture(const Game& game, std::string_view name);

} // namespace nf
