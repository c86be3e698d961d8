// The golden-egg levels: bonus levels in many lands, each a toy of its own (fruit stands,
// trampolines, balloons, tyres, helmets), two of them in the Halloween look for the strip.
#include "designs.h"

#include "structures.h"

namespace nf::levels {

namespace {

const StoredScreen kSmall{480, 320};
const StoredScreen kWide{1680, 1024};
const StoredScreen kTall{1280, 968};

double halls(LevelBuilder& b, std::string_view post, std::string_view beam, std::string_view deck, double x,
             double on, std::string_view pigLeft, std::string_view pigRight) {
    const double half = b.length(beam) / 2 + 0.07;
    const Frame left = hut(b, post, beam, "", 0, x - half, on, pigLeft);
    hut(b, post, beam, "", 0, x + half, on, pigRight);
    return deck.empty() ? left.top : b.top(b.lay(deck, x, left.top));
}

// A pig hanging on a balloon's string.
std::string balloonPig(LevelBuilder& b, std::string_view balloon, std::string_view pig, double x, double y,
                       double string = 1.2) {
    const std::string bal = b.put(balloon, x, y);
    const std::string p = b.hang(pig, x, b.bottom(bal), string);
    b.join(p, bal);
    return p;
}

// GE 1: the fruit stand. Kings and grandpas among the fruit on market stalls; trampolines toss
// what falls.
void levelGE4(LevelBuilder& b) {
    b.birds(
        {"RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird"});
    b.put("Estrade02", 28, -0.6);
    const Frame stall = hut(b, W(4), L(6), "", 0, 28, -1.2, "LargePiglette");
    b.ball("ExtraMelon", 27, stall.top);
    b.ball("ExtraApple", 28.4, stall.top);
    b.ball("ExtraStrawberry", 29.3, stall.top);
    const Ledge l = ledge(b, "01", 38, -2);
    const double d = halls(b, S(4), S(6), L(6), 38, l.top, "KingPiglette", "HelmetPiglette");
    const Frame top = hut(b, L(4), L(6), "", 0, 38, d, "GrandpaPiglette");
    b.lay("ExtraBanana", 38, top.top);
    b.lay("ExtraBlueBird", 36.3, top.top);
    b.ball("ExtraRubberBall", 39.7, top.top);
    b.put("ExtraTrampoline", 33, -0.3);
    b.put("ExtraTrampoline", 44, -0.3);
    b.lay("ExtraBlockTNT", 46.5, 0);
    hut(b, W(4), L(6), W(10), 2, 51, 0, "KingPiglette");
    b.ball("ExtraApple", 54, 0);
    b.quickEnd();
    b.cameras(kTall);
}

// GE 2: the trampoline chains. Pigs on stages between chained trampolines: a split bird
// bounces off them.
void levelGE3(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "SmallBlueBird", "SmallBlueBird"});
    auto chain = [&](double x, double y, int links) {
        std::string previous;
        for (int i = 0; i < links; ++i) {
            const double cx = x + i * 2.1;
            const std::string t = b.put("ExtraTrampoline", cx, y);
            if (!previous.empty()) {
                const Placed& p = b.object(previous);
                b.joinAt(previous, t, 0, p.x, p.y, cx, y);
            }
            previous = t;
        }
    };
    chain(26, -0.3, 4);
    b.put("Estrade02", 37, -0.6);
    b.ball("GrandpaPiglette", 37, -1.2);
    chain(41, -6.3, 3);
    b.put(piece("01", 2), 40.5, -3);
    b.put(piece("01", 2), 45.8, -3);
    b.ball("HelmetPiglette", 43.1, -6.6);
    b.put("Estrade02", 52, -0.6);
    b.ball("MediumPiglette", 51, -1.2);
    b.ball("MediumPiglette", 53, -1.2);
    b.quickEnd();
    b.cameras(kSmall);
}

