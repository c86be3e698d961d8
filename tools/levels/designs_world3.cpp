// Halloween world 3: the castles on the heights. Wider levels, stone keeps on raised ground,
// pumpkins and lanterns tied to their keepers, and the golden egg hidden in the second level.
#include "designs.h"

#include "structures.h"

namespace nf::levels {

namespace {

const StoredScreen kSmall{480, 320};
const StoredScreen kWide{1680, 1024};

// Two halls side by side with an optional deck across them; returns the deck's top (the beams'
// top without a deck).
double halls(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view deck, double x,
             double on, std::string_view pigLeft, std::string_view pigRight) {
    const double half = b.length(beam) / 2 + 0.07;
    const Frame left = hut(b, post, beam, "", 0, x - half, on, pigLeft);
    hut(b, post, beam, "", 0, x + half, on, pigRight);
    return deck.empty() ? left.top : b.top(b.lay(deck, x, left.top));
}

// A plank across the gap between two raised ledges of the same height.
std::string bridge(LevelBuilder& b, std::string_view plank, const Ledge& from, const Ledge& to) {
    return b.lay(plank, (from.right + to.left) / 2, from.top);
}

// 3-1: the gatehouse. A bridge of stone between two raised ledges, a gatehouse on each.
void level381(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "BoomerangBird", "YellowBird", "RedBird", "YellowBird",
             "SmallBlueBird"});
    const Ledge a = ledge(b, "16", 32, -4);
    const Ledge c = ledge(b, "01", 42.5, -4);
    const std::string span = bridge(b, S(7), a, c);
    b.ball("SmallPiglette", 37.25, b.top(span));
    const Frame gate = hut(b, S(4), S(6), "", 0, 31, a.top, "HelmetPiglette");
    hut(b, W(4), W(6), W(10), 2, 31, gate.top, "MediumPiglette");
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {L(6), L(6)}, {L(3), L(4)}}, 43.5, c.top);
    b.ball("GrandpaPiglette", 43.5, c.top);
    b.ball("LargePiglette", 43.5, t[0].top);
    b.ball("SmallPiglette", 43.5, t[1].top);
    roof(b, L(10), 1, 43.5, t[2].top);
    b.lay("ExtraBlockTNT", 40.5, c.top);
    const double d = halls(b, W(6), W(6), S(7), 54, 0, "LargePiglette", "MediumPiglette");
    hut(b, L(4), L(6), L(10), 2, 54, d, "SmallPiglette");
    b.ball("ExtraPumpkin1", 26, 0);
    b.ball("ExtraPumpkin1", 59.5, 0);
    annex(b, W(6), W(6), "LargePiglette", L(4), L(6), "SmallPiglette", L(10));
    b.cameras(kSmall);
}

// 3-2: the golden egg. A castle on the hill in front; far behind it, on a high crag the camera
// hardly shows, a pumpkin keeps the golden egg company.
void level380(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "BlackBird", "BoomerangBird", "BlackBird", "RedBird", "BlackBird",
             "SmallBlueBird"});
    lanternPost(b, "16", 27, 0);
    hut(b, W(4), W(6), W(10), 2, 31, 0, "SmallPiglette");
    const Ledge hillTop = hill(b, "16", 34);
    const double d = halls(b, S(4), S(6), S(7), 45, hillTop.top, "GrandpaPiglette", "HelmetPiglette");
    const std::vector<Frame> k = tower(b, {{W(6), W(6)}, {L(4), L(6)}}, 45, d);
    const std::string large = b.ballNamed("LargePiglette_1", "LargePiglette", 44.42, d);
    b.ballNamed("ExtraPumpkin5_1", "ExtraPumpkin5", 45.87, d);
    b.join("ExtraPumpkin5_1", large);
    b.ball("MediumPiglette", 45, k[0].top);
    roof(b, L(10), 2, 45, k[1].top);
    b.lay("ExtraBlockTNT", 41.8, b.top("StoneBlock6_1"));
    b.ball("ExtraPumpkin4", 48.8, b.top("StoneBlock6_2"));
    lanternPost(b, "16", 52, 0);
    hut(b, L(4), L(6), L(10), 2, 56, 0, "MediumPiglette");
    b.ball("ExtraPumpkin1", 53.4, 0);
    const Frame shed = hut(b, W(6), W(6), "", 0, 62, 0, "LargePiglette");
    hut(b, W(3), W(4), W(10), 1, 62, shed.top, "SmallPiglette");
    b.ball("ExtraPumpkin2", 58.8, 0);
    // The crag: a tall rock with the egg on top, behind a little wall of stone.
    for (const std::string& part :
         {b.put(piece("01", 2), 68, -3), b.put(piece("01", 2), 68, -9), b.put(piece("16", 1), 70, -13),
          b.ballNamed("ExtraPumpkin5_2", "ExtraPumpkin5", 71.4, -14),
          b.ballNamed("ExtraGoldenEgg_1", "ExtraGoldenEgg", 72.6, -14), b.stand(S(3), 67.5, -14)}) {
        b.offCamera(part);
    }
    b.join("ExtraPumpkin5_2", "ExtraGoldenEgg_1");
    b.storedBirdScale(1.13372);
    b.cameras(kWide, 0, 0.5);
}

