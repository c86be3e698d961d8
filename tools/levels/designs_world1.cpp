// Halloween world 1: the episode opens among wooden huts on the village green and brings in one
// bird kind after another; by the end of the world the huts have grown into stone-footed towers
// on the hills. World 1 keeps to the blocks the later worlds do not bring in.
#include "designs.h"

#include "structures.h"

namespace nf::levels {

namespace {

// Each level function fills the builder it is handed and returns nothing; worldOneDesigns pairs
// the functions with level ids for its caller. A function queues its birds first, then builds
// upwards: a ledge, hut or tower hands back the top it reached, and that height becomes the
// footing of the next piece, so a structure has to be placed before anything that stands on it.
// Heights run towards negative y, with 0 as the ground line. The functions share nothing but the
// two screen sizes; what a level accumulates, including the numbered block names that some lines
// look up, lives in the builder. Setting the cameras is the last step.
const StoredScreen kSmall{480, 320};
// Only level518 uses this size in world 1. Both constants sit in the unnamed namespace, so
// designs_world2.cpp can define the same two names without a clash at link time.
const StoredScreen kWide{1680, 1024};

// 1-2: the big brother's first wall. Two stages flank a keep of stone and wood on a ledge.
void level518(LevelBuilder& b) {
    b.birds(
        {"RedBird", "RedBird", "RedBigBird", "RedBird", "RedBigBird", "RedBird", "RedBird", "RedBigBird"});
    // put takes the centre of a piece, while hut takes the surface it stands on. The stage is
    // centred at -0.6 and the hut stands at -1.2, the stage's top, so the two numbers have to
    // change together. The second stage at 47 repeats the pair.
    b.put("Estrade02", 25, -0.6);
    hut(b, W(4), W(6), W(10), 2, 25, -1.2, "SmallPiglette");

    const Ledge l = ledge(b, "16", 36, -2);
    const Frame a = hut(b, S(4), S(6), "", 0, 34, l.top, "SmallPiglette");
    hut(b, S(4), S(6), "", 0, 38, l.top, "SmallPiglette");
    // The halls at 34 and 38 lie 2 either side of the deck's centre at 36. The deck's height is
    // read from the left hall alone, which holds because both halls use the same posts and beams
    // on the same ledge; give one of them other blocks and the deck no longer rests level on both.
    const double deck = b.top(b.lay(S(7), 36, a.top));
    const Frame up = hut(b, W(4), W(6), "", 0, 36, deck, "SmallPiglette");
    const Frame crown = hut(b, L(3), L(4), L(10), 1, 36, up.top, "SmallPiglette");
    (void)crown;
    b.stand(S(3), 31, 0);
    b.stand(S(3), 41, 0);
    // The uprights are looked up by name, a block kind plus a running number within the level. The
    // two stood just above are the first of their kind here, hence _1 and _2. Another block of
    // that kind placed earlier would shift the numbers and set these caps on the wrong blocks.
    // WoodBlock3_1 further down depends on the order in the same way.
    b.lay(S(1), 31, b.top("StoneBlock3_1"));
    b.lay(S(1), 41, b.top("StoneBlock3_2"));

    b.put("Estrade02", 47, -0.6);
    hut(b, L(4), L(6), L(10), 2, 47, -1.2, "SmallPiglette");
    b.stand(W(3), 51, 0);
    b.lay(W(1), 51, b.top("WoodBlock3_1"));
    b.storedBirdScale(1.44);
    b.cameras(kWide);
}

// 1-3: the blue bird splits on ice. A row of light-block cottages on a long terrace, lanterns at
// the gates, a wooden shed behind.
void level516(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "SmallBlueBird", "SmallBlueBird", "SmallBlueBird"});
    lampGate(b, L(4), L(3), 24.5, 0);
    const Ledge terrace = slab(b, "16", 32, -1);
    // This piece is 1 high, so a centre at -0.5 puts its top at -1. The gate at 41.8 and the
    // wooden hut at 45 are given -1 as a plain number and have to follow if the piece is moved up
    // or down.
    b.put(piece("16", 4), 42, -0.5);
    for (int i = 0; i < 3; ++i) {
        // The cottages stand at 29.5, 34 and 38.5, and the middle one, i == 1, holds the large
        // pig. Each upper room takes its footing from the lower room's own top, so the blocks of
        // one cottage can change without touching its neighbours.
        const double x = 29.5 + i * 4.5;
        const Frame f =
            hut(b, L(6), L(6), "", 0, x, terrace.top, i == 1 ? "LargePiglette" : "MediumPiglette");
        hut(b, L(3), L(4), L(10), 1, x, f.top, "SmallPiglette");
    }
    lampGate(b, L(4), L(3), 41.8, -1);
    hut(b, W(4), W(6), W(10), 2, 45, -1, "MediumPiglette");
    stack(b, {L(2)}, 49, 0);
    // The ball rests on the block stacked on the line above, found by name as the first of its
    // kind in the level. An earlier block of that kind would take the number 1 and draw the ball's
    // height from the wrong place.
    b.ball(L(12), 49, b.top("LightBlock2_1"));
    b.ball("ExtraPumpkin1", 22.5, 0);
    b.ball("ExtraPumpkin1", 26, 0);
    annex(b, L(4), L(6), "SmallPiglette", "", "", "", L(10));
    b.cameras(kSmall);
}