// GE 3: the rubber quarry. Stone blocks and bouncing balls; four great pigs behind stone.
void levelGE2(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "BlackBird", "BlackBird"});
    const Ledge l = ledge(b, "01", 32, -2);
    const double d = halls(b, S(4), S(6), S(7), 32, l.top, "KingPiglette", "LargePiglette");
    hut(b, S(3), S(4), "", 0, 32, d, "HelmetPiglette");
    b.ball("ExtraBeachBall", 26.5, 0);
    b.ball("ExtraRubberBall", 37.2, 0);
    b.ball("ExtraRubberBall", 38.2, 0);
    pyramid(b, S(1), 3, 43, 0);
    hut(b, S(4), S(6), S(10), 1, 49, 0, "GrandpaPiglette");
    b.ball("ExtraBeachBall", 52.5, 0);
    b.put(piece("01", 6), 56, -2);
    b.put(piece("01", 5), 60, -1.5);
    b.quickEnd();
    b.cameras(kSmall);
}

// GE 4: the old fort. The slingshot on its own platform; poles, tyres and a steel ball in a fort
// of two lands' rock; a pig swings on a line under the high ledge.
void levelGE1(LevelBuilder& b) {
    b.offCamera(b.put("ShootingPlatform01", -2.4, -1));
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "SmallBlueBird"}, -2);
    b.put(piece("03", 5), 25, -1.5);
    b.put(piece("03", 4), 33, -2.5);
    for (int i = 0; i < 5; ++i) {
        b.put(piece("03", 3), 29 + 2 * i, -1);
    }
    const double d = halls(b, W(4), S(6), L(6), 33.5, -3, "LargePiglette", "GrandpaPiglette");
    hut(b, L(4), L(6), L(10), 2, 33.5, d, "HelmetPiglette");
    stack(b, {S(5), L(5)}, 28.6, -3);
    // The gate of the old fort: a lintel on two pillars, a tower of the other land's rock on it
    // and a pig swinging on a line under its top.
    b.put(piece("03", 2), 41, -3);
    b.put(piece("03", 2), 49, -3);
    b.put(piece("03", 1), 45, -7);
    // Open towards the slingshot, so a bird can fly in to the swinging pig.
    for (double y : {-9.0, -11.0}) {
        b.put(piece("04", 3), 48, y);
    }
    const std::string high = b.put(piece("04", 1), 45, -13);
    const std::string swing = b.put("MediumPiglette", 45, -12 + 2.8);
    b.joinAt(swing, high, 0, 45, -12 + 2.8, 45, -12);
    const Frame keep = hut(b, S(4), L(6), "", 0, 45, 0, "");
    b.lay("ExtraBlockTNT", 45, keep.top);
    // The yard behind it.
    b.put(piece("04", 2), 52.5, -3);
    b.put(piece("04", 4), 58.5, -0.5);
    b.put(piece("04", 5), 66.5, -1.5);
    const Frame shed = hut(b, W(4), L(6), "", 0, 58.5, -1, "SmallPiglette");
    b.stand("ExtraPoleYellow", 58.5, shed.top);
    b.ball("ExtraStrongBall", 55, -1);
    b.ball("ExtraTire03", 62, -1);
    // What is left of the old fort's outer wall lies on the way.
    const std::vector<std::string> wall =
        ruins(b, {W(1), W(2), L(9), W(5), L(2), S(1), S(9), S(2), S(5), W(9)}, 2.5);
    for (auto [base, plank] :
         {std::pair{wall[3], W(3)}, std::pair{wall[7], L(3)}, std::pair{wall[8], S(3)}}) {
        b.offCamera(b.lay(plank, b.object(base).x, b.top(base)));
    }
    b.offCamera(b.stand("ExtraPoleRed", b.object(wall[1]).x, b.top(wall[1])));
    b.legacyCameraFields(0.456167, 0.356167);
    b.cameras(kWide);
}

// GE 5: the stone steps. Two great pigs, a king and a large one, on a stair of stone blocks.
void levelGE5(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "YellowBird", "BlackBird", "BasicBird2"});
    b.put("Estrade02", 28, -0.6);
    hut(b, S(3), S(4), "", 0, 28, -1.2, "LargePiglette");
    const Ledge step1 = ledge(b, "01", 36, -2);
    const Ledge step2 = ledge(b, "01", 44, -4);
    const double d = halls(b, S(4), S(6), S(7), 36, step1.top, "LargePiglette", "");
    hut(b, S(4), S(6), S(10), 1, 36, d, "");
    const std::vector<Frame> t = tower(b, {{S(4), S(6)}, {S(4), S(6)}}, 44, step2.top);
    b.ball("KingPiglette", 44, step2.top);
    b.ball("LargePiglette", 44, t[0].top);
    roof(b, S(10), 2, 44, t[1].top);
    pyramid(b, S(1), 2, 51, 0);
    b.cameras(kSmall);
}