// 3-3: the ghost's party. Pumpkins tied to their pigs, a ghost costume on a line, and glass
// shelves that break at a touch.
void level392(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "RedBird", "YellowBird", "YellowBird", "SmallBlueBird",
             "YellowBird", "RedBird", "YellowBird", "RedBird"});
    // The guests' table: a pig pair and its pumpkin on the ground floor of the hall.
    const double d = halls(b, W(4), W(6), S(7), 34, 0, "LargePiglette", "");
    const std::string small1 = b.ball("SmallPiglette", 27.6, 0);
    const std::string small2 = b.ball("SmallPiglette", 26.5, 0);
    const std::string pumpkin = beside(b, "ExtraPumpkin5", small1, 1.3);
    b.join(small2, small1);
    b.join(small2, pumpkin);
    const std::string grandpa = b.ball("GrandpaPiglette", 35.5, 0);
    beside(b, "ExtraPumpkin5", grandpa, 1.4);
    const Frame hall = hut(b, W(6), W(6), "", 0, 34, d, "");
    const std::string medium = b.ball("MediumPiglette", 33.3, d);
    beside(b, "ExtraPumpkin5", medium, 1.35);
    hangUnder(b, "ExtraLantern1", hall.beam, 0.9);
    roof(b, W(10), 2, 34, hall.top);
    b.ball("ExtraPumpkin3", 24, 0);

    // Glass shelves between two rock pillars carry more guests.
    b.put(piece("16", 2), 42.5, -3);
    b.put(piece("16", 2), 49.5, -3);
    b.put("StaticFragileBlock06", 46, -5.75);
    const std::string medium2 = b.ball("MediumPiglette", 45.3, -6);
    beside(b, "ExtraPumpkin5", medium2, 1.35);
    b.put(piece("16", 3), 42.5, -7);
    b.put(piece("16", 3), 49.5, -7);
    b.put("StaticFragileBlock06", 46, -7.75);
    const Frame loft = hut(b, W(4), W(6), "", 0, 46, -8, "LargePiglette");
    roof(b, W(10), 2, 46, loft.top);
    const std::string crate1 = b.lay(W(1), 44.2, 0);
    const std::string crate2 = b.lay(W(1), 47.8, 0);
    beside(b, "ExtraLantern1", crate1, 0.85);
    beside(b, "ExtraLantern1", crate2, -0.85);
    b.ball("ExtraPumpkin1", 46, 0);
    b.ball("ExtraPumpkin2", 51.3, 0);
    b.ball("ExtraPumpkin4", 52.5, 0);
    // The ghost keeps watch from its own hook.
    b.put(piece("16", 2), 57, -3);
    b.put(piece("16", 4), 57, -6.5);
    b.lay("ExtraGhostCostume", 60.5, 0);
    stack(b, {S(5)}, 54.3, 0);
    b.ball("ExtraPumpkin3", 54.3, b.top("StoneBlock5_1"));
    annex(b, S(4), S(6), "LargePiglette", W(4), W(6), "MediumPiglette", W(10));
    b.cameras(kWide);
}

