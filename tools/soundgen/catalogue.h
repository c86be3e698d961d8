// Every clip the game plays: its id, its file under the audio folder and the recipe that makes
// it; and the ids that stay silent on purpose.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace nf::soundgen {

enum class ClipKind {
    Effect,     // a one-shot, levelled loudest
    EffectLoop, // a seamless loop played under the action
    Cue,        // a one-shot piece of music
    MusicLoop,  // a seamless loop of music, levelled quieter than the effects
};

struct ClipSpec {
    std::string id;
    std::string file;
    ClipKind kind;
    std::function<Samples(Rng&)> make;
};

std::vector<ClipSpec> clipCatalogue();
// Ids the game plays that must find no clip.
std::vector<std::string> silentClipIds();

// A file name relative to the audio folder: one of its two sub-folders, then a single path
// component.
bool isCatalogueFileName(const std::string& file);

// Levels and edges a rendered clip by its kind. Loops stay exactly as long as rendered, with
// no fade, so they join without a seam.
void finishClip(Samples& samples, ClipKind kind, const std::string& id);

} // namespace nf::soundgen