// 1-4: the old grandpa on the hill. Lantern posts light the path up to a stone gatehouse.
void level598(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "RedBird", "SmallBlueBird", "SmallBlueBird", "RedBird",
             "SmallBlueBird"});
    lanternPost(b, "16", 24, 0);
    hut(b, W(4), W(6), W(10), 2, 28, 0, "SmallPiglette");
    lanternPost(b, "16", 32, 0);

    const Ledge l = ledge(b, "16", 38, -4);
    const Frame g1 = hut(b, S(4), S(6), "", 0, 38, l.top, "GrandpaPiglette");
    hut(b, L(4), L(6), L(10), 2, 38, g1.top, "MediumPiglette");
    // The two side blocks lie 3 to the left and right of the gatehouse at 38 and rest on the ledge
    // itself, so they use the ledge's top and not the top of the hall.
    b.lay(S(5), 35, l.top);
    b.lay(S(5), 41, l.top);

    lanternPost(b, "16", 44, 0);
    const Frame shed = hut(b, L(4), W(4), "", 0, 47.5, 0, "SmallPiglette");
    stack(b, {W(5), W(1)}, 47.5, shed.top);
    lanternPost(b, "16", 51, 0);
    hut(b, W(3), W(4), W(10), 1, 54.5, 0, "SmallPiglette");
    b.cameras(kSmall);
}

// 1-5: the yellow bird's speed. Three tall, thin wooden towers with pigs on every floor.
void level517(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "YellowBird", "RedBird", "YellowBird", "YellowBird"});
    for (int i = 0; i < 3; ++i) {
        const double x = 30 + i * 6;
        // tower builds the storeys only, so pigs and roof are added by hand. Entry n of the result
        // is the top of storey n and therefore the floor of the one above: the ground-floor pig
        // stands at 0, the next at t[0].top, the third at t[1].top, and the roof goes on t[2].top.
        // The towers stand at x 30, 36 and 42.
        const std::vector<Frame> t = tower(b, {{W(6), W(4)}, {W(4), W(4)}, {W(3), W(4)}}, x, 0);
        b.ball(i == 1 ? "MediumPiglette" : "SmallPiglette", x, 0);
        b.ball("SmallPiglette", x, t[0].top);
        b.ball("MediumPiglette", x, t[1].top);
        roof(b, W(10), 1, x, t[2].top);
    }
    // These blocks lie on the ground midway between neighbouring towers: 33 between 30 and 36, 39
    // between 36 and 42. Changing the spacing in the loop means moving them too.
    b.lay(W(5), 33, 0);
    b.lay(W(5), 39, 0);
    // This cube is 2 high, so a centre at -1 rests it on the ground with its top at -2, the height
    // given to the pumpkin on the next line.
    b.put(piece("16", 3), 48, -1);
    b.ball("ExtraPumpkin3", 48, -2);
    b.ball("ExtraPumpkin3", 26, 0);
    b.cameras(kSmall);
}