// 3-4: the holy grail. A small shrine with the grail in its heart; only a few pigs guard it,
// and a stone lintel is tied to its wooden posts.
void level404(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "SmallBlueBird", "YellowBird"});
    const Ledge step = ledge(b, "15", 30, -2);
    b.put(piece("15", 6), 34.5, -2);
    b.put(piece("16", 3), 22, -1);
    hut(b, W(4), W(6), "", 0, 30, step.top, "HelmetPiglette");
    b.lay("ExtraBlockFlag01", 30, b.top("WoodBlock6_1"));
    // The shrine: a stone lintel tied to two wooden posts.
    const Ledge base = ledge(b, "01", 41, -2);
    const Frame shrine = frame(b, W(6), W(6), 41, base.top);
    const std::string pillar = b.stand(S(6), 41, base.top);
    b.join(shrine.leftPost, pillar);
    b.join(shrine.rightPost, pillar);
    b.lay("ExtraHolyGrail", 40.1, base.top);
    b.ball("SmallPiglette", 41.85, base.top);
    b.ball("MediumPiglette", 41.6, shrine.top);
    b.lay(L(10), 39.9, shrine.top);
    b.ball("ExtraTire01", 46.5, 0);
    b.ballNamed("ExtraPumpkin3_68", "ExtraPumpkin3", 22, -2);
    b.counter("ExtraPumpkin3", 71);
    b.ball("ExtraPumpkin1", 48.4, 0);
    b.ball("ExtraPumpkin2", 35.8, 0);
    hut(b, L(4), L(6), L(10), 2, 52, 0, "LargePiglette");
    hut(b, S(3), S(4), "", 0, 56.5, 0, "GrandpaPiglette");
    annex(b, W(4), W(6), "SmallPiglette", "", "", "", L(10));
    b.cameras(kSmall);
}

// 3-5: the old quarry. Only the old land's rock; long light beams bridge the quarry's pillars.
void level406(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "SmallBlueBird", "YellowBird", "RedBird"});
    const Ledge a = ledge(b, "01", 30, -4);
    const Ledge c = ledge(b, "01", 40.5, -4);
    bridge(b, L(7), a, c);
    const Frame ha = hut(b, W(4), W(6), W(10), 2, 30, a.top, "MediumPiglette");
    (void)ha;
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {L(4), L(6)}}, 40.5, c.top);
    b.ball("GrandpaPiglette", 40.5, c.top);
    b.ball("SmallPiglette", 40.5, t[0].top);
    roof(b, L(10), 2, 40.5, t[1].top);
    b.ball("SmallPiglette", 35.25, -4 - b.thickness(L(7)) - 0.015);
    hut(b, L(6), L(6), L(10), 2, 70, 0, "MediumPiglette");
    const Ledge back = ledge(b, "01", 51, -2);
    const double d = halls(b, S(4), S(6), L(7), 51, back.top, "SmallPiglette", "MediumPiglette");
    hut(b, W(4), W(6), W(10), 2, 51, d, "SmallPiglette");
    b.put(piece("01", 4), 62, -0.5);
    hut(b, L(4), L(6), L(10), 2, 62, -1, "SmallPiglette");
    b.cameras(kSmall);
}

// 3-6: the twin keeps. Two tall keeps of stone and ice, their pigs behind thick walls.
void level387(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "RedBird", "SmallBlueBird", "RedBird", "SmallBlueBird", "RedBird",
             "SmallBlueBird", "RedBird"});
    for (int i = 0; i < 2; ++i) {
        const double x = 33 + i * 13;
        // Wooden halls under stone decks: red and blue birds can still break in.
        const double d =
            halls(b, W(4), W(6), S(7), x, 0, i ? "LargePiglette" : "HelmetPiglette", "MediumPiglette");
        const std::vector<Frame> t = tower(b, {{L(6), L(6)}, {W(4), W(6)}, {L(3), L(4)}}, x, d);
        b.ball(i ? "HelmetPiglette" : "LargePiglette", x, d);
        b.ball("MediumPiglette", x, t[0].top);
        b.ball("MediumPiglette", x, t[1].top);
        roof(b, L(10), 1, x, t[2].top);
        stack(b, {S(2), S(2)}, x - 5.2, 0);
        stack(b, {S(2), S(1)}, x + 5.2, 0);
    }
    b.put(piece("16", 1), 58, -1);
    hut(b, W(4), W(6), W(10), 2, 58, -2, "MediumPiglette");
    b.ball("ExtraPumpkin2", 63, 0);
    b.cameras(kSmall);
}

