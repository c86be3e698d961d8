// Destruction and scoring: the removal callback that scores spent bodies and shows them
// breaking, the one path by which any object leaves the running level, the floating scores,
// the score table and the particle spawns of the particle catalogue.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct Game;

// The physics world's removal callback, after its step: every object whose strength has run out
// is scored (500, its definition's own value, or 5000 for a pig), pops up its floating score,
// sets off its explosion when it is explosive, plays its destroyed sound, counts in the
// statistics, may award a golden egg, spawns its particles and is removed. An explosion that
// empties the strength of an object the walk has not reached yet removes it in the same call.
void removeBlocks(Game& game);

// Takes an object out of the running level, whatever removes it: every reference to it is
// dropped (camera target, flying bird and its specialty, the seat, the pulled bird, the editor
// selection, the bird and pig sets, eggs, split-bird trails, joints), then its body leaves the
// physics world and its entry the live level table. A name that is not live does nothing, so
// removing twice is harmless; it never touches other entries, so callers may remove while
// walking a list of names.
void removeWorldObject(Game& game, std::string_view name);

// Floating scores at a physics point: the points as text (0.6 s, growing with the points) or a
// sprite (0.9 s, full size).
void addTextFloatingScore(Game& game, double x, double y, double points);
void addSpriteFloatingScore(Game& game, double x, double y, std::string_view sprite, double points);
// Ages the floating scores: growing for 0.25 s, holding, shrinking in the last 0.25 s, gone once
// older than their lifetime. The particles age with them, once per play frame.
void updateFloatingScores(Game& game, double frameTime);
// The level score: the sum of the score table.
void updateScore(Game& game);

// Spawns `count` particles of an effect of the particle catalogue over a rectangle (world units,
// centre and size) turned by `angle`; an effect the catalogue lacks, or "", spawns nothing.
void newParticles(Game& game, std::string_view effect, int count, double x, double y, double width,
                  double height, double angle, bool explosion);

} // namespace nf
