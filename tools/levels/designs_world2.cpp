// Halloween world 2: the ruins beyond the village. Stone comes into its own, the ground is other
// lands' terrain left behind, and every level asks for two or three bird kinds together.
#include "designs.h"

#include "structures.h"

namespace nf::levels {

namespace {

const StoredScreen kSmall{480, 320};
const StoredScreen kWide{1680, 1024};

// Two halls side by side and, when `deck` names a block, a deck across their beams: the footing
// of many keeps. Returns the deck's top, or the beams' top without a deck. A second pair stands on
// the first at the same x.
double twinHalls(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view deck,
                 double x, double on, std::string_view pigLeft, std::string_view pigRight) {
    const double half = b.length(beam) / 2 + 0.07;
    const Frame left = hut(b, post, beam, "", 0, x - half, on, pigLeft);
    hut(b, post, beam, "", 0, x + half, on, pigRight);
    return deck.empty() ? left.top : b.top(b.lay(deck, x, left.top));
}

// 2-1: the switched hills. Two hills of another land's make carry a stone fort each; a wooden
// hut waits in the valley between them.
void level383(LevelBuilder& b) {
    b.birds({"RedBigBird", "BlackBird", "BasicBird2", "BoomerangBird", "BlackBird", "BlackBird", "BlackBird",
             "BasicBird2"});
    // The hills keep the names they had before the level took the Halloween look.
    auto switchedHill = [&](double x) {
        b.putAs(piece("06", 5), piece("16", 5), x + 3, -1.5);
        for (int i = 0; i < 5; ++i) {
            b.putAs(piece("06", 3), piece("16", 3), x + 7 + 2 * i, -1);
        }
        b.putAs(piece("06", 4), piece("16", 4), x + 11, -2.5);
    };
    switchedHill(20);
    switchedHill(46);
    const double top = -3;
    const double deck = twinHalls(b, S(4), S(6), S(7), 31, top, "LargePiglette", "HelmetPiglette");
    hut(b, W(4), W(6), W(10), 2, 31, deck, "SmallPiglette");
    b.ball(S(12), 35.5, top);

    hut(b, W(6), W(6), W(10), 2, 41, 0, "GrandpaPiglette");
    lampGate(b, W(4), S(2), 37.3, 0);
    lampGate(b, W(4), S(2), 44.6, 0);

    const double deck2 = twinHalls(b, S(6), S(6), S(7), 57, top, "LargePiglette", "SmallPiglette");
    const std::vector<Frame> t = tower(b, {{L(6), L(6)}, {L(4), L(6)}}, 57, deck2);
    b.ball("HelmetPiglette", 57, deck2);
    b.ball("SmallPiglette", 57, t[0].top);
    roof(b, L(10), 2, 57, t[1].top);
    b.ball(S(12), 52.5, top);
    b.ball(S(12), 61.5, top);
    b.ball("ExtraPumpkin1", 64, 0);
    b.ball("ExtraPumpkin2", 18.5, 0);
    b.put(piece("16", 6), 66, -2);
    annex(b, S(4), S(6), "HelmetPiglette", "", "", "", W(10));
    b.cameras(kSmall);
}

// 2-2: the long view. An ice tower, a wooden tower and a stone keep stand far apart; the old
// slab between the first two carries the last of the pigs.
void level389(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "BlackBird", "BasicBird2", "BlackBird", "YellowBird",
             "SmallBlueBird"});
    const std::vector<Frame> ice = tower(b, {{L(6), L(6)}, {L(6), L(6)}, {L(4), L(6)}}, 38, 0);
    b.ball("SmallPiglette", 38, 0);
    b.ball("MediumPiglette", 38, ice[0].top);
    b.ball("SmallPiglette", 38, ice[1].top);
    roof(b, L(10), 2, 38, ice[2].top);

    const Ledge bridge = [&] {
        Ledge l;
        l.platform = b.putNamed("StaticBlockTheme16_04_57", piece("16", 4), 47, -5.5);
        b.put(piece("16", 2), 43, -2);
        b.put(piece("16", 2), 51, -2);
        l.top = -6;
        return l;
    }();
    b.counter(piece("16", 4), 59);
    hut(b, W(4), W(6), W(10), 2, 47, bridge.top, "MediumPiglette");
    b.ball("ExtraPumpkin1", 44.4, bridge.top);
    b.ball("ExtraPumpkin2", 49.7, bridge.top);