// 3-7: the playground. Ropes hung between foreign posts, tyres to roll, and two wooden towers.
void level409(LevelBuilder& b) {
    b.birds({"YellowBird", "BasicBird2", "YellowBird", "BasicBird2", "YellowBird", "BasicBird2", "YellowBird",
             "BasicBird2"});
    b.put(piece("15", 2), 24, -3);
    b.put(piece("15", 2), 32, -3);
    b.put("ExtraRopeThick01", 26, -5.8);
    b.put("ExtraRopeThick01", 28, -5.6);
    b.put("ExtraRopeThick01", 30, -5.8);
    hut(b, W(4), W(4), W(10), 1, 28, 0, "SmallPiglette");
    const std::vector<Frame> t1 = tower(b, {{W(6), W(6)}, {L(6), L(6)}, {W(3), W(4)}}, 37, 0);
    b.ball("MediumPiglette", 37, 0);
    b.ball("SmallPiglette", 37, t1[0].top);
    b.ball("SmallPiglette", 37, t1[1].top);
    roof(b, W(10), 1, 37, t1[2].top);
    b.ball("ExtraTire03", 41.2, 0);
    b.ball("ExtraTire03", 42.5, 0);
    const Ledge l = ledge(b, "16", 50, -4);
    const double d = halls(b, S(4), S(6), S(7), 50, l.top, "MediumPiglette", "MediumPiglette");
    const std::vector<Frame> t2 = tower(b, {{W(6), W(6)}, {L(4), L(6)}}, 50, d);
    b.ball("SmallPiglette", 50, d);
    b.ball("MediumPiglette", 50, t2[0].top);
    roof(b, L(10), 2, 50, t2[1].top);
    b.put(piece("15", 2), 59, -3);
    lanternOn(b, b.put(piece("15", 3), 59, -7));
    b.ball("ExtraPumpkin3", 44.6, 0);
    b.ball("ExtraPumpkin1", 57, 0);
    b.ball("ExtraPumpkin2", 61.2, 0);
    hut(b, W(4), W(6), W(10), 2, 65, 0, "SmallPiglette");
    annex(b, W(4), W(6), "MediumPiglette", "", "", "", W(10));
    b.cameras(kWide);
}

// 3-8: blue birds only. A crystal palace of light blocks with a powder store under it.
void level391(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "SmallBlueBird", "SmallBlueBird", "SmallBlueBird", "SmallBlueBird",
             "SmallBlueBird"});
    lanternPost(b, "16", 26, 0, false);
    const double beams = halls(b, L(6), L(6), "", 34, 0, "MediumPiglette", "");
    b.lay("ExtraBlockTNT", 35.3, 0);
    b.ball("SmallPiglette", 36.9, 0);
    const double d2 = halls(b, L(4), L(6), W(6), 34, beams, "SmallPiglette", "SmallPiglette");
    hut(b, L(4), L(4), L(10), 1, 34, d2, "MediumPiglette");
    const Ledge l = ledge(b, "16", 46, -4);
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {L(6), L(6)}, {L(3), L(4)}}, 46, l.top);
    b.ball("MediumPiglette", 46, l.top);
    b.ball("SmallPiglette", 46, t[0].top);
    b.ball("SmallPiglette", 46, t[1].top);
    roof(b, L(10), 1, 46, t[2].top);
    b.ball("ExtraPumpkin1", 40.5, 0);
    b.ball("ExtraPumpkin2", 51.5, 0);
    b.ball("ExtraPumpkin3", 28.5, 0);
    hut(b, W(4), W(6), W(10), 2, 56, 0, "MediumPiglette");
    annex(b, L(6), L(6), "MediumPiglette", L(4), L(6), "SmallPiglette", L(10));
    b.cameras(kWide);
}