// GE 6: the balloon fair. Balloons float over a fair of wood, ice and stone; the strong ball
// sits in the top booth.
void levelGE6(LevelBuilder& b) {
    b.birds({"RedBird", "YellowBird", "RedBird", "YellowBird", "RedBird"});
    const Ledge l = ledge(b, "06", 32, -2);
    const double d = halls(b, W(4), W(6), W(6), 32, l.top, "MediumPiglette", "LargePiglette");
    const Frame booth = hut(b, L(4), L(6), L(10), 2, 32, d, "");
    b.ball("ExtraStrongBall", 32, d);
    (void)booth;
    b.put(piece("01", 2), 40, -3);
    b.put(piece("06", 4), 44, -6.5);
    b.put(piece("06", 2), 48, -3);
    hut(b, S(4), S(6), "", 0, 44, -7, "HelmetPiglette");
    b.lay("ExtraBlockTNT", 44, 0);
    b.put(piece("06", 5), 51, -1.5);
    hut(b, W(3), W(4), W(10), 1, 57.5, 0, "MediumPiglette");
    const char* balloons[] = {"StaticBalloon01", "StaticBalloon02", "StaticBalloon03", "StaticBalloon04",
                              "StaticBalloon05"};
    for (int i = 0; i < 5; ++i) {
        b.put(balloons[i], 30 + i * 5.5, -12 - (i % 2) * 1.5);
    }
    b.cameras(kWide);
}

// GE 7: the balloon ride. Thirteen pigs float on balloons over stone towers and glass shelves.
void levelGE7(LevelBuilder& b) {
    b.birds({"SmallBlueBird", "YellowBird", "SmallBlueBird", "YellowBird", "SmallBlueBird"});
    const char* pigs[] = {"SmallPiglette",  "MediumPiglette",  "LargePiglette",
                          "HelmetPiglette", "GrandpaPiglette", "KingPiglette"};
    for (int i = 0; i < 13; ++i) {
        const double x = 26 + i * 2.6;
        const double y = -14 - (i % 3) * 2.2;
        balloonPig(b, i % 2 ? "StaticBalloon02" : "StaticBalloon01", pigs[i % 6], x, y, 0.8 + (i % 2) * 0.4);
    }
    b.put("StaticBalloon03", 22, -20);
    b.put("StaticBalloon04", 44, -22);
    b.put("StaticBalloon05", 62, -20);
    b.put(piece("07", 2), 30, -3);
    b.put(piece("07", 2), 36, -3);
    b.put("StaticFragileBlock03", 33, -6.25);
    b.put(piece("07", 6), 42, -2);
    b.put(piece("07", 6), 45, -2);
    b.put("StaticFragileBlock02", 43.5, -4.25);
    b.lay("ExtraBlockTNT", 43.5, -4.5);
    b.put(piece("07", 2), 50, -3);
    b.put(piece("07", 2), 57, -3);
    b.put("StaticFragileBlock06", 53.5, -6.25);
    stack(b, {S(5), S(1)}, 53.5, -6.5);
    b.lay("ExtraBlockFlag02", 33, -6.5);
    b.put(piece("07", 5), 62, -1.5);
    b.put("ExtraTrampoline2", 39, -0.3);
    b.ball("ExtraStrongBall", 47.5, 0);
    b.quickEnd();
    b.cameras(kSmall, 0, 0.4);
}