// 1-6: yellow against stone. A stone-footed barn; the boost carries through its wooden loft.
void level597(LevelBuilder& b) {
    b.birds(
        {"YellowBird", "YellowBird", "YellowBird", "YellowBird", "YellowBird", "YellowBird", "YellowBird"});
    const Ledge l = ledge(b, "16", 26, -2);
    const Frame shed = hut(b, W(4), W(6), "", 0, 26, l.top, "SmallPiglette");
    // lay returns the name of the block it placed, and lanternOn uses that name to find what the
    // lantern belongs on, so the block has to be laid first.
    lanternOn(b, b.lay(W(3), 26, shed.top));

    const Frame a = hut(b, S(4), S(6), "", 0, 36, 0, "MediumPiglette");
    hut(b, S(4), S(6), "", 0, 40, 0, "MediumPiglette");
    const double deck = b.top(b.lay(S(7), 38, a.top));
    // A bare frame takes no pig and no roof, unlike hut, so both follow separately: the pig on the
    // deck, which is the loft's floor, and the roof on the frame's top.
    const Frame loft = frame(b, W(6), W(6), 38, deck);
    b.ball("SmallPiglette", 38, deck);
    roof(b, W(10), 2, 38, loft.top);
    stack(b, {S(5), S(1)}, 44.5, 0);
    stack(b, {S(5), S(1)}, 31.5, 0);
    b.ball("ExtraPumpkin1", 47, 0);
    b.ball("ExtraPumpkin1", 48.2, 0);
    lanternPost(b, "16", 50, 0, false);
    hut(b, S(3), W(4), W(10), 1, 53.5, 0, "SmallPiglette");
    annex(b, W(4), W(6), "SmallPiglette", "", "", "", W(10));
    b.cameras(kSmall);
}

// 1-7: the bomb bird. A stone bunker with a helmeted guard; only a blast reaches him.
void level589(LevelBuilder& b) {
    // The last list gives names by position in the queue: entries three and four fall on the first
    // two black birds. A bird inserted ahead of them would slide these names onto another kind.
    b.birds({"RedBird", "RedBird", "BlackBird", "BlackBird", "RedBird", "RedBird", "BlackBird"}, 0,
            {"", "", "BlackBird_3", "BlackBird_4"});
    lanternPost(b, "16", 26, 0, false);
    hut(b, W(4), W(6), W(10), 2, 30, 0, "SmallPiglette");

    const Frame left = hut(b, S(6), S(6), "", 0, 37, 0, "HelmetPiglette");
    hut(b, S(6), S(6), "", 0, 41, 0, "MediumPiglette");
    const double deck = b.top(b.lay(S(7), 39, left.top));
    hut(b, W(4), W(6), W(10), 2, 39, deck, "MediumPiglette");
    b.stand(S(3), 34, 0);
    b.stand(S(3), 44, 0);
    b.lay(S(2), 46.5, 0);
    // The pig's footing is the block laid one line earlier, the first of its kind in this level;
    // the other loose stones here are of another kind and do not affect its number.
    b.ball("SmallPiglette", 46.5, b.top("StoneBlock2_1"));
    lanternPost(b, "16", 49, 0, false);
    const Frame far = hut(b, W(4), W(6), "", 0, 53, 0, "MediumPiglette");
    hut(b, W(3), W(4), W(10), 1, 53, far.top, "SmallPiglette");
    // annex is given no x, unlike hut, so its place is not chosen here. Its arguments are post,
    // beam and pig for the lower room, the same three for the upper one, then the roof block.
    // Wherever a level of this world uses it, it comes after all other building and just before
    // the cameras.
    annex(b, W(6), W(6), "MediumPiglette", W(4), W(6), "SmallPiglette", W(10));
    b.cameras(kSmall);
}