    const std::vector<Frame> wood = tower(b, {{W(6), W(6)}, {W(6), W(6)}, {W(4), W(4)}}, 58, 0);
    b.ball("LargePiglette", 58, 0);
    b.ball("MediumPiglette", 58, wood[0].top);
    b.ball("SmallPiglette", 58, wood[1].top);
    roof(b, W(10), 1, 58, wood[2].top);

    const Ledge rock = ledge(b, "16", 72, -2);
    const double deck = twinHalls(b, S(4), S(6), S(7), 72, rock.top, "GrandpaPiglette", "MediumPiglette");
    hut(b, S(4), S(6), W(10), 2, 72, deck, "LargePiglette");
    b.ball("ExtraPumpkin3", 66, 0);
    b.ball("ExtraPumpkin3", 78, 0);
    stack(b, {S(2), S(1)}, 63, 0);
    b.storedBirdScale(0.935184);
    annex(b, W(4), W(6), "MediumPiglette", "", "", "", W(10));
    b.cameras(kWide);
}

// 2-3: wood cubes on foreign ground. Crates of wood stacked into a storehouse with TNT inside,
// and a lookout on the far hill.
void level411(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "BlackBird", "BasicBird2", "YellowBird", "RedBird"});
    const Ledge front = ledge(b, "15", 28, -2);
    hut(b, W(4), W(6), W(10), 2, 28, front.top, "SmallPiglette");

    // The storehouse: a wall of wooden cubes, a stone lintel, pigs and powder behind.
    pyramid(b, W(2), 2, 36, 0);
    const double deck = twinHalls(b, S(4), S(6), S(7), 43, 0, "LargePiglette", "HelmetPiglette");
    b.lay("ExtraBlockTNT", 43, deck);
    hut(b, W(4), W(6), W(10), 2, 43, deck, "");
    stack(b, {W(2), W(2)}, 49.5, 0);
    b.ball("ExtraPumpkin3", 52, 0);

    const Ledge far = hill(b, "15", 54);
    const std::vector<Frame> look = tower(b, {{W(6), W(4)}, {L(4), L(4)}}, 66.5, far.top);
    b.ball("GrandpaPiglette", 66.5, far.top);
    b.ball("MediumPiglette", 66.5, look[0].top);
    roof(b, L(10), 1, 66.5, look[1].top);
    hut(b, L(4), L(6), L(10), 2, 62, far.top, "SmallPiglette");
    b.put(piece("15", 1), 74, -1);
    annex(b, W(6), W(6), "MediumPiglette", W(4), W(6), "SmallPiglette", W(10));
    b.cameras(kSmall);
}

// 2-4: the old ground. A terrace of another land's stone, its slab switched to the Halloween
// look, holds a wooden manor and a stone tower.
void level407(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "BlackBird", "BasicBird2", "RedBird", "YellowBird"});
    // Terrace: the switched slab on the old land's cubes, a switched ramp in front.
    b.putAs(piece("02", 5), piece("16", 5), 27, -1.5);
    b.putAs(piece("02", 4), piece("16", 4), 35, -2.5);
    for (int i = 0; i < 5; ++i) {
        b.put(piece("01", 3), 31 + 2 * i, -1);
    }
    const double top = -3;
    const double deck = twinHalls(b, W(4), W(6), W(6), 35, top, "MediumPiglette", "SmallPiglette");
    hut(b, W(4), W(4), W(10), 1, 35, deck, "HelmetPiglette");
    b.lay(S(1), 30.6, top);

    const Ledge rock = ledge(b, "01", 47, -4);
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {S(4), S(6)}, {L(4), L(6)}}, 47, rock.top);
    b.ball("HelmetPiglette", 47, rock.top);
    b.ball("MediumPiglette", 47, t[0].top);
    b.ball("SmallPiglette", 47, t[1].top);
    roof(b, L(10), 2, 47, t[2].top);
    b.lay(S(5), 44.1, rock.top);
    b.lay(S(5), 49.9, rock.top);
    const Frame shed = hut(b, W(4), W(6), W(9), 1, 56, 0, "SmallPiglette");
    (void)shed;
    annex(b, W(6), W(6), "MediumPiglette", W(4), W(6), "HelmetPiglette", W(10));
    b.cameras(kSmall);
}

