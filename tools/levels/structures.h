// The pieces levels are built from: storeys of uprights and beams, towers, pyramids, walls and
// roofs of breakable blocks, and the static scenery they stand on (ledges, hills, posts with
// lanterns). Every helper places its parts resting on each other and says where its top is.
#pragma once

#include "level_builder.h"

#include <string>
#include <string_view>
#include <vector>

namespace nf::levels {

// Block names by material and number ("WoodBlock6", "StoneBlock2"): W(6), L(3), S(2).
std::string W(int n);
std::string L(int n);
std::string S(int n);
// A static theme piece: theme number as two digits, piece number ("StaticBlockTheme16_01").
std::string piece(std::string_view theme, int n);

// One storey: two uprights under the ends of a beam.
struct Frame {
    std::string leftPost;
    std::string rightPost;
    std::string beam;
    double x = 0;
    double floor = 0;  // the surface it stands on
    double top = 0;    // top of the beam
    double inLeft = 0; // inner faces of the uprights
    double inRight = 0;
    double left = 0; // outer faces
    double right = 0;
};

Frame frame(LevelBuilder& b, std::string_view post, std::string_view beam, double x, double on);
// A storey whose beam rests on three uprights (both ends and the middle).
Frame frame3(LevelBuilder& b, std::string_view post, std::string_view beam, double x, double on);

struct Storey {
    std::string post;
    std::string beam;
};
// Storeys on top of each other, bottom first.
std::vector<Frame> tower(LevelBuilder& b, const std::vector<Storey>& storeys, double x, double on);
// A hut: a storey with a pig inside (none for "") and a gable of `gables` triangles (none for 0).
Frame hut(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view gable, int gables,
          double x, double on, std::string_view pig);

// Blocks laid flat, one on the other, bottom first; returns the top.
double stack(LevelBuilder& b, const std::vector<std::string>& blocks, double x, double on);
// `count` blocks standing upright side by side, centred on x, with a beam across them.
double fence(LevelBuilder& b, std::string_view post, int count, double spacing, double x, double on);
// Rows of cubes from `rows` down to one; returns the top.
double pyramid(LevelBuilder& b, std::string_view cube, int rows, double x, double on);
// The right edge of the level's rightmost object.
double farEnd(const LevelBuilder& b);
// A two-storey house on the ground past the far end: a storey with a pig, another with a pig on
// it ("" upper post for none) and a gable of two triangles ("" for none).
void annex(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view pig,
           std::string_view upperPost, std::string_view upperBeam, std::string_view upperPig,
           std::string_view gable);

// Blocks laid side by side on `on` from x rightwards (a barricade of leftovers); returns the
// right end.
double rubble(LevelBuilder& b, const std::vector<std::string>& blocks, double x, double on);
// The same as ruins on the way from the slingshot, kept out of the structure view's frame;
// returns the blocks' names.
std::vector<std::string> ruins(LevelBuilder& b, const std::vector<std::string>& blocks, double x);
// A roof of triangles: `count` side by side centred on x; returns the top.
double roof(LevelBuilder& b, std::string_view triangle, int count, double x, double on);

// Static scenery. A ledge: a platform piece 01 whose top is at `top` (0 or less), on legs of
// cube pieces 03 reaching the ground; the name prefix may be another theme's (a switched level).
struct Ledge {
    std::string platform;
    double left = 0;
    double right = 0;
    double top = 0;
};
Ledge ledge(LevelBuilder& b, std::string_view theme, double x, double top, std::string_view nameTheme = "");
// A long slab 04 (10 by 1) with its top at `top`, on two pillars 02 or cubes 03.
Ledge slab(LevelBuilder& b, std::string_view theme, double x, double top, std::string_view nameTheme = "");
// A hill: a ramp 05 rising to the right from x to a plateau 3 high and 10 wide (a slab 04 on
// cube pieces 03).
Ledge hill(LevelBuilder& b, std::string_view theme, double x);
// Joined bodies do not collide, so a prop joined to what it seems to rest on would swing through
// it: joined props hang below their partner's centre, are pinned at it, or stand beside it on
// the same floor.
//
// A post 06 (1 by 4) standing on `on` with a lantern: pinned halfway up it when joined, else
// standing on top. Returns the lantern.
std::string lanternPost(LevelBuilder& b, std::string_view theme, double x, double on, bool joined = true);
// A lantern standing free on a block; returns the lantern.
std::string lanternOn(LevelBuilder& b, const std::string& block);
// A prop hanging on its joint right below a beam or a raised piece, `drop` below its underside.
std::string hangUnder(LevelBuilder& b, std::string_view prop, const std::string& partner, double drop = 0.06);
// A prop standing on the floor beside its partner (at `dx` from its centre), joined to it.
std::string beside(LevelBuilder& b, std::string_view prop, const std::string& partner, double dx);
// A gate: two uprights under a lintel block, a lantern hanging inside on the lintel's joint.
std::string lampGate(LevelBuilder& b, std::string_view post, std::string_view lintel, double x, double on);

} // namespace nf::levels