// GE 8: the balloon fleet. Balloons carry TNT, a plank and a steel ball over a harbour of old
// rock; two stone planks are pinned into a drawbridge.
void levelGE8(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "BlackBird", "BasicBird2", "BlackBird"});
    b.put("Estrade03", 27, -0.75);
    hut(b, W(4), W(6), W(10), 2, 27, -1.5, "SmallPiglette");
    // The drawbridge: two stone planks on their piers, pinned between them.
    b.put(piece("08", 3), 33, -1);
    b.put(piece("08", 3), 41, -1);
    const std::string second = b.lay(S(6), 33, -2);
    const std::string first = b.lay(S(6), 41, -2);
    b.joinAt(first, second, 2, -4, 0, 4, 0);
    b.ball("MediumPiglette", 33, b.top(second));
    b.ball("HelmetPiglette", 41, b.top(first));
    const Ledge l = ledge(b, "08", 50, -4);
    const double d = halls(b, S(4), S(6), W(6), 50, l.top, "KingPiglette", "GrandpaPiglette");
    hut(b, L(4), L(6), L(10), 2, 50, d, "LargePiglette");
    b.put(piece("08", 2), 59, -3);
    b.put(piece("08", 4), 64, -6.5);
    b.put(piece("08", 5), 67, -1.5);
    hut(b, W(4), W(6), W(10), 2, 64, -7, "MediumPiglette");
    const std::string tnt = b.hang("ExtraBlockTNT", 37, b.bottom(b.put("StaticBalloon03", 37, -12)), 1.0);
    b.join(tnt, "StaticBalloon03_1");
    const std::string plank = b.hang(W(4), 45, b.bottom(b.put("StaticBalloon04", 45, -14)), 1.0);
    b.join(plank, "StaticBalloon04_1");
    const std::string ball = b.hang("ExtraStrongBall", 57, b.bottom(b.put("StaticBalloon05", 57, -15)), 1.0);
    b.join(ball, "StaticBalloon05_1");
    b.put("StaticBalloon01", 30, -15);
    b.put("StaticBalloon02", 66, -13);
    b.quickEnd();
    b.cameras(kSmall);
}

// GE 9: the helmet store. Spare helmets stacked on glass shelves; the big brother's bunker.
void levelGE9(LevelBuilder& b) {
    b.birds({"RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird"});
    const Ledge l = ledge(b, "01", 30, -2);
    hut(b, W(4), S(6), W(10), 2, 30, l.top, "MediumPiglette");
    b.put(piece("01", 2), 35.5, -3);
    b.put(piece("01", 2), 42.5, -3);
    b.put("StaticFragileBlock06", 39, -5.75);
    b.lay("ExtraHelmetBig", 38, -6);
    b.lay("ExtraHelmetSmall", 40.2, -6);
    const double d = halls(b, S(4), S(6), S(7), 48, 0, "KingPiglette", "GrandpaPiglette");
    const Frame top = hut(b, L(4), L(6), "", 0, 48, d, "HelmetPiglette");
    b.lay("ExtraHelmetBig2", 48, top.top);
    b.lay("ExtraBlockTNT", 39, 0);
    b.lay("ExtraHelmetSmall2", 53, 0);
    hut(b, W(4), L(6), W(10), 2, 57, 0, "LargePiglette");
    b.cameras(kSmall, 0, 0, false);
}

// GE 10: the boss's balloon. The boss's great helmet under balloons, guarded by a king and a
// grandpa in stone.
void levelGE10(LevelBuilder& b) {
    b.birds({"RedBigBird", "RedBigBird", "RedBigBird"});
    hut(b, W(4), L(6), W(10), 2, 28, 0, "SmallPiglette");
    const double d = halls(b, S(4), S(6), S(7), 38, 0, "KingPiglette", "GrandpaPiglette");
    const Frame top = hut(b, L(4), L(6), "", 0, 38, d, "SmallPiglette");
    b.lay("ExtraHelmetBoss", 38, top.top);
    b.lay("ExtraBlockTNT", 44, 0);
    const char* balloons[] = {"StaticBalloon01", "StaticBalloon02", "StaticBalloon03", "StaticBalloon04",
                              "StaticBalloon05"};
    for (int i = 0; i < 5; ++i) {
        b.put(balloons[i], 34 + i * 2, -15 + (i % 2));
    }
    hut(b, L(6), L(6), L(10), 2, 49, 0, "GrandpaPiglette");
    b.cameras(kTall, 0, 0, false);
}