// 2-5: the ice village. Many small pigs in many small houses: a bird that splits finds them all.
void level390(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "RedBird", "SmallBlueBird", "YellowBird", "SmallBlueBird", "YellowBird"});
    for (int i = 0; i < 4; ++i) {
        const double x = 28 + i * 4.3;
        const Frame f = hut(b, L(4), L(6), "", 0, x, 0, i % 2 ? "MediumPiglette" : "SmallPiglette");
        hut(b, L(3), L(4), L(10), 1, x, f.top, "SmallPiglette");
    }
    const Ledge l = ledge(b, "16", 49, -4);
    const double deck = twinHalls(b, W(4), W(6), W(6), 49, l.top, "MediumPiglette", "MediumPiglette");
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {W(3), W(4)}}, 49, deck);
    b.ball("SmallPiglette", 49, deck);
    b.ball("SmallPiglette", 49, t[0].top);
    roof(b, W(10), 1, 49, t[1].top);
    b.ball("ExtraPumpkin1", 43.7, 0);
    b.ball("ExtraPumpkin1", 55, 0);
    hut(b, S(4), S(6), S(10), 1, 58.5, 0, "MediumPiglette");
    b.cameras(kSmall);
}

// 2-6: the powder cellar. A stone cellar full of TNT under a wooden hall; the turn-back bird
// reaches the pigs behind the old land's rock.
void level398(LevelBuilder& b) {
    b.birds({"RedBird", "BoomerangBird", "YellowBird", "BoomerangBird", "BasicBird2", "RedBird", "YellowBird",
             "BasicBird2", "BoomerangBird"},
            0, {"", "BoomerangBird_1", "", "BoomerangBird_2"});
    hut(b, W(4), W(6), W(10), 2, 27, 0, "MediumPiglette");
    const double deck = twinHalls(b, S(4), S(6), S(7), 36, 0, "LargePiglette", "HelmetPiglette");
    b.lay("ExtraBlockTNT", 34.6, deck);
    b.lay("ExtraBlockTNT", 37.4, deck);
    const std::string floor = b.lay(W(6), 36, b.top("ExtraBlockTNT_1"));
    hut(b, W(4), W(6), W(10), 2, 36, b.top(floor), "MediumPiglette");
    // The old land's rock hides the last pigs from a straight shot.
    b.put(piece("01", 4), 47, -0.5);
    b.put(piece("16", 2), 44, -4);
    b.put(piece("01", 1), 47, -8);
    b.put(piece("01", 3), 53.5, -1);
    hut(b, S(4), S(6), "", 0, 48.3, -1, "HelmetPiglette");
    // The back house is of wood, so a lob that lands on it brings the large pig down.
    const Frame back = hut(b, W(4), W(6), "", 0, 58, 0, "LargePiglette");
    hut(b, W(4), W(6), W(10), 2, 58, back.top, "MediumPiglette");
    b.ball("ExtraPumpkin1", 41, 0);
    b.cameras(kSmall);
}

// 2-7: the long beams. Thick wooden beams carry a wide hall on the foreign ground; lanterns hang
// in its windows.
void level414(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "YellowBird", "BlackBird", "BasicBird2", "SmallBlueBird", "SmallBlueBird",
             "BlackBird"});
    const Ledge l1 = ledge(b, "15", 30, -2);
    hut(b, L(4), L(6), L(10), 2, 30, l1.top, "SmallPiglette");
    b.put(piece("15", 2), 36, -3);
    b.lay("ExtraLantern1", 36, -6);

    const double beams = twinHalls(b, W(6), W(8), "", 46, 0, "LargePiglette", "MediumPiglette");
    const double deck2 = twinHalls(b, L(4), L(6), S(7), 46, beams, "SmallPiglette", "SmallPiglette");
    hut(b, W(4), W(6), W(10), 2, 46, deck2, "MediumPiglette");

    const Ledge l2 = ledge(b, "15", 62, -4);
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {W(4), W(6)}}, 62, l2.top);
    b.ball("LargePiglette", 62, l2.top);
    b.ball("MediumPiglette", 62, t[0].top);
    roof(b, W(10), 2, 62, t[1].top);
    b.put(piece("15", 2), 68, -3);
    b.lay("ExtraLantern1", 68, -6);
    hut(b, W(3), W(4), W(10), 1, 71.5, 0, "SmallPiglette");
    annex(b, L(6), L(6), "LargePiglette", L(4), L(6), "SmallPiglette", L(10));
    b.cameras(kWide);
}

