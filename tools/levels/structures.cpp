// The pieces levels are built from, each placed resting on what is under it.
#include "structures.h"

#include <algorithm>
#include <cmath>

namespace nf::levels {

// Assembles block structures and static scenery in a LevelBuilder. Heights are surfaces with y
// growing downwards, so a higher surface is a smaller number and the ground is 0. Breakable parts
// go through the builder's stand, lay and ball, and the top of a part just placed becomes the
// floor of the next, which is why building runs from the bottom up. Static pieces are put at
// centres worked out here from their fixed sizes. Block names returned by the builder serve as
// handles for later measuring and joining.
std::string W(int n) {
    return "WoodBlock" + std::to_string(n);
}
std::string L(int n) {
    return "LightBlock" + std::to_string(n);
}
std::string S(int n) {
    return "StoneBlock" + std::to_string(n);
}

// The zero is fixed, so n has to be a single digit: 10 would end in "_010".
std::string piece(std::string_view theme, int n) {
    return "StaticBlockTheme" + std::string(theme) + "_0" + std::to_string(n);
}

Frame frame(LevelBuilder& b, std::string_view post, std::string_view beam, double x, double on) {
    Frame f;
    f.x = x;
    f.floor = on;
    const double span = b.length(beam);
    const double t = b.thickness(post);
    // Sets the outer faces of the posts flush with the beam's ends. A beam 4 long on posts 0.5
    // thick gives an offset of 1.75, inner faces at x - 1.5 and x + 1.5, and outer ones at x - 2
    // and x + 2.
    const double offset = span / 2 - t / 2;
    f.leftPost = b.stand(post, x - offset, on);
    f.rightPost = b.stand(post, x + offset, on);
    // Measuring the left post is enough, because the right one is the same block on the same
    // floor.
    f.beam = b.lay(beam, x, b.top(f.leftPost));
    f.top = b.top(f.beam);
    f.inLeft = x - offset + t / 2;
    f.inRight = x + offset - t / 2;
    f.left = x - span / 2;
    f.right = x + span / 2;
    return f;
}

Frame frame3(LevelBuilder& b, std::string_view post, std::string_view beam, double x, double on) {
    Frame f = frame(b, post, beam, x, on);
    // The middle post fits under the beam already laid because it is the same block as the outer
    // two. Its name is not kept, and inLeft and inRight still describe the outer posts.
    b.stand(post, x, on);
    return f;
}

// Each storey stands on the beam top of the one before, all centred on the same x. No storeys give
// an empty vector.
std::vector<Frame> tower(LevelBuilder& b, const std::vector<Storey>& storeys, double x, double on) {
    std::vector<Frame> frames;
    for (const Storey& s : storeys) {
        frames.push_back(frame(b, s.post, s.beam, x, on));
        on = frames.back().top;
    }
    return frames;
}

// The returned frame describes the storey alone: its top is the beam's, below any gable.
Frame hut(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view gable, int gables,
          double x, double on, std::string_view pig) {
    const Frame f = frame(b, post, beam, x, on);
    if (!pig.empty()) {
        b.ball(pig, x, on);
    }
    if (gables > 0) {
        roof(b, gable, gables, x, f.top);
    }
    return f;
}

double stack(LevelBuilder& b, const std::vector<std::string>& blocks, double x, double on) {
    for (const std::string& block : blocks) {
        on = b.top(b.lay(block, x, on));
    }
    return on;
}

double fence(LevelBuilder& b, std::string_view post, int count, double spacing, double x, double on) {
    double top = on;
    for (int i = 0; i < count; ++i) {
        // Centres the row on x: four posts at a spacing of 2 stand at x - 3, x - 1, x + 1 and x +
        // 3.
        const double px = x + (i - (count - 1) / 2.0) * spacing;
        top = b.top(b.stand(post, px, on));
    }
    return top;
}

double pyramid(LevelBuilder& b, std::string_view cube, int rows, double x, double on) {
    const double size = b.length(cube);
    // The extra 0.03 keeps neighbouring cubes from touching. Each row is centred, so with rows = 3
    // the second row sits half a step off, over the joints of the first.
    const double step = size + 0.03;
    for (int row = rows; row >= 1; --row) {
        std::string last;
        for (int i = 0; i < row; ++i) {
            last = b.lay(cube, x + (i - (row - 1) / 2.0) * step, on);
        }
        on = b.top(last);
    }
    return on;
}

// Starts from 0, so a level with nothing right of the origin reports 0.
double farEnd(const LevelBuilder& b) {
    double end = 0;
    for (const Placed& p : b.objects()) {
        end = std::max(end, p.x + p.halfWidth);
    }
    return end;
}

void annex(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view pig,
           std::string_view upperPost, std::string_view upperBeam, std::string_view upperPig,
           std::string_view gable) {
    // Leaves 2.2 between the far end and the new beam's left edge: with the far end at 30 and a
    // beam 4 long, the centre is 34.2. It must be read before anything is placed, since the new
    // blocks move the far end.
    const double x = farEnd(b) + 2.2 + b.length(beam) / 2;
    // With an upper storey the lower hut gets no gable, so that its beam is free to carry the next
    // hut.
    const Frame lower =
        hut(b, post, beam, upperPost.empty() ? gable : "", upperPost.empty() ? 2 : 0, x, 0, pig);
    if (!upperPost.empty()) {
        hut(b, upperPost, upperBeam, gable, gable.empty() ? 0 : 2, x, lower.top, upperPig);
    }
}

double rubble(LevelBuilder& b, const std::vector<std::string>& blocks, double x, double on) {
    for (const std::string& block : blocks) {
        const Shape& s = b.shape(block);
        // x is a left edge between blocks and a centre while placing. From 10, widths 2 and 1 are
        // centred at 11 and 12.62, and 13.24 is returned, which includes the gap of 0.12 after the
        // last block.
        x += s.width / 2;
        s.kind == Shape::Kind::Circle ? b.ball(block, x, on) : b.lay(block, x, on);
        x += s.width / 2 + 0.12;
    }
    return x;
}

std::vector<std::string> ruins(LevelBuilder& b, const std::vector<std::string>& blocks, double x) {
    // Remembers where the new objects begin, so that only the blocks rubble adds are named and
    // taken off camera. This relies on the builder appending objects in order.
    const std::size_t first = b.objects().size();
    rubble(b, blocks, x, 0);
    std::vector<std::string> names;
    for (std::size_t i = first; i < b.objects().size(); ++i) {
        names.push_back(b.objects()[i].name);
        b.offCamera(names.back());
    }
    return names;
}

// Needs a count of at least 1, because the top is read from the last triangle laid; hut checks
// this before calling.
double roof(LevelBuilder& b, std::string_view triangle, int count, double x, double on) {
    const double w = b.length(triangle);
    std::string last;
    for (int i = 0; i < count; ++i) {
        last = b.lay(triangle, x + (i - (count - 1) / 2.0) * (w + 0.02), on);
    }
    return b.top(last);
}

namespace {

// Static pieces need no resting gap: they never move and never touch each other.
std::string putPiece(LevelBuilder& b, std::string_view theme, std::string_view nameTheme, int n, double x,
                     double y) {
    const std::string def = piece(theme, n);
    if (nameTheme.empty() || nameTheme == theme) {
        return b.put(def, x, y);
    }
    return b.putAs(piece(nameTheme, n), def, x, y);
}

// Legs of cube pieces under both ends of a platform from `from` (its underside) to the ground.
void legs(LevelBuilder& b, std::string_view theme, std::string_view nameTheme, double x, double halfSpan,
          double from) {
    // Cubes are 2 high and y is their centre. From -6 they sit at -5, -3 and -1, the last one
    // touching the ground; -0.99 instead of -1 absorbs rounding. The legs meet the ground exactly
    // when `from` is an even number, and from 0 there are none.
    for (double y = from + 1; y <= -0.99; y += 2) {
        putPiece(b, theme, nameTheme, 3, x - halfSpan, y);
        putPiece(b, theme, nameTheme, 3, x + halfSpan, y);
    }
}

} // namespace

Ledge ledge(LevelBuilder& b, std::string_view theme, double x, double top, std::string_view nameTheme) {
    Ledge l;
    // The platform is 8 wide and 2 high and is placed by its centre. For top = -6 that is -5, and
    // the legs start from its underside at -4.
    l.platform = putPiece(b, theme, nameTheme, 1, x, top + 1);
    l.left = x - 4;
    l.right = x + 4;
    l.top = top;
    legs(b, theme, nameTheme, x, 3, top + 2);
    return l;
}

Ledge slab(LevelBuilder& b, std::string_view theme, double x, double top, std::string_view nameTheme) {
    Ledge l;
    l.platform = putPiece(b, theme, nameTheme, 4, x, top + 0.5);
    l.left = x - 5;
    l.right = x + 5;
    l.top = top;
    double under = top + 1;
    // Tall pillars where they fit, cubes for the rest.
    while (under <= -5.99) {
        putPiece(b, theme, nameTheme, 2, x - 4, under + 3);
        putPiece(b, theme, nameTheme, 2, x + 4, under + 3);
        under += 6;
    }
    legs(b, theme, nameTheme, x, 4, under);
    return l;
}

// The ramp covers x to x + 6, and five cubes 2 wide fill x + 6 to x + 16 below the slab. The cubes
// reach up to -2 and the slab adds 1, hence the top at -3.
Ledge hill(LevelBuilder& b, std::string_view theme, double x) {
    b.put(piece(theme, 5), x + 3, -1.5);
    for (int i = 0; i < 5; ++i) {
        b.put(piece(theme, 3), x + 7 + 2 * i, -1);
    }
    Ledge l;
    l.platform = b.put(piece(theme, 4), x + 11, -2.5);
    l.left = x + 6;
    l.right = x + 16;
    l.top = -3;
    return l;
}

std::string lanternPost(LevelBuilder& b, std::string_view theme, double x, double on, bool joined) {
    const std::string post = b.put(piece(theme, 6), x, on - 2);
    if (!joined) {
        return b.lay("ExtraLantern1", x, on - 4);
    }
    const std::string lantern = b.put("ExtraLantern1", x, on - 2);
    b.join(lantern, post);
    return lantern;
}

std::string lanternOn(LevelBuilder& b, const std::string& block) {
    return b.lay("ExtraLantern1", b.object(block).x, b.top(block));
}

std::string hangUnder(LevelBuilder& b, std::string_view prop, const std::string& partner, double drop) {
    const std::string hung = b.hang(prop, b.object(partner).x, b.bottom(partner), drop);
    b.join(hung, partner);
    return hung;
}

std::string beside(LevelBuilder& b, std::string_view prop, const std::string& partner, double dx) {
    const Placed& p = b.object(partner);
    const Shape& s = b.shape(prop);
    // A resting body sits a small gap above its floor, and the gap depends on whether it is round.
    // Adding the partner's gap to its underside gives back the floor itself, from which ball or
    // lay places the prop by its own rule.
    const double floor =
        b.bottom(partner) +
        (p.shape.kind == Shape::Kind::Circle ? LevelBuilder::kCircleGap : LevelBuilder::kPolygonGap);
    const std::string placed =
        s.kind == Shape::Kind::Circle ? b.ball(prop, p.x + dx, floor) : b.lay(prop, p.x + dx, floor);
    b.join(placed, partner);
    return placed;
}

std::string lampGate(LevelBuilder& b, std::string_view post, std::string_view lintel, double x, double on) {
    // Same sum as in frame: the uprights' outer faces end flush with the lintel. The returned name
    // is the lantern's, not the lintel's.
    const double offset = b.length(lintel) / 2 - b.thickness(post) / 2;
    const std::string left = b.stand(post, x - offset, on);
    b.stand(post, x + offset, on);
    const std::string top = b.lay(lintel, x, b.top(left));
    return hangUnder(b, "ExtraLantern1", top);
}

} // namespace nf::levels