// 3-9: the lantern yard. One kind of pig, many lanterns: under the ledges and on the posts.
void level386(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "BasicBird2", "RedBird", "BasicBird2"});
    const Ledge a = ledge(b, "16", 30, -6);
    hangUnder(b, "ExtraLantern1", a.platform);
    hut(b, W(4), W(6), W(10), 2, 30, a.top, "MediumPiglette");
    lanternPost(b, "16", 36, 0);
    const Ledge c = ledge(b, "16", 42, -6);
    hangUnder(b, "ExtraLantern1", c.platform);
    const double d = halls(b, S(4), S(6), S(7), 42, c.top, "MediumPiglette", "MediumPiglette");
    const Frame top = hut(b, W(4), W(6), W(10), 2, 42, d, "");
    (void)top;
    const std::string pig = b.ball("MediumPiglette", 41.4, d);
    beside(b, "ExtraPumpkin4", pig, 1.1);
    lanternPost(b, "16", 48, 0);
    const Ledge e = ledge(b, "16", 54, -4);
    hangUnder(b, "ExtraLantern1", e.platform);
    const Frame f = hut(b, S(6), S(6), "", 0, 54, e.top, "");
    const std::string pig2 = b.ball("MediumPiglette", 53.3, e.top);
    beside(b, "ExtraPumpkin5", pig2, 1.35);
    hut(b, W(4), W(6), W(10), 2, 54, f.top, "MediumPiglette");
    lanternPost(b, "16", 60, 0);
    const Ledge g = ledge(b, "16", 66, -4);
    hangUnder(b, "ExtraLantern1", g.platform);
    hut(b, W(4), W(6), W(10), 2, 66, g.top, "MediumPiglette");
    b.ball("ExtraPumpkin2", 34.9, 0);
    b.ball("ExtraPumpkin2", 46.8, 0);
    annex(b, S(4), S(6), "MediumPiglette", W(4), W(6), "MediumPiglette", W(10));
    annex(b, W(6), W(6), "MediumPiglette", W(4), W(6), "MediumPiglette", W(10));
    b.cameras(kSmall);
}

// 3-10: a single yellow bird's work. Three old slabs in a row, a big pig in each house.
void level400(LevelBuilder& b) {
    b.birds(
        {"YellowBird", "YellowBird", "YellowBird", "YellowBird", "YellowBird", "YellowBird", "YellowBird"});
    b.putAs(piece("02", 4), piece("16", 4), 34, -3.5);
    b.put(piece("16", 2), 30, -1);
    b.put(piece("16", 2), 38, -1);
    const double d = halls(b, W(6), W(6), S(7), 34, -4, "LargePiglette", "MediumPiglette");
    hut(b, W(4), W(6), W(10), 2, 34, d, "LargePiglette");
    b.put(piece("01", 1), 46, -1);
    hut(b, S(4), S(6), W(10), 2, 46, -2, "MediumPiglette");
    lanternOn(b, b.lay(W(1), 49, -2));
    b.ball("ExtraPumpkin1", 43.2, -2);
    hut(b, W(6), W(6), W(10), 2, 55, 0, "LargePiglette");
    rubble(b, {W(5), S(2)}, 58.5, 0);
    annex(b, W(6), W(6), "LargePiglette", W(4), W(6), "MediumPiglette", W(10));
    annex(b, S(4), S(6), "MediumPiglette", W(6), W(6), "LargePiglette", W(10));
    b.cameras(kWide);
}

// 3-11: the big brother returns. A stone keep with a pumpkin-tied pig on each floor.
void level394(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "BasicBird2", "RedBigBird", "RedBigBird"});
    hut(b, L(4), L(6), L(10), 2, 28, 0, "MediumPiglette");
    const double d = halls(b, S(6), S(8), S(7), 37, 0, "LargePiglette", "HelmetPiglette");
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {W(4), W(6)}}, 37, d);
    const std::string pig = b.ball("MediumPiglette", 36.4, d);
    beside(b, "ExtraPumpkin4", pig, 1.1);
    b.ball("MediumPiglette", 37, t[0].top);
    roof(b, W(10), 2, 37, t[1].top);
    b.ball("ExtraPumpkin3", 43, 0);
    const Ledge l = ledge(b, "16", 49, -4);
    const std::vector<Frame> t2 = tower(b, {{L(6), L(6)}, {L(4), L(6)}}, 49, l.top);
    b.ball("LargePiglette", 49, l.top);
    b.ball("HelmetPiglette", 49, t2[0].top);
    roof(b, L(10), 2, 49, t2[1].top);
    lanternPost(b, "16", 55, 0, false);
    b.ball("ExtraPumpkin1", 57, 0);
    b.ball("ExtraPumpkin2", 58.4, 0);
    hut(b, W(6), W(6), W(10), 2, 62, 0, "MediumPiglette");
    annex(b, S(4), S(6), "HelmetPiglette", L(4), L(6), "MediumPiglette", L(10));
    b.cameras(kSmall);
}