// 2-8: the king's hall. No scenery at all: a great stone and wood hall on the bare ground,
// the king upstairs, his guards below, a crate of TNT by the door.
void level506(LevelBuilder& b) {
    b.birds({"BlackBird", "BasicBird2", "BlackBird", "BasicBird2", "BlackBird", "BlackBird"});
    hut(b, W(4), W(6), W(10), 2, 28, 0, "MediumPiglette");
    b.lay("ExtraBlockTNT", 31.5, 0);
    const double deck = twinHalls(b, S(6), S(8), S(7), 38, 0, "GrandpaPiglette", "GrandpaPiglette");
    const std::vector<Frame> up = tower(b, {{W(6), W(6)}, {S(4), S(6)}}, 38, deck);
    b.ball("KingPiglette", 38, deck);
    b.ball("MediumPiglette", 38, up[0].top);
    roof(b, W(10), 2, 38, up[1].top);
    b.ball("ExtraPumpkin3", 44.5, 0);
    const Frame annex = hut(b, S(4), S(6), "", 0, 49, 0, "MediumPiglette");
    hut(b, W(4), W(6), W(10), 2, 49, annex.top, "MediumPiglette");
    hut(b, S(4), S(6), "", 0, 54, 0, "GrandpaPiglette");
    b.cameras(kSmall);
}

// 2-9: the pumpkin patch. Red birds only, against a patch of pumpkins and a scarecrow's shed;
// a banana someone dropped lies among them.
void level416(LevelBuilder& b) {
    b.birds({"RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird"});
    const std::vector<std::string> patch = {"ExtraPumpkin1", "ExtraPumpkin3", "ExtraPumpkin2",
                                            "ExtraPumpkin5", "ExtraPumpkin4", "ExtraPumpkin1"};
    double x = 26;
    for (const std::string& p : patch) {
        const double r = b.shape(p).radius;
        b.ball(p, x + r, 0);
        x += 2 * r + 0.5;
    }
    b.lay("ExtraBanana", x + 0.6, 0);
    const Frame shed = frame(b, W(7), W(7), 40, 0);
    b.ball("LargePiglette", 39.2, 0);
    b.lay("ExtraBlockTNT", 41.1, 0);
    hut(b, W(4), W(6), W(10), 2, 40, shed.top, "MediumPiglette");
    const Ledge l = ledge(b, "16", 51, -4);
    const Frame keep = hut(b, S(4), S(6), "", 0, 51, l.top, "HelmetPiglette");
    hut(b, W(3), W(4), W(10), 1, 51, keep.top, "SmallPiglette");
    lanternPost(b, "16", 46, 0, false);
    b.ball("ExtraPumpkin3", 56.5, 0);
    b.cameras(kWide);
}

// 2-10: every bird kind at once. A tall wooden mill with a lantern on its cube, the old slab
// holding a stone store.
void level388(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "YellowBird", "BlackBird", "BasicBird2", "BoomerangBird", "RedBigBird"});
    const std::vector<Frame> mill = tower(b, {{W(6), W(6)}, {W(6), W(6)}}, 30, 0);
    b.ball("MediumPiglette", 30, 0);
    b.ball("SmallPiglette", 30, mill[0].top);
    lampGate(b, W(3), W(2), 30, mill[1].top);

    b.putNamed("StaticBlockTheme16_04_57", piece("16", 4), 42, -3.5);
    b.put(piece("16", 2), 38, -1);
    b.put(piece("16", 2), 46, -1);
    b.counter(piece("16", 4), 60);
    const double deck = twinHalls(b, S(4), S(6), L(6), 42, -4, "LargePiglette", "SmallPiglette");
    hut(b, L(4), L(4), L(10), 1, 42, deck, "MediumPiglette");
    b.ball("ExtraPumpkin1", 42, 0);
    b.ball("ExtraPumpkin2", 35.5, 0);
    const Frame far = hut(b, L(6), L(6), "", 0, 52, 0, "LargePiglette");
    hut(b, W(4), W(6), W(10), 2, 52, far.top, "SmallPiglette");
    b.ball("ExtraPumpkin3", 56.6, 0);
    b.cameras(kSmall);
}