// 1-8: black birds against a stone fortress packed with pumpkins and a crate of TNT.
void level590(LevelBuilder& b) {
    b.birds({"BlackBird", "BlackBird", "BlackBird", "BlackBird", "BlackBird", "BlackBird"});
    const Ledge l = ledge(b, "16", 30, -2);
    hut(b, W(4), W(6), W(10), 2, 28.2, l.top, "SmallPiglette");
    b.ball("ExtraPumpkin2", 31.6, l.top);

    // The fortress: two stone halls, a wooden gallery across them, a stone tower on top.
    const Frame h1 = hut(b, S(6), S(8), "", 0, 38, 0, "LargePiglette");
    const Frame h2 = hut(b, S(6), S(8), "", 0, 42, 0, "MediumPiglette");
    const double deck = b.top(b.lay(S(7), 40, h1.top));
    const Frame g = hut(b, W(6), W(6), "", 0, 40, deck, "MediumPiglette");
    // The TNT and the pig two lines down stand on the halls' beams, at the same height from which
    // the deck starts. They are 3.25 left and 3.3 right of the deck's centre at 40, so a longer
    // deck or a shift towards the middle would make them overlap it.
    b.lay("ExtraBlockTNT", 36.75, h1.top);
    b.ball("SmallPiglette", 43.3, h2.top);
    const Frame t = hut(b, S(4), S(6), "", 0, 40, g.top, "SmallPiglette");
    roof(b, W(10), 2, 40, t.top);
    b.ball("ExtraPumpkin3", 35, 0);
    b.ball("ExtraPumpkin1", 45.4, 0);

    // A watch post on the far side.
    const Frame post = hut(b, W(4), W(6), "", 0, 50, 0, "MediumPiglette");
    stack(b, {S(5), S(10)}, 50, post.top);
    lanternPost(b, "16", 54, 0, false);
    b.ball("ExtraPumpkin3", 56, 0);
    const Frame shed = hut(b, S(4), W(6), "", 0, 60, 0, "LargePiglette");
    hut(b, W(3), W(4), W(10), 1, 60, shed.top, "SmallPiglette");
    annex(b, S(4), S(6), "LargePiglette", W(4), W(6), "SmallPiglette", W(10));
    b.cameras(kSmall);
}

// 1-9: the egg bomber. Roofed towers hide their pigs from a straight shot; eggs drop from above.
void level591(LevelBuilder& b) {
    b.birds(
        {"BasicBird2", "BasicBird2", "BasicBird2", "BasicBird2", "BasicBird2", "BasicBird2", "BasicBird2"});
    const std::vector<Frame> t1 = tower(b, {{W(6), W(6)}, {L(4), L(6)}}, 30, 0);
    b.ball("MediumPiglette", 30, 0);
    b.ball("SmallPiglette", 30, t1[0].top);
    stack(b, {L(8)}, 30, t1[1].top);

    const Ledge hill = ledge(b, "16", 38, -4);
    const std::vector<Frame> keep = tower(b, {{S(4), S(6)}, {W(4), W(6)}}, 38, hill.top);
    b.ball("LargePiglette", 38, hill.top);
    b.ball("MediumPiglette", 38, keep[0].top);
    // In place of a roof, two blocks cap the keep side by side, 1.5 right and 1.4 left of its
    // centre at 38. Both need the top of the upper storey, keep[1], because keep[0].top is the
    // floor of the pig inside.
    b.lay(S(9), 39.5, keep[1].top);
    b.lay(W(9), 36.6, keep[1].top);
    // The TNT and the stone flank the keep on the hill, each 3.1 from its centre at 38.
    b.lay("ExtraBlockTNT", 34.9, hill.top);
    b.lay(S(1), 41.1, hill.top);

    const std::vector<Frame> t3 = tower(b, {{L(6), L(6)}, {W(4), W(6)}}, 46, 0);
    b.ball("SmallPiglette", 46, 0);
    b.ball("MediumPiglette", 46, t3[0].top);
    roof(b, L(10), 2, 46, t3[1].top);
    b.ball(L(11), 50.5, 0);
    b.ball(W(12), 51.9, 0);
    const std::vector<Frame> t4 = tower(b, {{S(4), S(6)}, {L(4), L(6)}, {W(3), W(4)}}, 56, 0);
    b.ball("LargePiglette", 56, 0);
    b.ball("MediumPiglette", 56, t4[0].top);
    b.ball("SmallPiglette", 56, t4[1].top);
    roof(b, W(10), 1, 56, t4[2].top);
    lanternPost(b, "16", 26, 0, false);
    b.ball("ExtraPumpkin1", 42.8, 0);
    annex(b, L(4), L(6), "MediumPiglette", "", "", "", L(10));
    b.cameras(kSmall);
}

