// A tiny sequencer for the game's music: instruments rendered note by note, songs written as
// note texts, loops rendered on a ring so their tails ring on into the first beat.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "synth.h"

namespace nf::soundgen {

enum class Instrument {
    Lead,
    Theremin,
    Bell,
    MusicBox,
    Marimba,
    Bass,
    SlapBass,
    Pad,
    Organ,
    Brass,
    Clav,
    Kick,
    Snare,
    Brush,
    Hat,
    OpenHat,
    Shaker,
    Tom,
    Crash,
};

struct Note {
    double beat;
    double beats;
    double midi;
    double velocity = 1;
};

struct Part {
    Instrument instrument;
    double gain;
    std::vector<Note> notes;
    // Share sent to the song's echo.
    double echo = 0;
};

struct Song {
    double bpm;
    double beats;
    bool looped;
    std::vector<Part> parts;
    // Echo delay in beats and its feedback.
    double echoBeats = 0.75;
    double echoFeedback = 0.35;
};

// One note: `seconds` is how long it is held; the clip also holds its release.
Samples renderInstrument(Instrument instrument, double hz, double seconds, double velocity, Rng& rng);
// A looped song is exactly its beats long; another keeps its tails.
Samples renderSong(const Song& song, Rng& rng);

// "d5 1 f#5 .5 - .5 bb4 2": note names (or "-" for a rest) each followed by a length in beats.
std::vector<Note> notesFrom(double startBeat, std::string_view text, double velocity = 1);
// One step per character: 'x' full, 'o' soft, anything else none; repeated `repeats` times.
std::vector<Note> hitsFrom(double startBeat, std::string_view pattern, double stepBeats, int repeats = 1,
                           double velocity = 1, double midi = 0);
std::vector<Note> chordAt(double beat, double beats, std::initializer_list<double> midis,
                          double velocity = 1);
void append(std::vector<Note>& into, const std::vector<Note>& more);
double noteNumber(std::string_view name);

// The songs of the game.
Samples titleThemeHalloween(Rng& rng);
Samples atmosphereHalloween(Rng& rng);
Samples levelCompleteCue(Rng& rng);
Samples gameCompleteCue(Rng& rng);
Samples birdsIntroCue(Rng& rng);
Samples birdsBossCue(Rng& rng);
Samples birdsOutroCue(Rng& rng);
Samples radioTitleTheme(Rng& rng);
Samples ambientTheme(int number, Rng& rng);
Samples funkyTheme(Rng& rng);

} // namespace nf::soundgen