// 2-11: light cubes. A fortress of ice cubes and stone with TNT in its heart.
void level395(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "BasicBird2", "RedBigBird", "RedBird", "RedBigBird"});
    pyramid(b, L(1), 3, 27, 0);
    const Ledge l = ledge(b, "16", 37, -2);
    const double deck = twinHalls(b, S(4), S(6), S(7), 37, l.top, "LargePiglette", "MediumPiglette");
    b.lay("ExtraBlockTNT", 37, deck);
    hut(b, L(4), L(6), L(10), 2, 37, deck, "");
    const std::vector<Frame> t = tower(b, {{L(6), L(6)}, {L(6), L(6)}, {L(3), L(4)}}, 48, 0);
    b.ball("MediumPiglette", 48, 0);
    b.ball("SmallPiglette", 48, t[0].top);
    b.ball("SmallPiglette", 48, t[1].top);
    roof(b, L(10), 1, 48, t[2].top);
    b.ball("ExtraPumpkin1", 43.8, 0);
    hut(b, W(4), W(6), W(10), 2, 54, 0, "LargePiglette");
    pyramid(b, L(1), 2, 59, 0);
    annex(b, W(6), W(6), "LargePiglette", L(4), L(6), "SmallPiglette", L(10));
    annex(b, S(4), S(6), "MediumPiglette", W(4), W(6), "SmallPiglette", W(10));
    b.cameras(kSmall);
}

// 2-12: the king's stronghold on bare ground: stone walls, a wooden hall, the king on top.
void level513(LevelBuilder& b) {
    b.birds({"YellowBird", "BlackBird", "BasicBird2", "BlackBird", "YellowBird", "YellowBird", "BlackBird"});
    stack(b, {S(2), S(2)}, 26, 0);
    const double beams = twinHalls(b, S(6), S(6), "", 34, 0, "HelmetPiglette", "LargePiglette");
    const double deck2 = twinHalls(b, W(4), W(6), S(7), 34, beams, "MediumPiglette", "SmallPiglette");
    hut(b, S(4), S(6), W(10), 2, 34, deck2, "KingPiglette");
    b.lay("ExtraBlockTNT", 41, 0);
    b.ball("ExtraPumpkin3", 43, 0);
    const std::vector<Frame> t = tower(b, {{W(6), W(6)}, {W(4), W(6)}}, 48, 0);
    b.ball("LargePiglette", 48, 0);
    b.ball("SmallPiglette", 48, t[0].top);
    roof(b, W(10), 2, 48, t[1].top);
    b.ball("ExtraPumpkin1", 52.4, 0);
    stack(b, {S(5), S(5), S(1)}, 55, 0);
    annex(b, S(4), S(6), "HelmetPiglette", W(4), W(6), "MediumPiglette", W(10));
    annex(b, W(4), W(6), "MediumPiglette", "", "", "", W(10));
    b.cameras(kSmall);
}

// 2-13: the hidden yard. Lanterns mark a garden wall; the turn back finds the pigs behind it.
void level399(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "YellowBird", "BasicBird2", "BoomerangBird", "SmallBlueBird", "YellowBird"});
    b.put(piece("16", 2), 34, -3);
    lanternPost(b, "16", 34, -6, false);
    hut(b, L(4), L(6), L(10), 2, 28, 0, "SmallPiglette");
    const Frame a = hut(b, W(6), W(6), "", 0, 40, 0, "MediumPiglette");
    hut(b, L(4), L(6), L(10), 2, 40, a.top, "SmallPiglette");
    hut(b, S(4), S(6), W(10), 2, 45, 0, "MediumPiglette");
    b.ball("ExtraPumpkin1", 37.4, 0);
    lanternPost(b, "16", 49, 0, false);
    annex(b, W(6), W(6), "MediumPiglette", L(4), L(6), "SmallPiglette", L(10));
    annex(b, W(4), W(6), "SmallPiglette", "", "", "", W(10));
    b.cameras(kSmall);
}

// 2-14: the watchtowers. Two towers on the old land's ground and one on a Halloween hill.
void level379(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "BasicBird2", "YellowBird", "RedBird", "YellowBird", "BasicBird2",
             "YellowBird", "RedBird"});
    const Ledge a = ledge(b, "01", 32, -2);
    b.put(piece("01", 2), 37, -5);
    lanternPost(b, "16", 37, -8, false);
    const std::vector<Frame> t1 = tower(b, {{W(6), W(6)}, {L(6), L(6)}, {W(4), W(4)}}, 32, a.top);
    b.ball("MediumPiglette", 32, a.top);
    b.ball("SmallPiglette", 32, t1[0].top);
    b.ball("SmallPiglette", 32, t1[1].top);
    roof(b, W(10), 1, 32, t1[2].top);

    const double deck = twinHalls(b, S(4), S(6), S(7), 46, 0, "HelmetPiglette", "MediumPiglette");
    const std::vector<Frame> t2 = tower(b, {{W(6), W(6)}, {L(4), L(6)}}, 46, deck);
    b.ball("MediumPiglette", 46, deck);
    b.ball("SmallPiglette", 46, t2[0].top);
    roof(b, L(10), 2, 46, t2[1].top);
    b.ball("ExtraPumpkin3", 52, 0);

    const Ledge h = hill(b, "16", 54);
    const std::vector<Frame> t3 = tower(b, {{S(4), S(6)}, {W(4), W(6)}}, 64, h.top);
    b.ball("HelmetPiglette", 64, h.top);
    b.ball("SmallPiglette", 64, t3[0].top);
    roof(b, W(10), 2, 64, t3[1].top);
    b.ball("ExtraPumpkin1", 60.5, h.top);
    b.ball("ExtraPumpkin1", 67.5, h.top);
    annex(b, W(4), W(6), "HelmetPiglette", W(4), W(6), "SmallPiglette", W(10));
    b.cameras(kWide);
}