// 1-10: speed and eggs. A helmeted pig sits in a stone cellar under a wooden granary.
void level592(LevelBuilder& b) {
    b.birds(
        {"YellowBird", "BasicBird2", "YellowBird", "BasicBird2", "YellowBird", "BasicBird2", "YellowBird"});
    hut(b, W(4), W(6), W(9), 1, 27, 0, "SmallPiglette");
    const Ledge l = slab(b, "16", 37, -2);
    // The cellar rooms stand 2.1 either side of 37, slightly further apart than the paired halls
    // of other levels, which keep 2. Both are built alike, so c1.top also serves the right-hand
    // room, for the deck and for the blocks laid at 33 and 41.
    const Frame c1 = hut(b, S(4), S(6), "", 0, 34.9, l.top, "HelmetPiglette");
    hut(b, S(4), S(6), "", 0, 39.1, l.top, "MediumPiglette");
    const double deck = b.top(b.lay(S(7), 37, c1.top));
    const std::vector<Frame> g = tower(b, {{W(6), W(6)}, {W(4), W(6)}}, 37, deck);
    b.ball("LargePiglette", 37, deck);
    b.ball("SmallPiglette", 37, g[0].top);
    roof(b, W(10), 2, 37, g[1].top);
    b.lay(S(3), 33, c1.top);
    b.lay(S(3), 41, c1.top);
    b.ball("ExtraPumpkin3", 43.4, 0);
    hut(b, S(4), W(6), W(10), 2, 47.5, 0, "MediumPiglette");
    b.ball(S(11), 51.5, 0);
    const Frame barn = hut(b, W(6), W(6), "", 0, 56, 0, "MediumPiglette");
    hut(b, W(4), W(4), W(10), 1, 56, barn.top, "SmallPiglette");
    annex(b, W(6), W(6), "MediumPiglette", W(4), W(6), "SmallPiglette", W(10));
    b.cameras(kSmall);
}

// 1-11: the big brother's stone. A stone fortress on a hill; light blocks for the outworks.
void level593(LevelBuilder& b) {
    b.birds({"RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird",
             "RedBigBird"});
    const Frame w1 = hut(b, L(4), L(6), L(10), 2, 27, 0, "MediumPiglette");
    (void)w1;
    const Ledge hill = ledge(b, "16", 36, -4);
    // The cube's top is at -2, and the lantern post placed later at the same x takes that -2 as
    // its footing; move one and the other has to follow.
    b.put(piece("16", 3), 31, -1);
    const Frame k1 = hut(b, S(6), S(8), "", 0, 34, hill.top, "GrandpaPiglette");
    hut(b, S(6), S(8), "", 0, 38, hill.top, "LargePiglette");
    const double deck = b.top(b.lay(S(7), 36, k1.top));
    const Frame k3 = hut(b, S(4), S(6), "", 0, 36, deck, "MediumPiglette");
    const Frame k4 = hut(b, W(4), W(6), W(10), 2, 36, k3.top, "MediumPiglette");
    (void)k4;
    lanternPost(b, "16", 31, -2, false);
    b.ball("ExtraPumpkin2", 41.3, 0);
    b.ball("ExtraPumpkin1", 42.5, 0);
    const std::vector<Frame> t = tower(b, {{L(6), L(6)}, {L(4), L(6)}}, 46, 0);
    b.ball("LargePiglette", 46, 0);
    b.ball("MediumPiglette", 46, t[0].top);
    roof(b, L(10), 2, 46, t[1].top);
    stack(b, {S(2), S(1)}, 50.5, 0);
    const Frame f = hut(b, S(4), S(6), "", 0, 55, 0, "GrandpaPiglette");
    hut(b, W(4), W(6), W(10), 2, 55, f.top, "MediumPiglette");
    annex(b, S(4), S(6), "GrandpaPiglette", "", "", "", W(10));
    b.cameras(kSmall);
}