// 3-12: the high road. A raised road of old and new rock with a lantern under its arch.
void level382(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "BasicBird2", "YellowBird", "RedBird", "BasicBird2", "YellowBird",
             "BasicBird2"});
    const Ledge a = ledge(b, "16", 30, -6);
    hangUnder(b, "ExtraLantern1", a.platform);
    hut(b, W(4), W(6), W(10), 2, 30, a.top, "SmallPiglette");
    const Ledge c = ledge(b, "01", 40.5, -6);
    bridge(b, S(7), a, c);
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {W(4), W(6)}}, 40.5, c.top);
    b.ball("GrandpaPiglette", 40.5, c.top);
    b.ball("MediumPiglette", 40.5, t[0].top);
    roof(b, W(10), 2, 40.5, t[1].top);
    b.lay("ExtraBlockTNT", 43.6, c.top);
    b.ball("LargePiglette", 35.25, 0);
    const Ledge e = ledge(b, "16", 51, -2);
    const double d = halls(b, S(4), S(6), S(7), 51, e.top, "HelmetPiglette", "MediumPiglette");
    hut(b, L(4), L(6), L(10), 2, 51, d, "SmallPiglette");
    b.ball("ExtraPumpkin1", 45.7, 0);
    b.ball("ExtraPumpkin2", 56.6, 0);
    annex(b, W(4), W(6), "GrandpaPiglette", W(4), W(6), "SmallPiglette", W(10));
    annex(b, L(6), L(6), "LargePiglette", L(4), L(6), "HelmetPiglette", L(10));
    b.cameras(kSmall);
}

// 3-13: the crossing. New rock of the old land carries a stone gate; a pig and his pumpkin wait
// inside, a lantern hangs under the crossing.
void level384(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "SmallBlueBird", "YellowBird", "SmallBlueBird"});
    const Ledge a = ledge(b, "16", 32, -6);
    hangUnder(b, "ExtraLantern1", a.platform);
    const double d = halls(b, S(4), S(6), S(7), 32, a.top, "HelmetPiglette", "");
    const std::string pig = b.ball("MediumPiglette", 33.6, a.top);
    beside(b, "ExtraPumpkin4", pig, 1.05);
    hut(b, W(4), W(6), W(10), 2, 32, d, "SmallPiglette");
    b.put(piece("02", 1), 44, -1);
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {L(6), L(6)}, {W(3), W(4)}}, 44, -2);
    b.ball("GrandpaPiglette", 44, -2);
    b.ball("LargePiglette", 44, t[0].top);
    b.ball("SmallPiglette", 44, t[1].top);
    roof(b, W(10), 1, 44, t[2].top);
    b.lay("ExtraBlockTNT", 41.2, -2);
    b.ball("ExtraPumpkin2", 38.5, 0);
    b.put(piece("02", 1), 55, -1);
    hut(b, L(4), L(6), L(10), 2, 55, -2, "MediumPiglette");
    b.ball("ExtraPumpkin4", 58.3, -2);
    annex(b, S(4), S(6), "GrandpaPiglette", L(4), L(6), "SmallPiglette", L(10));
    annex(b, W(6), W(6), "LargePiglette", W(4), W(6), "HelmetPiglette", W(10));
    b.cameras(kWide);
}

// 3-14: the last wall. Stone walls in front, light towers behind: bring the right bird.
void level385(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "SmallBlueBird", "RedBird", "YellowBird",
             "SmallBlueBird", "YellowBird", "RedBird", "SmallBlueBird"});
    stack(b, {S(2), S(2), S(2)}, 29, 0);
    b.put(piece("16", 2), 31.5, -3);
    lanternOn(b, b.put(piece("16", 3), 31.5, -7));
    const double d = halls(b, L(6), L(6), L(6), 38, 0, "LargePiglette", "MediumPiglette");
    const std::vector<Frame> t = tower(b, {{L(6), L(6)}, {L(4), L(6)}}, 38, d);
    b.ball("HelmetPiglette", 38, d);
    b.ball("SmallPiglette", 38, t[0].top);
    roof(b, L(10), 2, 38, t[1].top);
    stack(b, {S(2), S(2)}, 44.5, 0);
    const Ledge l = ledge(b, "16", 51, -4);
    const double d2 = halls(b, S(4), S(6), S(7), 51, l.top, "HelmetPiglette", "LargePiglette");
    hut(b, L(4), L(6), L(10), 2, 51, d2, "MediumPiglette");
    b.ball("ExtraPumpkin2", 46.4, 0);
    b.ball("ExtraPumpkin2", 56.2, 0);
    const Frame shed = hut(b, L(6), L(6), "", 0, 61, 0, "MediumPiglette");
    hut(b, W(4), W(6), W(10), 2, 61, shed.top, "SmallPiglette");
    annex(b, S(4), S(6), "HelmetPiglette", L(4), L(6), "LargePiglette", L(10));
    b.cameras(kSmall);
}