// 2-15: the far fortress. A long way off, a castle of three keeps on the hills, lanterns at its
// gates and a grandpa guarding a pumpkin.
void level393(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "RedBigBird", "YellowBird", "RedBigBird", "YellowBird",
             "RedBigBird", "SmallBlueBird", "YellowBird"});
    const Ledge gate = ledge(b, "16", 46, -6);
    hangUnder(b, "ExtraLantern1", gate.platform);
    hut(b, W(4), W(6), W(10), 2, 47.5, gate.top, "SmallPiglette");

    const double deck = twinHalls(b, S(4), S(6), S(7), 58, 0, "LargePiglette", "GrandpaPiglette");
    const std::vector<Frame> k = tower(b, {{W(6), W(6)}, {L(4), L(6)}}, 58, deck);
    const std::string grandpa = b.ball("GrandpaPiglette", 57.3, deck);
    const std::string pumpkin = b.ball("ExtraPumpkin5", 58.9, deck);
    b.join(grandpa, pumpkin);
    b.ball("MediumPiglette", 58, k[0].top);
    roof(b, L(10), 2, 58, k[1].top);
    b.lay("ExtraBlockTNT", 52.9, 0);

    const Ledge h = hill(b, "16", 64);
    const double beams = twinHalls(b, W(4), W(6), "", 75, h.top, "HelmetPiglette", "MediumPiglette");
    const double deck2 = b.top(b.lay(W(6), 75, beams));
    hut(b, S(4), S(6), W(10), 2, 75, deck2, "LargePiglette");
    beside(b, "ExtraLantern1", b.lay(W(1), 71.6, beams), 0.9);
    beside(b, "ExtraLantern1", b.lay(W(1), 78.4, beams), -0.9);

    const Ledge back = ledge(b, "16", 88, -4);
    const std::vector<Frame> t = tower(b, {{W(4), W(6)}, {L(6), L(6)}, {L(3), L(4)}}, 88, back.top);
    b.ball("GrandpaPiglette", 88, back.top);
    b.ball("SmallPiglette", 88, t[0].top);
    b.ball("MediumPiglette", 88, t[1].top);
    roof(b, L(10), 1, 88, t[2].top);
    b.ball("ExtraPumpkin3", 82.5, 0);
    b.ball("ExtraPumpkin1", 93.5, 0);
    b.ball("ExtraPumpkin1", 62.5, 0);
    ruins(b, {W(3), S(2), W(5), L(2), W(9), L(5), W(12)}, 12);
    b.storedBirdScale(0.643852);
    b.cameras(StoredScreen{1280, 964});
}

} // namespace

std::vector<Design> worldTwoDesigns() {
    return {
        {"LevelP5_383", "pack13", "theme16", 3, level383}, {"LevelP5_389", "pack13", "theme16", 3, level389},
        {"LevelP5_411", "pack13", "theme16", 3, level411}, {"LevelP5_407", "pack13", "theme16", 3, level407},
        {"LevelP5_390", "pack13", "theme16", 2, level390}, {"LevelP5_398", "pack13", "theme16", 3, level398},
        {"LevelP5_414", "pack13", "theme16", 3, level414}, {"LevelP5_506", "pack13", "theme16", 3, level506},
        {"LevelP5_416", "pack13", "theme16", 2, level416}, {"LevelP5_388", "pack13", "theme16", 3, level388},
        {"LevelP5_395", "pack13", "theme16", 3, level395}, {"LevelP5_513", "pack13", "theme16", 3, level513},
        {"LevelP5_399", "pack13", "theme16", 2, level399}, {"LevelP5_379", "pack13", "theme16", 3, level379},
        {"LevelP5_393", "pack13", "theme16", 3, level393},
    };
}

} // namespace nf::levels