// GE 11: the tyre yard. Tyres tied in pairs and in a chain, a rubber duck, and a king on a
// trampoline of the old land.
void levelGE11(LevelBuilder& b) {
    b.birds({"RedBigBird", "RedBigBird", "RedBigBird", "RedBigBird"});
    beside(b, "ExtraTire01", b.ball("ExtraTire01", 25, 0), 1.5);
    const Ledge l = ledge(b, "15", 33, -2);
    const double d = halls(b, W(6), W(6), L(6), 33, l.top, "LargePiglette", "MediumPiglette");
    hut(b, S(4), S(6), "", 0, 33, d, "KingPiglette");
    b.lay("ExtraRubberDuck", 33, b.top("StoneBlock6_1"));
    std::string previous;
    for (int i = 0; i < 4; ++i) {
        const std::string t = b.ball("ExtraTire03", 39 + i * 1.15, 0);
        if (!previous.empty()) {
            b.join(previous, t);
        }
        previous = t;
    }
    b.put(piece("01", 1), 48, -1);
    b.put("ExtraTrampoline2", 48, -2.3);
    b.ball("GrandpaPiglette", 48, -2.6);
    b.lay("ExtraHelmetBig", 45.5, -2);
    b.lay("ExtraHelmetSmall2", 50.6, -2);
    hut(b, L(4), L(6), L(10), 2, 56, 0, "SmallPiglette");
    const std::string t2 = b.ball("ExtraTire01", 60.5, 0);
    beside(b, "ExtraTire01", t2, 1.5);
    b.lay("ExtraBlockTNT", 53, 0);
    b.cameras(kWide);
}

// GE 12 (the pumpkin's level): six pigs, each with his pumpkin, on glass shelves between lantern
// posts.
void levelGE12(LevelBuilder& b) {
    b.birds({"RedBird", "SmallBlueBird", "YellowBird", "RedBigBird", "YellowBird", "RedBird", "RedBigBird",
             "YellowBird", "RedBird"});
    for (int i = 0; i < 6; ++i) {
        const double x = 27 + i * 6;
        lanternPost(b, "16", x - 3, 0);
        const double floor = i % 2 ? -4 : 0;
        if (i % 2) {
            b.put("StaticFragileBlock06", x, -3.75);
        }
        // Each pig has a little house of its own, wood, ice or stone in turn.
        const std::string posts[] = {W(4), L(6), S(4)};
        const std::string beams[] = {S(6), L(6), S(6)};
        const std::string gables[] = {W(10), L(10), W(10)};
        const Frame house = frame(b, posts[i % 3], beams[i % 3], x, floor);
        roof(b, gables[i % 3], 2, x, house.top);
        const std::string pig = b.ball("MediumPiglette", x - 0.5, floor);
        beside(b, "ExtraPumpkin5", pig, 1.3);
    }
    b.put(piece("16", 6), 60, -2);
    hut(b, S(4), S(6), "", 0, 65, 0, "HelmetPiglette");
    b.ball("ExtraPumpkin1", 61.5, 0);
    b.ball("ExtraPumpkin3", 21, 0);
    b.ball("ExtraPumpkin4", 67.6, 0);
    b.lay("ExtraBlockTNT", 57, 0);
    stack(b, {W(5), L(5)}, 70, 0);
    b.quickEnd();
    b.cameras(kSmall);
}