// 3-15: the king's castle. The episode's last stand, one bird of each kind against every pig
// kind behind stone and wood: the king in his tower, a ghost costume hanging from the ramparts
// over its keeper.
void level396(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "BlackBird", "BasicBird2", "BoomerangBird", "BlackBird", "YellowBird"});
    hut(b, W(4), W(6), W(10), 2, 28, 0, "");
    b.lay("ExtraBlockTNT", 31.6, 0);
    // The ramparts: a raised platform with the ghost hanging under it, held by a large pig.
    const Ledge ramp = ledge(b, "16", 40, -6);
    const std::string ghost = hangUnder(b, "ExtraGhostCostume", ramp.platform, 0.1);
    // The keeper stands guard in front of the ramparts, in the open, with the gate's powder keg
    // beside it.
    const std::string keeper = b.ball("LargePiglette", 35, 0);
    b.join(ghost, keeper);
    beside(b, "ExtraLantern1", keeper, -1.3);
    const double d = halls(b, W(4), W(6), S(7), 40, ramp.top, "MediumPiglette", "HelmetPiglette");
    hut(b, W(4), W(6), W(10), 2, 40, d, "SmallPiglette");
    // The king's tower on the old land's rock, built up against the ramparts and the back gate so
    // no pig can drop into a pit between them.
    const double king = 48.6;
    const Ledge rock = ledge(b, "01", king, -4);
    const std::vector<Frame> t = tower(b, {{W(4), W(6)}, {W(6), W(6)}, {L(4), L(6)}}, king, rock.top);
    b.ball("GrandpaPiglette", king, rock.top);
    b.ball("KingPiglette", king, t[0].top);
    b.ball("MediumPiglette", king, t[1].top);
    roof(b, L(10), 2, king, t[2].top);
    b.lay(S(5), king - 2.9, rock.top);
    b.lay(S(5), king + 2.9, rock.top);
    // The back gate: a lantern hangs under the slab; the old guard keeps the wooden gatehouse
    // under its stone watch hut, which comes down on him when the gatehouse breaks.
    const double back = 57.7;
    // Higher than the rock in front, so a pig on it is never in the rock's shadow.
    const Ledge gate = slab(b, "16", back, -5);
    hangUnder(b, "ExtraLantern1", gate.platform);
    const double d2 = halls(b, W(6), W(6), W(6), back, gate.top, "GrandpaPiglette", "");
    hut(b, S(4), S(6), S(10), 1, back, d2, "");
    b.ball("ExtraPumpkin3", gate.right + 1.5, 0);
    b.ball("ExtraPumpkin1", gate.right + 3.2, 0);
    // The rubble of the outer wall and the rock beyond it.
    ruins(b, {W(1), W(2), S(1), L(2), W(3), S(2), L(5), W(5), S(3), W(9), L(3)}, 6);
    for (const std::string& far :
         {b.lay(W(8), 72.5, 0), b.put(piece("16", 5), 78, -1.5), b.put(piece("16", 6), 82, -2),
          b.put(piece("01", 4), 88, -0.5), b.put(piece("16", 2), 94.5, -3)}) {
        b.offCamera(far);
    }
    b.cameras(kWide);
}

} // namespace

std::vector<Design> worldThreeDesigns() {
    return {
        {"LevelP5_381", "pack14", "theme16", 3, level381}, {"LevelP5_380", "pack14", "theme16", 3, level380},
        {"LevelP5_392", "pack14", "theme16", 3, level392}, {"LevelP5_404", "pack14", "theme16", 2, level404},
        {"LevelP5_406", "pack14", "theme16", 3, level406}, {"LevelP5_387", "pack14", "theme16", 3, level387},
        {"LevelP5_409", "pack14", "theme16", 3, level409}, {"LevelP5_391", "pack14", "theme16", 3, level391},
        {"LevelP5_386", "pack14", "theme16", 3, level386}, {"LevelP5_400", "pack14", "theme16", 3, level400},
        {"LevelP5_394", "pack14", "theme16", 3, level394}, {"LevelP5_382", "pack14", "theme16", 3, level382},
        {"LevelP5_384", "pack14", "theme16", 3, level384}, {"LevelP5_385", "pack14", "theme16", 3, level385},
        {"LevelP5_396", "pack14", "theme16", 3, level396},
    };
}

} // namespace nf::levels