// 1-12: the big brother and the powder store. Three bunkers, one full of TNT.
void level594(LevelBuilder& b) {
    b.birds({"RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird"});
    const Ledge l = ledge(b, "16", 30, -2);
    hut(b, W(4), W(6), W(10), 2, 30, l.top, "SmallPiglette");
    lanternPost(b, "16", 25, 0, false);
    const Frame store = hut(b, S(4), S(8), "", 0, 38, 0, "MediumPiglette");
    // Three blocks share the beam of the store, centred at 36.3, 38 and 39.7. The step of 1.7 is
    // what keeps them side by side, so a wider block needs new positions for its neighbours.
    b.lay("ExtraBlockTNT", 38, store.top);
    b.lay("ExtraBlockTNT", 39.7, store.top);
    b.lay(L(5), 36.3, store.top);
    const Frame up = hut(b, L(6), L(6), "", 0, 44, 0, "LargePiglette");
    hut(b, L(4), L(6), L(10), 2, 44, up.top, "SmallPiglette");
    const Frame barn = hut(b, W(6), W(6), "", 0, 50, 0, "MediumPiglette");
    hut(b, L(4), L(6), L(10), 2, 50, barn.top, "SmallPiglette");
    b.ball("ExtraPumpkin1", 41.2, 0);
    b.ball("ExtraPumpkin2", 47.2, 0);
    b.ball("ExtraPumpkin1", 53.5, 0);
    b.cameras(kSmall);
}

// 1-13: the boomerang. A wall faces the slingshot; the pigs shelter behind it.
void level595(LevelBuilder& b) {
    b.birds({"BoomerangBird", "BoomerangBird", "BoomerangBird", "BoomerangBird", "BoomerangBird",
             "BoomerangBird", "BoomerangBird", "BoomerangBird", "BoomerangBird", "BoomerangBird"});
    // The slab carries the fence and the stack only. Every pig of this level is at x 41 or beyond,
    // past the wall as seen from the slingshot.
    const Ledge wallBase = slab(b, "16", 32, -2);
    fence(b, S(6), 2, 0.5, 28.75, wallBase.top);
    stack(b, {S(5)}, 31.5, wallBase.top);
    lanternPost(b, "16", 36, 0, false);
    const Frame a = hut(b, W(6), W(6), "", 0, 41, 0, "GrandpaPiglette");
    hut(b, W(4), W(6), W(10), 2, 41, a.top, "SmallPiglette");
    const Frame c2 = hut(b, L(6), L(6), "", 0, 45.5, 0, "LargePiglette");
    hut(b, L(4), L(6), L(10), 2, 45.5, c2.top, "MediumPiglette");
    const Frame back = hut(b, W(6), W(6), "", 0, 51, 0, "MediumPiglette");
    hut(b, L(4), L(4), L(9), 1, 51, back.top, "");
    b.ball("ExtraPumpkin1", 38.5, 0);
    const Frame yard = hut(b, W(4), W(6), "", 0, 56, 0, "LargePiglette");
    hut(b, L(3), L(4), L(10), 1, 56, yard.top, "SmallPiglette");
    b.cameras(kSmall);
}

// 1-14: speed and the turn back. A tall stone wall with a helmet pig in a nook behind it.
void level523(LevelBuilder& b) {
    // Names go by queue position: the second and fourth birds, both boomerangs, are named, and
    // here the number counts birds of that kind, not places in the queue as in level589.
    b.birds({"YellowBird", "BoomerangBird", "YellowBird", "BoomerangBird", "YellowBird", "YellowBird",
             "BoomerangBird", "YellowBird", "BoomerangBird", "YellowBird"},
            0, {"", "BoomerangBird_1", "", "BoomerangBird_2"});
    const std::vector<Frame> front = tower(b, {{W(6), W(6)}, {W(4), W(6)}}, 30, 0);
    b.ball("SmallPiglette", 30, 0);
    b.ball("MediumPiglette", 30, front[0].top);
    roof(b, W(10), 2, 30, front[1].top);
    // The wall is two pieces on one x. The lower is 6 high and centred at -3, so it runs from 0 to
    // -6; the cube above is 2 high and centred at -7, which brings the top to -8 without a gap.
    b.put(piece("16", 2), 37, -3);
    b.put(piece("16", 3), 37, -7);
    const Frame nook = hut(b, W(6), S(6), "", 0, 41, 0, "HelmetPiglette");
    hut(b, W(4), W(6), W(10), 2, 41, nook.top, "MediumPiglette");
    const Frame back = hut(b, W(6), W(6), "", 0, 47, 0, "MediumPiglette");
    hut(b, W(4), W(6), W(10), 2, 47, back.top, "SmallPiglette");
    hut(b, W(4), W(6), W(10), 2, 52, 0, "HelmetPiglette");
    b.ball("ExtraPumpkin2", 44.3, 0);
    b.ball("ExtraPumpkin2", 34, 0);
    b.cameras(kSmall);
}

