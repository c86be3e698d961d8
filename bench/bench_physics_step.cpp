// Time of one physics frame step on a synthetic level of about a hundred bodies (towers of
// blocks with pigs), at rest and in the seconds after a volley of full-power shots, so a
// slowdown in the physics adapter or its contact handling shows up as a number.
#include "platform/box2d/box2d_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Every timed step advances the world by this much, so the frame counts in main are spans of game
// time: 120 frames are 2 s and 600 are 10 s.
constexpr double kFrame = 1.0 / 60;

// Counts the callbacks so the game's side has its usual cost: none.
class CountingListener : public nf::PhysicsListener {
public:
    void birdCollision(const std::string&, const std::string&, double, double) override { ++contacts; }
    void blockCollision(const std::string&, const std::string&, double, bool) override { ++contacts; }
    // Does nothing, so no block is taken out from this side however hard it is hit.
    void removeBlocks() override {}
    // Both collision callbacks add to this one count; main sets it back to zero before timing the
    // volley, so contacts from settling stay out of the printed number.
    long contacts = 0;
};

// Creates the body, then fills in the game-side record of the same name. The lookup uses at(),
// which throws when there is no record, so the world must already be tied to this state, and names
// must be distinct.
void addBox(nf::Box2dWorld& world, nf::WorldState& state, const std::string& name, double x, double y,
            double w, double h, double density, const char* material, double strength, double defence) {
    nf::BodyDef d;
    d.name = name;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.density = density;
    // Zero density is passed only for the ground, which therefore gets the higher friction.
    d.friction = density > 0 ? 0.7 : 0.8;
    d.restitution = 0.1;
    world.createBox(d);
    nf::WorldObject& o = state.world.at(name);
    o.definition = name;
    o.material = material;
    o.strength = strength;
    o.defence = defence;
}

// Ten towers of nine blocks in three materials, a pig on each: 101 bodies with the ground.
int buildLevel(nf::Box2dWorld& world, nf::WorldState& state) {
    // Positions are centres and y grows downwards: a height of 10 centred on y 5 puts the surface
    // at y 0, where the towers start.
    addBox(world, state, "ground", 0, 5, 2000, 10, 0, "staticGround", 30, 100000);
    int bodies = 1;
    for (int tower = 0; tower < 10; ++tower) {
        // Centres run from x 60 to 114. A storey is 3.68 wide, so neighbouring towers stand 2.32
        // apart.
        const double x = 60 + tower * 6.0;
        double top = 0;
        for (int level = 0; level < 3; ++level) {
            const char* material = level == 0 ? "rock" : level == 1 ? "wood" : "light";
            const double density = level == 0 ? 4 : level == 1 ? 1.5 : 0.75;
            const double strength = level == 0 ? 120 : level == 1 ? 60 : 40;
            const double defence = level == 0 ? 15 : level == 1 ? 2.5 : 2;
            const std::string base = "t" + std::to_string(tower) + "l" + std::to_string(level);
            // Two posts 3.68 tall carry a beam 0.46 thick. The posts' outer edges lie 1.83 from
            // the centre, just inside the beam's ends at 1.84.
            addBox(world, state, base + "a", x - 1.6, top - 1.84, 0.46, 3.68, density, material, strength,
                   defence);
            addBox(world, state, base + "b", x + 1.6, top - 1.84, 0.46, 3.68, density, material, strength,
                   defence);
            addBox(world, state, base + "c", x, top - 3.68 - 0.23, 3.68, 0.46, density, material, strength,
                   defence);
            // One storey is 3.68 + 0.46 = 4.14 high, and up is negative. After three storeys top
            // is -12.42, so the pig of radius 0.5 sits centred at -12.92, touching the last beam.
            top -= 4.14;
            bodies += 3;
        }
        nf::BodyDef pig;
        pig.name = "pig" + std::to_string(tower);
        pig.x = x;
        pig.y = top - 0.5;
        pig.radius = 0.5;
        pig.density = 2;
        pig.friction = 0.7;
        world.createCircle(pig);
        nf::WorldObject& o = state.world.at(pig.name);
        o.definition = "SmallPiglette";
        o.material = "piglette";
        o.strength = 10;
        o.defence = 1;
        ++bodies;
    }
    return bodies;
}

struct Timing {
    double median = 0, p99 = 0, worst = 0;
};

// Needs at least one frame, since the result reads elements of the sorted list. Sorting drops the
// time order, so the figures do not tell when a slow step happened.
Timing timeSteps(nf::Box2dWorld& world, int frames) {
    std::vector<double> micros;
    micros.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        world.step(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // With 600 samples the median is index 300 and p99 index 594; with 120 they are 60 and 118.
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)],
            micros.back()};
}

void print(const char* what, const Timing& t) {
    std::printf("%-34s median %8.1f us   p99 %8.1f us   worst %8.1f us\n", what, t.median, t.p99, t.worst);
}

} // namespace

int main() {
    nf::Box2dWorld world(nullptr);
    nf::WorldState state;
    CountingListener listener;
    // Must come before buildLevel, which looks up a record in this state for each body it creates.
    world.setWorldState(&state);
    world.setListener(&listener);
    world.setLevelLimits(-100, -300, 300, 20);
    world.run();
    const int bodies = buildLevel(world, state);
    std::printf("physics step, synthetic level of %d bodies (60 Hz frames)\n", bodies);

    // One step is run untimed, so the first step after building the level is not among the
    // samples.
    world.step(kFrame);
    print("settling (first 2 s)", timeSteps(world, 120));
    print("at rest", timeSteps(world, 600));

    // A volley of five full-power birds into the towers.
    for (int i = 0; i < 5; ++i) {
        nf::BodyDef bird;
        bird.name = "bird" + std::to_string(i);
        bird.x = 0;
        // Birds start 1.5 apart with a radius of 0.6, leaving a gap of 0.3, so they do not touch
        // each other at the start.
        bird.y = -4 - i * 1.5;
        bird.radius = 0.6;
        bird.density = 4.5;
        bird.friction = 0.3;
        bird.restitution = 0.25;
        bird.controllable = true;
        world.createCircle(bird);
        nf::WorldObject& o = state.world.at(bird.name);
        o.definition = "SmallBlueBird";
        o.material = "light";
        o.strength = 60;
        o.defence = 2;
        const double angle = 0.35 + 0.08 * i;
        // Scaling by the mass gives each bird the same launch speed of 46.25. The angles go from
        // 0.35 to 0.67 radians, and the minus sign on the vertical part sends the bird up.
        const double j = 46.25 * o.mass;
        world.applyImpulse(bird.name, j * std::cos(angle), -j * std::sin(angle), bird.x, bird.y);
    }
    listener.contacts = 0;
    print("after a shot (next 10 s)", timeSteps(world, 600));
    std::printf("contacts reported after the shot: %ld; still moving: %s\n", listener.contacts,
                world.anyBodyMoving() ? "yes" : "no");

    // Set last, so the earlier timings are taken with the world's own setting.
    world.setMaxDistancePerStep(5);
    print("at rest, 5 units per step", timeSteps(world, 300));
    return 0;
}
