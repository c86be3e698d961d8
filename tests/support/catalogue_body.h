// A body of a catalogue definition entered in the live level table the way the factory does it,
// without a physics world: for tests that drive contacts, removals and specialties by hand.
#pragma once

#include "frame/game.h"

#include <string>

namespace nf::testing {

inline WorldObject& enterCatalogueBody(Game& game, const std::string& name, const std::string& definition,
                                       double x, double y) {
    const DataValue& def = game.data.blockTable["blocks"][definition];
    const std::string material = def["material"].stringOr("");
    const DataValue& mat = game.data.blockTable["materials"][material];
    WorldObject& o = game.play.objects.world[name];
    o.name = name;
    o.definition = definition;
    o.x = x;
    o.y = y;
    o.material = material;
    o.strength = def["strength"].numberOr(mat["strength"].numberOr(1));
    o.defence = def["defence"].numberOr(mat["defence"].numberOr(0));
    o.controllable = def["controllable"].boolOr(false);
    o.levelGoal = def["levelGoal"].boolOr(false);
    o.mass = 1;
    const std::string type = def["type"].stringOr("box");
    o.fields.set("type", type);
    if (type == "circle") {
        o.radius = def["radius"].numberOr(1);
    } else {
        o.width = def["width"].numberOr(1);
        o.height = def["height"].numberOr(1);
    }
    if (o.controllable) {
        o.fields.set("damageFactors", def["damageFactors"]);
        game.play.birds.insert(name);
    }
    if (o.levelGoal) {
        game.play.levelGoals.insert(name);
    }
    return o;
}

} // namespace nf::testing