// 1-15: the world's last castle: every bird kind met so far against wood, ice and stone.
void level596(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "YellowBird", "BasicBird2", "BoomerangBird", "YellowBird", "YellowBird"});
    lanternPost(b, "16", 24, 0, false);
    b.ball("ExtraPumpkin3", 26, 0);
    hut(b, L(4), L(6), L(10), 2, 29, 0, "SmallPiglette");

    const Ledge l = ledge(b, "16", 38, -2);
    const Frame g1 = hut(b, S(4), S(6), "", 0, 36, l.top, "MediumPiglette");
    hut(b, S(4), S(6), "", 0, 40, l.top, "SmallPiglette");
    const double deck = b.top(b.lay(S(7), 38, g1.top));
    const std::vector<Frame> keep = tower(b, {{W(6), W(6)}, {L(4), L(6)}}, 38, deck);
    // ball returns the name it gave the object, and join needs both names, so pig and pumpkin have
    // to be placed before they are tied together. They stand at 37.4 and 38.9, off the centre at
    // 38, to share the keep's lower room.
    const std::string pig = b.ball("MediumPiglette", 37.4, deck);
    const std::string pumpkin = b.ball("ExtraPumpkin4", 38.9, deck);
    b.join(pumpkin, pig);
    b.ball("SmallPiglette", 38, keep[0].top);
    roof(b, L(10), 2, 38, keep[1].top);
    b.lay("ExtraBlockTNT", 33.2, 0);
    b.ball("ExtraPumpkin2", 31.7, 0);
    b.ball("ExtraPumpkin1", 43.2, 0);

    hut(b, W(4), W(6), W(10), 2, 47, 0, "MediumPiglette");
    stack(b, {S(5), W(5), W(5)}, 50.5, 0);
    lanternPost(b, "16", 53, 0, false);
    const Frame far = hut(b, S(4), S(6), "", 0, 57, 0, "MediumPiglette");
    hut(b, W(4), W(6), W(10), 2, 57, far.top, "SmallPiglette");
    // The x given to hill is not the middle of its top: from 60, the pumpkin and hut up there
    // stand at 67.5 and 71. A ledge differs, since its x is the centre around which things are
    // placed.
    const Ledge rise = hill(b, "16", 60);
    hut(b, L(4), L(6), L(10), 2, 71, rise.top, "SmallPiglette");
    b.ball("ExtraPumpkin3", 67.5, rise.top);
    b.cameras(kSmall);
}

} // namespace

// The rows follow the order of the functions above, not the level numbers, which is why 523 comes
// between 595 and 596. All functions have the same signature, so a row that pairs an id with the
// wrong function still compiles; keep the number in the id and in the function name equal. The
// last row differs from the others in its fourth value, 3 instead of 2.
std::vector<Design> worldOneDesigns() {
    return {
        {"LevelP5_518", "pack12", "theme16", 2, level518}, {"LevelP5_516", "pack12", "theme16", 2, level516},
        {"LevelP5_598", "pack12", "theme16", 2, level598}, {"LevelP5_517", "pack12", "theme16", 2, level517},
        {"LevelP5_597", "pack12", "theme16", 2, level597}, {"LevelP5_589", "pack12", "theme16", 2, level589},
        {"LevelP5_590", "pack12", "theme16", 2, level590}, {"LevelP5_591", "pack12", "theme16", 2, level591},
        {"LevelP5_592", "pack12", "theme16", 2, level592}, {"LevelP5_593", "pack12", "theme16", 2, level593},
        {"LevelP5_594", "pack12", "theme16", 2, level594}, {"LevelP5_595", "pack12", "theme16", 2, level595},
        {"LevelP5_523", "pack12", "theme16", 2, level523}, {"LevelP5_596", "pack12", "theme16", 3, level596},
    };
}

} // namespace nf::levels