// GE 13 (the golden egg's level): one red bird at a time against a lantern-lit crypt, TNT hung
// from the rock.
void levelGE13(LevelBuilder& b) {
    b.birds(
        {"RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird", "RedBird"});
    const Ledge a = ledge(b, "16", 28, -6);
    hangUnder(b, "ExtraLantern1", a.platform);
    hut(b, W(4), W(6), W(10), 2, 28, a.top, "SmallPiglette");
    // A beam of rock on two posts with powder hung under it.
    b.put(piece("16", 6), 35, -2);
    b.put(piece("16", 6), 39, -2);
    b.put(piece("16", 3), 35, -5);
    b.put(piece("16", 3), 39, -5);
    const std::string beam = b.put(piece("16", 2), 37, -7, LevelBuilder::kUpright);
    hangUnder(b, "ExtraBlockTNT", beam);
    b.ball("ExtraPumpkin1", 37, 0);
    // The crypt: an old slab on pillars, a charge under it, the guard below.
    b.put(piece("16", 2), 43, -3);
    b.put(piece("16", 2), 51, -3);
    const std::string lid = b.put(piece("01", 4), 47, -6.5);
    hangUnder(b, "ExtraBlockTNT", lid, 0.3);
    hut(b, W(4), S(6), "", 0, 47, 0, "");
    hut(b, L(4), L(6), L(10), 2, 47, -7, "HelmetPiglette");
    const Ledge c = ledge(b, "01", 58, -4);
    hangUnder(b, "ExtraBlockTNT", c.platform);
    hut(b, W(4), W(6), W(10), 2, 58, c.top, "MediumPiglette");
    const Ledge e = ledge(b, "16", 67, -6);
    hangUnder(b, "ExtraLantern1", e.platform);
    hut(b, L(4), L(6), L(10), 2, 67, e.top, "SmallPiglette");
    const Ledge f = ledge(b, "16", 76, -4);
    hangUnder(b, "ExtraLantern1", f.platform);
    hut(b, W(4), W(6), W(10), 2, 76, f.top, "SmallPiglette");
    b.ball("ExtraPumpkin3", 22.5, 0);
    b.ball("ExtraPumpkin4", 81, 0);
    b.quickEnd();
    b.cameras(kSmall);
}

// GE 14: the stone row. A red bird and an egg bomber against a row of stone huts.
void levelGE14(LevelBuilder& b) {
    b.birds({"RedBird", "BasicBird2", "RedBird"});
    const Ledge l = ledge(b, "01", 36, -2);
    for (int i = 0; i < 2; ++i) {
        const double x = 34 + i * 4;
        const Frame f = frame(b, S(6), S(6), x, l.top);
        b.ball("SmallPiglette", x, l.top);
        b.ball("SmallPiglette", x, f.top);
    }
    b.lay("ExtraBlockTNT", 36, b.top("StoneBlock6_3"));
    b.ball("SmallPiglette", 45, 0);
    b.lay(S(5), 47.5, 0);
    b.cameras(kSmall);
}

// GE 15: the ice stand. One red bird, two pigs in an ice stand, a steel ball waiting to roll.
void levelGE15(LevelBuilder& b) {
    b.birds({"RedBird", "RedBird"});
    const Ledge l = ledge(b, "01", 34, -2);
    const Frame f = hut(b, L(4), L(6), L(10), 2, 34, l.top, "MediumPiglette");
    (void)f;
    b.ball("SmallPiglette", 39.5, 0);
    b.ball("ExtraStrongBall", 29, 0);
    b.lay("ExtraBlockTNT", 41.5, 0);
    b.cameras(kSmall);
}

} // namespace

std::vector<Design> goldenEggDesigns() {
    return {
        {"LevelGE_4", "goldeneggs1", "theme1", 2, levelGE4},
        {"LevelGE_3", "goldeneggs1", "theme1", 2, levelGE3},
        {"LevelGE_2", "goldeneggs1", "theme1", 2, levelGE2},
        {"LevelGE_1", "goldeneggs1", "theme4", 2, levelGE1},
        {"LevelGE_5", "goldeneggs1", "theme4", 2, levelGE5},
        {"LevelGE_6", "goldeneggs1", "theme6", 2, levelGE6},
        {"LevelGE_7", "goldeneggs1", "theme7", 3, levelGE7},
        {"LevelGE_8", "goldeneggs1", "theme8", 3, levelGE8},
        {"LevelGE_9", "goldeneggs1", "theme10", 2, levelGE9},
        {"LevelGE_10", "goldeneggs1", "theme1", 2, levelGE10},
        {"LevelGE_11", "goldeneggs1", "theme15", 2, levelGE11},
        {"LevelGE_12", "goldeneggs1", "theme16", 3, levelGE12},
        {"LevelGE_13", "goldeneggs1", "theme16", 3, levelGE13},
        {"LevelGE_14", "goldeneggs1", "theme1", 2, levelGE14},
        {"LevelGE_15", "goldeneggs1", "theme1", 1, levelGE15},
    };
}

} // namespace nf::levels
