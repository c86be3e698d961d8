// The game's music: a handful of synthesized instruments and the songs written for them.
// Night-time songs sit in minor keys with a raised seventh for a spooky pull; the loops end on
// the dominant so the first bar comes round again naturally.
#include "music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace nf::soundgen {

namespace {

// Attack, decay to a sustain level, held for `held` seconds, then a linear release.
double adsr(double t, double held, double attack, double decay, double sustain, double release) {
    // The level while the note is held. A zero attack or decay skips its branch, so neither
    // division sees zero. With lead's values (0.012, 0.15, 0.7), 0.087 s is halfway down the
    // decay: 1 - 0.3 * 0.5 = 0.85.
    auto level = [&](double x) {
        if (x < attack) {
            return x / attack;
        }
        if (x < attack + decay) {
            return 1.0 - (1.0 - sustain) * (x - attack) / decay;
        }
        return sustain;
    };
    if (t < 0) {
        return 0;
    }
    if (t <= held) {
        return level(t);
    }
    // The release starts from the level reached at `held`, not from the sustain level, so a note
    // let go during its attack does not jump. Theremin held for 0.035 s of its 0.07 s attack falls
    // from 0.5.
    double fall = 1.0 - (t - held) / release;
    return fall > 0 ? level(held) * fall : 0;
}

// Turns a pitch offset into a frequency factor: 12 gives 2, -12 gives 0.5, and 0 leaves the pitch
// alone.
double semitones(double s) {
    return std::pow(2.0, s / 12.0);
}

// A silent buffer. The instruments with a held length ask for more than that, since their release
// has to fit in as well.
Samples noteBuffer(double seconds) {
    return Samples(sampleCount(seconds), 0.0f);
}

Samples lead(double hz, double held, double vel) {
    // The tail of 0.25 s is longer than the 0.2 s release, so the envelope reaches zero before the
    // buffer ends and the note does not click.
    Samples out = noteBuffer(held + 0.25);
    Osc square, tri;
    Svf filter(2200, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The vibrato fades in between 0.15 s and 0.45 s, which leaves short notes steady.
        double vib = 0.18 * std::sin(kTwoPi * 5.5 * t) * smooth((t - 0.15) / 0.3);
        double f = hz * semitones(vib);
        double x = 0.55 * square.square(f, 0.3) + 0.45 * tri.triangle(f);
        out[i] = static_cast<float>(filter.low(x) * adsr(t, held, 0.012, 0.15, 0.7, 0.2) * vel);
    }
    return out;
}

Samples theremin(double hz, double held, double vel) {
    Samples out = noteBuffer(held + 0.35);
    Osc base, second;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double vib = 0.3 * std::sin(kTwoPi * 5.0 * t) * smooth((t - 0.08) / 0.25);
        // A little scoop into the note, as a hand finds the pitch.
        double scoop = -0.6 * (1.0 - smooth(t / 0.07));
        // Both offsets are in semitones, so they are added before the one conversion. An offset of
        // -0.6 gives a factor of about 0.966.
        double f = hz * semitones(vib + scoop);
        double x = base.sine(f) + 0.18 * second.sine(2 * f);
        out[i] = static_cast<float>(x * adsr(t, held, 0.07, 0.1, 0.85, 0.3) * vel);
    }
    return out;
}

// Takes no held length: each stroke rings for its full 2.4 s, over whatever follows it.
Samples bell(double hz, double vel) {
    Samples out = noteBuffer(2.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The depth of the phase modulation falls towards 0.25, so the strike is bright and the
        // ring grows purer.
        double index = 2.2 * expDecay(t, 0.9) + 0.25;
        // The modulator runs at 3.5 times the note, which puts the nearest side tones at 2.5 and
        // 4.5 times the pitch, between its harmonics. That is what makes it sound like metal.
        double x = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5 * t));
        x += 0.25 * std::sin(kTwoPi * hz * 2.0 * t) * expDecay(t, 1.0);
        out[i] = static_cast<float>(x * attackDecay(t, 0.002, 2.2) * vel);
    }
    return out;
}

Samples musicBox(double hz, double vel) {
    Samples out = noteBuffer(1.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double x = std::sin(kTwoPi * hz * t) * expDecay(t, 1.3);
        // A partial above half the sample rate would fold back as a wrong, lower tone. High notes
        // therefore go without it, with the limit set a little below the half.
        if (hz * 4.02 < kSampleRate * 0.45) {
            x += 0.22 * std::sin(kTwoPi * hz * 4.02 * t) * expDecay(t, 0.25);
        }
        // A ramp of 2 ms from zero, so that the note does not start with a click.
        out[i] = static_cast<float>(x * std::min(1.0, t / 0.002) * vel);
    }
    return out;
}

Samples marimba(double hz, double vel) {
    Samples out = noteBuffer(0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double x = std::sin(kTwoPi * hz * t) * expDecay(t, 0.55);
        // Each partial has its own limit, so as notes rise the one at 9.2 times the pitch drops
        // out first. The higher the partial, the faster it dies, which leaves mostly the
        // fundamental after the knock.
        if (hz * 3.93 < kSampleRate * 0.45) {
            x += 0.3 * std::sin(kTwoPi * hz * 3.93 * t) * expDecay(t, 0.12);
        }
        if (hz * 9.2 < kSampleRate * 0.45) {
            x += 0.08 * std::sin(kTwoPi * hz * 9.2 * t) * expDecay(t, 0.04);
        }
        out[i] = static_cast<float>(x * std::min(1.0, t / 0.002) * vel);
    }
    return out;
}

Samples bass(double hz, double held, double vel) {
    Samples out = noteBuffer(held + 0.12);
    Osc saw, sub;
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The cutoff is set anew for each sample and sinks towards 160 Hz, which gives the pluck.
        // The sine below runs at the note's own pitch and carries the body once the saw is dulled.
        filter.set(160 + 1100 * expDecay(t, 0.3), 1.1);
        double x = 0.6 * saw.saw(hz) + 0.7 * sub.sine(hz);
        out[i] = static_cast<float>(filter.low(x) * adsr(t, held, 0.006, 0.25, 0.6, 0.1) * vel);
    }
    return out;
}

Samples slapBass(double hz, double held, double vel) {
    Samples out = noteBuffer(held + 0.08);
    Osc pulse, sub;
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Opens further than bass does and closes much sooner, with more resonance, so the note
        // snaps at its start.
        filter.set(220 + 2600 * expDecay(t, 0.09), 2.0);
        double x = 0.6 * pulse.square(hz, 0.4) + 0.6 * sub.sine(hz);
        out[i] = static_cast<float>(filter.low(x) * adsr(t, held, 0.002, 0.12, 0.5, 0.06) * vel);
    }
    return out;
}

Samples pad(double hz, double held, double vel, Rng& rng) {
    Samples out = noteBuffer(held + 0.9);
    // Each note draws three random start phases, so chord tones do not begin in step. These draws
    // also move the noise source on, so adding or removing a pad note changes the noise of the
    // parts after it.
    Osc a(rng.uniform()), b(rng.uniform()), c(rng.uniform()), low;
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The cutoff sways slowly between 450 and 950 Hz, so that held chords do not stand still.
        filter.set(700 + 250 * std::sin(kTwoPi * 0.3 * t), 0.6);
        // Two of the saws are 0.08 semitone below and above the note, and the three beat against
        // each other. The factor 0.33 brings their sum back to about the size of one.
        double x = a.saw(hz * semitones(-0.08)) + b.saw(hz) + c.saw(hz * semitones(0.08));
        x = filter.low(x * 0.33) + 0.3 * low.sine(hz * 0.5);
        // The release is as long as the extra buffer, 0.9 s, so the sound reaches zero just as the
        // buffer ends. Lengthening one means lengthening the other.
        out[i] = static_cast<float>(x * adsr(t, held, 0.35, 0.3, 0.8, 0.9) * vel);
    }
    return out;
}

Samples organ(double hz, double held, double vel) {
    Samples out = noteBuffer(held + 0.15);
    Osc h1, h2, h3, h4;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The first four harmonics. Their weights add up to 1.92, which the factor 0.5 below
        // brings under 1.
        double x = h1.sine(hz) + 0.5 * h2.sine(2 * hz) + 0.3 * h3.sine(3 * hz) + 0.12 * h4.sine(4 * hz);
        // The level swings between 0.9 and 1.0, six times a second.
        double tremolo = 1.0 - 0.1 * (0.5 + 0.5 * std::sin(kTwoPi * 6.0 * t));
        out[i] = static_cast<float>(0.5 * x * tremolo * adsr(t, held, 0.02, 0.05, 0.9, 0.12) * vel);
    }
    return out;
}

Samples brass(double hz, double held, double vel) {
    Samples out = noteBuffer(held + 0.12);
    Osc saw, square;
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double env = adsr(t, held, 0.04, 0.15, 0.7, 0.1);
        double vib = 0.12 * std::sin(kTwoPi * 5.0 * t) * smooth((t - 0.2) / 0.3);
        double f = hz * semitones(vib);
        // The envelope drives the cutoff as well as the level, so louder also means brighter: 2700
        // Hz at the top of the attack, 1980 Hz at the sustain level of 0.7.
        filter.set(300 + 2400 * env, 0.9);
        double x = saw.saw(f) + 0.3 * square.square(f);
        out[i] = static_cast<float>(filter.low(x) * env * vel);
    }
    return out;
}

Samples clav(double hz, double held, double vel) {
    Samples out = noteBuffer(held + 0.05);
    Osc pulse;
    Svf filter, high(300, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        filter.set(400 + 3000 * expDecay(t, 0.15), 1.5);
        // The low-pass takes the edge off the narrow pulse, and the high-pass at 300 Hz then thins
        // its body, leaving room for the bass.
        double x = high.high(filter.low(pulse.square(hz, 0.25)));
        out[i] = static_cast<float>(x * attackDecay(t, 0.002, 0.4) * gate(t, held + 0.05, 0, 0.04) * vel);
    }
    return out;
}

Samples kick(double vel, Rng& rng) {
    Samples out = noteBuffer(0.4);
    Osc body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The pitch drops towards 45 Hz within the first moments, which the ear takes as a thump
        // and not as a note. The very short noise below adds the beater's click.
        double x = body.sine(45 + 100 * expDecay(t, 0.05)) * attackDecay(t, 0.002, 0.35);
        x += 0.3 * rng.bipolar() * expDecay(t, 0.004);
        out[i] = static_cast<float>(x * vel);
    }
    return out;
}

Samples snare(double vel, Rng& rng) {
    Samples out = noteBuffer(0.25);
    Osc tone;
    Svf band(3000, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The short sine is the drum's skin; the noise around 3000 Hz lasts longer and stands for
        // the wires.
        double x = 0.5 * tone.sine(185) * expDecay(t, 0.08) + band.band(rng.bipolar()) * expDecay(t, 0.17);
        out[i] = static_cast<float>(x * std::min(1.0, t / 0.001) * vel);
    }
    return out;
}

// One burst of filtered noise, shared by the brush, hats, shaker and crash. It draws one random
// number per sample, so changing `seconds` shifts the noise of everything rendered after it in the
// song.
Samples filteredHit(double seconds, double attack, double decay, double hz, double q, int mode, double vel,
                    Rng& rng) {
    Samples out = noteBuffer(seconds);
    Svf filter(hz, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        Svf::Out f = filter.process(rng.bipolar());
        // Mode 0 is low-pass, 1 band-pass, and any other value high-pass.
        double x = mode == 0 ? f.low : (mode == 1 ? f.band : f.high);
        out[i] = static_cast<float>(x * attackDecay(t, attack, decay) * vel);
    }
    return out;
}

Samples tom(double hz, double vel) {
    Samples out = noteBuffer(0.45);
    Osc body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Starts above the note, by up to half its frequency, and settles on it.
        double f = hz * (1 + 0.5 * expDecay(t, 0.06));
        out[i] = static_cast<float>(body.sine(f) * attackDecay(t, 0.002, 0.35) * vel);
    }
    return out;
}

// A feedback echo over the whole buffer; on a loop it wraps so the repeats of the last beats
// fall onto the first.
void echoInto(Samples& dry, const Samples& send, double delaySeconds, double feedback, bool looped) {
    std::size_t n = send.size();
    // At least one sample, because a delay of zero would make the echo read the very sample it is
    // computing.
    std::size_t d = static_cast<std::size_t>(std::max(1, sampleCount(delaySeconds)));
    // A delay as long as the buffer or longer adds no echo. The index below also depends on d
    // being less than n.
    if (n == 0 || d >= n) {
        return;
    }
    Samples wet(n, 0.0f);
    // In a loop, the start needs echoes from the end, which the first pass has not computed yet;
    // each further pass feeds them round again. In a one-shot, every sample read was computed
    // earlier in the same pass, so one is enough.
    int passes = looped ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The filter sits inside the feedback path, so each repeat is duller than the one before.
        OnePole dark(2800);
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n first keeps the unsigned difference from going below zero. With n = 10 and
            // d = 3, i = 5 reads 2, and i = 1 wraps round to 8.
            std::size_t j = (i + n - d) % n;
            bool wraps = i < d;
            // At the start of a one-shot there is nothing to repeat yet; reading the wrapped
            // sample would put the song's end into its opening.
            double fed = (wraps && !looped) ? 0.0 : send[j] + feedback * wet[j];
            wet[i] = static_cast<float>(dark.low(fed));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        dry[i] += wet[i];
    }
}

} // namespace

// Bell, music box and marimba ignore `seconds`. The drums ignore it too, and of those the tom
// alone uses the pitch.
Samples renderInstrument(Instrument instrument, double hz, double seconds, double velocity, Rng& rng) {
    switch (instrument) {
    case Instrument::Lead:
        return lead(hz, seconds, velocity);
    case Instrument::Theremin:
        return theremin(hz, seconds, velocity);
    case Instrument::Bell:
        return bell(hz, velocity);
    case Instrument::MusicBox:
        return musicBox(hz, velocity);
    case Instrument::Marimba:
        return marimba(hz, velocity);
    case Instrument::Bass:
        return bass(hz, seconds, velocity);
    case Instrument::SlapBass:
        return slapBass(hz, seconds, velocity);
    case Instrument::Pad:
        return pad(hz, seconds, velocity, rng);
    case Instrument::Organ:
        return organ(hz, seconds, velocity);
    case Instrument::Brass:
        return brass(hz, seconds, velocity);
    case Instrument::Clav:
        return clav(hz, seconds, velocity);
    case Instrument::Kick:
        return kick(velocity, rng);
    case Instrument::Snare:
        return snare(velocity, rng);
    case Instrument::Brush:
        return filteredHit(0.2, 0.01, 0.12, 4500, 0.6, 0, velocity * 0.7, rng);
    case Instrument::Hat:
        return filteredHit(0.08, 0.001, 0.04, 7500, 0.7, 2, velocity, rng);
    case Instrument::OpenHat:
        return filteredHit(0.35, 0.001, 0.25, 7000, 0.7, 2, velocity, rng);
    case Instrument::Shaker:
        return filteredHit(0.12, 0.015, 0.06, 6000, 1.5, 1, velocity, rng);
    case Instrument::Tom:
        // An hz of zero is how renderSong passes a hit without a pitch, so the tom needs a pitch
        // of its own for that case.
        return tom(hz > 0 ? hz : 110, velocity);
    case Instrument::Crash:
        return filteredHit(2.0, 0.001, 1.6, 4000, 0.5, 2, velocity * 0.5, rng);
    }
    // Reached only by a value outside the enum, which gives an empty clip.
    return {};
}

// Renders each note on its own and mixes it into `dry`, and for parts with an echo also into
// `send`. The echo is then computed once for the whole song and added to `dry`.
Samples renderSong(const Song& song, Rng& rng) {
    double beatSeconds = 60.0 / song.bpm;
    // At 100 beats a minute a beat is 0.6 s, so 32 beats make 19.2 s.
    double length = song.beats * beatSeconds;
    // A loop must be exactly its beats long, or it would drift at the seam. A one-shot gets three
    // more seconds for releases and echoes to die away.
    Samples dry(sampleCount(length) + (song.looped ? 0 : sampleCount(3.0)), 0.0f);
    Samples send(dry.size(), 0.0f);
    for (const Part& part : song.parts) {
        for (const Note& note : part.notes) {
            double hz = note.midi > 0 ? midiToHz(note.midi) : 0;
            Samples clip =
                renderInstrument(part.instrument, hz, note.beats * beatSeconds, note.velocity, rng);
            double at = note.beat * beatSeconds;
            if (song.looped) {
                addLooped(dry, clip, at, part.gain);
                if (part.echo > 0) {
                    // The echo level is relative to the part's gain: 0.32 with an echo of 0.35
                    // sends 0.112.
                    addLooped(send, clip, at, part.gain * part.echo);
                }
            } else {
                mixAt(dry, clip, at, part.gain);
                if (part.echo > 0) {
                    // Follows the current size of `dry` after each mix, so that the two buffers
                    // stay in step whatever the mix did to its length.
                    send.resize(dry.size(), 0.0f);
                    mixAt(send, clip, at, part.gain * part.echo);
                }
            }
        }
    }
    // echoInto walks the length of `send` and writes to `dry` at the same indexes, so the two must
    // be equally long here.
    send.resize(dry.size(), 0.0f);
    echoInto(dry, send, song.echoBeats * beatSeconds, song.echoFeedback, song.looped);
    return dry;
}

// Turns a name into a MIDI number: "c4" is 12 * 5 + 0 = 60, "a4" is 69, "bb1" is 12 * 2 + 10 = 34.
// Octaves change at c, not at a. A name that does not start with a to g gives 0, which renderSong
// plays without a pitch.
double noteNumber(std::string_view name) {
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (name.empty() || name[0] < 'a' || name[0] > 'g') {
        return 0;
    }
    int pitch = kPitchClass[name[0] - 'a'];
    std::size_t i = 1;
    // The first character has already been taken as the letter, so a "b" here can only be a flat:
    // "b4" is the note, "bb4" the one a semitone lower.
    if (i < name.size() && name[i] == '#') {
        ++pitch;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --pitch;
        ++i;
    }
    // The octave when the name has no digits. Other text after the letter and its sharp or flat
    // must start with a number, or stoi throws.
    int octave = 4;
    if (i < name.size()) {
        octave = std::stoi(std::string(name.substr(i)));
    }
    return 12.0 * (octave + 1) + pitch;
}

// Reads pairs of a note name and a length in beats, with any amount of space between them.
// Starting at beat 4, "a4 2 d5 1" puts a4 at beat 4 and d5 at beat 6.
std::vector<Note> notesFrom(double startBeat, std::string_view text, double velocity) {
    std::vector<Note> notes;
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    double beat = startBeat;
    // A last name without a length is dropped.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        double length = std::stod(words[i + 1]);
        if (words[i] != "-") {
            notes.push_back({beat, length, noteNumber(words[i]), velocity});
        }
        // Rests move the time on too, so the lengths in a line must add up to the song's beats for
        // the parts to stay aligned.
        beat += length;
    }
    return notes;
}

// One character is one step: x is a full hit, o one at 0.45 of the velocity, and anything else a
// silent step. "x...x..." in half beats hits on beats 0 and 2 and fills one bar of four beats, so
// eight repeats cover 32 beats.
std::vector<Note> hitsFrom(double startBeat, std::string_view pattern, double stepBeats, int repeats,
                           double velocity, double midi) {
    std::vector<Note> notes;
    double beat = startBeat;
    for (int r = 0; r < repeats; ++r) {
        for (char c : pattern) {
            if (c == 'x' || c == 'o') {
                notes.push_back({beat, stepBeats, midi, c == 'x' ? velocity : velocity * 0.45});
            }
            beat += stepBeats;
        }
    }
    return notes;
}

// All tones start on the same beat and last equally long.
std::vector<Note> chordAt(double beat, double beats, std::initializer_list<double> midis, double velocity) {
    std::vector<Note> notes;
    for (double m : midis) {
        notes.push_back({beat, beats, m, velocity});
    }
    return notes;
}

void append(std::vector<Note>& into, const std::vector<Note>& more) {
    // `more` must be a different vector: insert may not be given iterators into the vector it
    // grows.
    into.insert(into.end(), more.begin(), more.end());
}

namespace {

// One chord per bar (written as "d3 f3 a3 1" groups separated by '|'), held `beats` long.
std::vector<Note> progression(std::string_view bars, double beatsPerBar, double velocity,
                              double heldBeats = 0) {
    std::vector<Note> notes;
    double beat = 0;
    std::size_t start = 0;
    // The comparison lets a string that ends in '|' produce one more bar, which is empty. An empty
    // bar adds no notes but still takes its beats.
    while (start <= bars.size()) {
        std::size_t end = bars.find('|', start);
        std::string_view bar =
            bars.substr(start, end == std::string_view::npos ? bars.size() - start : end - start);
        std::string withLengths;
        std::string word;
        // The added space makes the loop finish the last word, which would otherwise be lost.
        for (char c : std::string(bar) + " ") {
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!word.empty()) {
                    // notesFrom expects a length after each name, so each gets a dummy one. Only
                    // the pitches are used afterwards; start and length come from the bar.
                    withLengths += word + " 0 ";
                    word.clear();
                }
            } else {
                word += c;
            }
        }
        for (const Note& tone : notesFrom(0, withLengths)) {
            // Without heldBeats a chord lasts the whole bar. The organ parts pass slightly less,
            // such as 3.8 of 4 beats, so that repeated chords are struck anew.
            notes.push_back({beat, heldBeats > 0 ? heldBeats : beatsPerBar, tone.midi, velocity});
        }
        beat += beatsPerBar;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return notes;
}

// A bass walking root, fifth, octave, fifth on the beats of each bar.
std::vector<Note> walkingBass(const std::vector<double>& roots, double velocity) {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < roots.size(); ++bar) {
        double r = roots[bar];
        double steps[] = {0, 7, 12, 7};
        for (int b = 0; b < 4; ++b) {
            // A root of 33 in the second bar gives 33, 40, 45, 40 on beats 4 to 7. Bars are fixed
            // at four beats, and the length of 0.8 leaves a small gap between notes.
            notes.push_back({bar * 4.0 + b, 0.8, r + steps[b], b == 0 ? velocity : velocity * 0.8});
        }
    }
    return notes;
}

// Eighth-note arpeggios over chord tones.
std::vector<Note> arpeggio(const std::vector<std::vector<double>>& chords, double beatsPerChord,
                           double velocity) {
    std::vector<Note> notes;
    static constexpr int kOrder[] = {0, 1, 2, 3, 2, 1, 0, 1};
    double beat = 0;
    for (const auto& chord : chords) {
        std::vector<double> tones = chord;
        // The first tone comes again an octave up, as the top of the figure. The chord must not be
        // empty.
        tones.push_back(chord[0] + 12);
        int steps = static_cast<int>(beatsPerChord * 2);
        for (int s = 0; s < steps; ++s) {
            // A triad has four tones here, so {62, 65, 69} plays 62, 65, 69, 74, 69, 65, 62, 65.
            // The remainder by the tone count keeps the index in range for smaller chords.
            double m = tones[kOrder[s % 8] % tones.size()];
            notes.push_back({beat + s * 0.5, 0.5, m, s % 2 == 0 ? velocity : velocity * 0.7});
        }
        beat += beatsPerChord;
    }
    return notes;
}

} // namespace

Samples titleThemeHalloween(Rng& rng) {
    Song song{100, 32, true, {}};
    song.echoBeats = 0.75;
    // Eight bars of four beats. The last one stays on notes of the A major chord, the dominant of
    // D minor, and so leads back into the first.
    const char* melody = "d5 1 a5 1 f5 .5 e5 .5 d5 1  c#5 1 e5 1 a4 2  d5 1 f5 1 bb5 1 a5 .5 g5 .5 "
                         "a5 1.5 g5 .5 f5 1 e5 1  d5 1 a5 1 f5 .5 e5 .5 d5 1  c5 1 f5 1 a5 1 c6 1 "
                         "bb5 1 a5 .5 g5 .5 f5 .5 e5 .5 d5 1  c#5 2 e5 1 a4 1";
    song.parts.push_back({Instrument::Lead, 0.32, notesFrom(0, melody), 0.35});
    // The music box doubles the lead note for note, more softly and with more echo, so that its
    // repeats trail behind the tune.
    song.parts.push_back({Instrument::MusicBox, 0.18, notesFrom(0, melody), 0.5});
    const char* chords =
        "d4 f4 a4 | c#4 e4 a4 | d4 f4 bb4 | c#4 e4 a4 | d4 f4 a4 | c4 f4 a4 | d4 g4 bb4 | c#4 e4 a4";
    song.parts.push_back({Instrument::Organ, 0.09, progression(chords, 4, 1, 3.8)});
    // One root for each bar of the progression above; a change to a chord needs a change here and
    // in the arpeggio below.
    song.parts.push_back({Instrument::Bass, 0.42, walkingBass({38, 33, 34, 33, 38, 41, 43, 45}, 1)});
    std::vector<std::vector<double>> arp = {{62, 65, 69}, {61, 64, 69}, {62, 65, 70}, {61, 64, 69},
                                            {62, 65, 69}, {60, 65, 69}, {62, 67, 70}, {61, 64, 69}};
    // The arpeggio is written with the organ's own chord tones; an octave up, the bell sits clear
    // of the organ.
    for (auto& chord : arp) {
        for (double& m : chord) {
            m += 12;
        }
    }
    song.parts.push_back({Instrument::Bell, 0.05, arpeggio(arp, 4, 1), 0.4});
    song.parts.push_back({Instrument::Kick, 0.55, hitsFrom(0, "x...x...", 0.5, 8)});
    song.parts.push_back({Instrument::Brush, 0.35, hitsFrom(0, "..x...x.", 0.5, 8)});
    song.parts.push_back({Instrument::Shaker, 0.12, hitsFrom(0, "oxoxoxox", 0.5, 8)});
    return renderSong(song, rng);
}

Samples atmosphereHalloween(Rng& rng) {
    Song song{84, 32, true, {}};
    song.echoBeats = 1.5;
    song.echoFeedback = 0.45;
    const char* chords =
        "a3 c4 e4 | f3 a3 c4 | d3 f3 a3 | e3 g#3 b3 | a3 c4 e4 | c4 e4 g4 | d3 f3 a3 | e3 g#3 b3";
    song.parts.push_back({Instrument::Pad, 0.2, progression(chords, 4, 1)});
    // Each bar holds its root for three beats and strikes it again on the fourth, twice with a
    // leap to the lower e.
    song.parts.push_back({Instrument::Bass, 0.35,
                          notesFrom(0,
                                    "a1 3 a1 1 f1 3 f1 1 d2 3 d2 1 e2 3 e1 1 a1 3 a1 1 c2 3 c2 1 "
                                    "d2 3 d2 1 e2 3 e1 1",
                                    0.8)});
    const char* melody = "e5 2 - 1 c5 1  a4 3 - 1  f5 2 e5 1 d5 1  b4 3 g#4 1  e5 2 - 1 a5 1  g5 3 - 1 "
                         "f5 1.5 e5 .5 d5 2  e5 2 b4 2";
    song.parts.push_back({Instrument::Bell, 0.16, notesFrom(0, melody), 0.6});
    // Enters at beat 16 and shadows the second half of the bell's tune, but holds its last e5 for
    // four beats where the bell falls to b4.
    song.parts.push_back(
        {Instrument::Theremin, 0.08, notesFrom(16, "e5 2 - 1 a5 1 g5 3 - 1 f5 1.5 e5 .5 d5 2 e5 4"), 0.5});
    // A slow heartbeat under the level.
    song.parts.push_back({Instrument::Kick, 0.4, hitsFrom(0, "xo......", 0.5, 8, 0.8)});
    song.parts.push_back({Instrument::Shaker, 0.07, hitsFrom(0, "..o...o.", 0.5, 8)});
    return renderSong(song, rng);
}

Samples levelCompleteCue(Rng& rng) {
    // Six beats at 120 are 3 s, and the one-shot's tail makes the buffer 6 s.
    Song song{120, 6, false, {}};
    song.parts.push_back({Instrument::Brass, 0.3, notesFrom(0, "d5 .5 f5 .5 a5 .5 d6 2.5"), 0.3});
    song.parts.push_back({Instrument::Bell, 0.18, notesFrom(0, "d6 .5 f6 .5 a6 .5 d7 2.5"), 0.4});
    // The run up to here uses f, the minor third of D; this chord has 54, an f sharp, so the cue
    // turns to major on its last note.
    song.parts.push_back({Instrument::Pad, 0.25, chordAt(1.5, 2.5, {50, 54, 57, 62})});
    song.parts.push_back({Instrument::Bass, 0.35, notesFrom(0, "d2 .5 a2 .5 d3 .5 d2 2.5")});
    // Six quarter-beat steps fill the 1.5 beats before the crash, the kick and the long last note.
    song.parts.push_back({Instrument::Snare, 0.3, hitsFrom(0, "xoxoxx", 0.25, 1)});
    song.parts.push_back({Instrument::Crash, 0.25, hitsFrom(1.5, "x", 1)});
    song.parts.push_back({Instrument::Kick, 0.5, hitsFrom(1.5, "x", 1)});
    return renderSong(song, rng);
}

Samples gameCompleteCue(Rng& rng) {
    Song song{112, 16, false, {}};
    const char* melody =
        "a4 .5 d5 .5 f#5 .5 a5 .5 d6 2  b5 1 a5 1 g5 1 f#5 1  e5 .5 f#5 .5 g5 1 a5 1 b5 1  d6 4";
    song.parts.push_back({Instrument::Brass, 0.3, notesFrom(0, melody), 0.3});
    song.parts.push_back({Instrument::Bell, 0.12, notesFrom(0, melody), 0.4});
    song.parts.push_back(
        {Instrument::Pad, 0.2, progression("d4 f#4 a4 | g3 b3 d4 | a3 c#4 e4 | d4 f#4 a4", 4, 1)});
    song.parts.push_back({Instrument::Bass, 0.35, walkingBass({38, 43, 45, 38}, 1)});
    song.parts.push_back({Instrument::Tom, 0.35, hitsFrom(0, "x..x..x.", 0.5, 3, 1, 45)});
    // Twelve steps of a sixth of a beat take two beats, so the roll runs from beat 10 right up to
    // the crash on 12.
    song.parts.push_back({Instrument::Snare, 0.25, hitsFrom(10, "xoxoxoxoxxxx", 0.1666, 1)});
    song.parts.push_back({Instrument::Kick, 0.5, hitsFrom(12, "x", 1)});
    song.parts.push_back({Instrument::Crash, 0.3, hitsFrom(12, "x", 1)});
    return renderSong(song, rng);
}

Samples birdsIntroCue(Rng& rng) {
    Song song{80, 18, false, {}};
    song.echoBeats = 1.5;
    song.echoFeedback = 0.45;
    song.parts.push_back(
        {Instrument::Pad, 0.22, progression("d3 a3 d4 | bb2 f3 d4 | g2 d3 bb3 | a2 e3 c#4", 4, 1)});
    // The last note lasts six beats and so carries the bass to beat 18, two beats past the end of
    // the pad's four bars.
    song.parts.push_back({Instrument::Bass, 0.3, notesFrom(0, "d2 4 bb1 4 g1 4 a1 6", 0.7)});
    song.parts.push_back({Instrument::Kick, 0.45, hitsFrom(0, "xo......", 0.5, 4, 0.7)});
    // Laid over the first kick part from beat 8: it doubles the beats already there and adds a
    // second pair in the middle of each bar, so the pulse quickens.
    song.parts.push_back({Instrument::Kick, 0.6, hitsFrom(8, "xo..xo..", 0.5, 2, 0.9)});
    // The last e5 begins at beat 18, where the counted length ends, and sounds in the three-second
    // tail, from 13.5 to 15 s.
    song.parts.push_back({Instrument::Theremin, 0.14,
                          notesFrom(4, "a4 2 d5 1 f5 1 e5 2 c#5 2 a4 1 bb4 1 a4 2 - 2 e5 2"), 0.5});
    song.parts.push_back({Instrument::Bell, 0.12, notesFrom(12, "d6 1 c#6 1 bb5 1 a5 3"), 0.6});
    // Sixteen steps of an eighth of a beat lead from beat 14 to the crash on 16, with the full
    // hits taking over before the middle.
    song.parts.push_back({Instrument::Snare, 0.2, hitsFrom(14, "oooooooxxxxxxxxx", 0.125, 1)});
    song.parts.push_back({Instrument::Crash, 0.2, hitsFrom(16, "x", 1)});
    return renderSong(song, rng);
}

Samples birdsBossCue(Rng& rng) {
    Song song{96, 8, false, {}};
    song.parts.push_back({Instrument::Brass, 0.3,
                          notesFrom(0, "d3 .5 d3 .5 - .5 d3 .5 f3 1 e3 1 d3 .5 d3 .5 - .5 "
                                       "g#3 .5 a3 2"),
                          0.2});
    song.parts.push_back({Instrument::Pad, 0.2, chordAt(0, 6, {38, 45, 50}), 0});
    // 44 and 56 are g sharps, a tritone from the d between them, and they rub against the a3 the
    // brass holds from the same beat.
    song.parts.push_back({Instrument::Pad, 0.2, chordAt(6, 2, {44, 50, 56})});
    song.parts.push_back({Instrument::Tom, 0.45, hitsFrom(0, "x.xx..x.x.xx.xxx", 0.5, 1, 1, 70)});
    song.parts.push_back({Instrument::Kick, 0.5, hitsFrom(0, "x...x...", 0.5, 2)});
    song.parts.push_back({Instrument::Crash, 0.2, hitsFrom(6, "x", 1)});
    return renderSong(song, rng);
}

Samples birdsOutroCue(Rng& rng) {
    Song song{90, 16, false, {}};
    song.echoBeats = 1;
    // Four bars that end on a long d5 at beat 12, where the pad comes home to D major and the
    // crash falls.
    const char* melody = "f#5 1 a5 1 d6 2  c#6 1 b5 1 a5 2  g5 1 b5 1 a5 1 f#5 1  d5 4";
    song.parts.push_back({Instrument::Lead, 0.28, notesFrom(0, melody), 0.4});
    song.parts.push_back({Instrument::Bell, 0.12, notesFrom(0, melody), 0.4});
    song.parts.push_back(
        {Instrument::Pad, 0.2, progression("d4 f#4 a4 | a3 c#4 e4 | g3 b3 d4 | d4 f#4 a4", 4, 1)});
    song.parts.push_back({Instrument::Bass, 0.35, notesFrom(0, "d2 4 a1 4 g1 4 d2 4", 0.8)});
    song.parts.push_back({Instrument::Kick, 0.45, hitsFrom(0, "x...x...", 0.5, 6)});
    song.parts.push_back({Instrument::Brush, 0.3, hitsFrom(0, "..x...x.", 0.5, 6)});
    song.parts.push_back({Instrument::Crash, 0.2, hitsFrom(12, "x", 1)});
    return renderSong(song, rng);
}

Samples radioTitleTheme(Rng& rng) {
    Song song{116, 32, true, {}};
    const char* melody = "a5 1 c6 1 a5 .5 g5 .5 f5 1  g5 1 e5 1 c5 2  f5 1 a5 1 d6 1 c6 .5 a5 .5 "
                         "bb5 1.5 a5 .5 g5 2  a5 1 c6 1 a5 .5 g5 .5 f5 1  g5 1 e5 1 c5 1 e5 1 "
                         "d5 1 f5 1 e5 .5 g5 .5 c6 1  f5 3 - 1";
    song.parts.push_back({Instrument::Lead, 0.28, notesFrom(0, melody), 0.25});
    song.parts.push_back({Instrument::Marimba, 0.25, notesFrom(0, melody)});
    song.parts.push_back({Instrument::Organ, 0.08,
                          progression("f4 a4 c5 | e4 g4 c5 | d4 f4 a4 | d4 f4 bb4 | f4 a4 c5 | e4 g4 c5 | "
                                      "d4 f4 bb4 | f4 a4 c5",
                                      4, 1, 3.8)});
    std::vector<Note> oomPah;
    double roots[] = {41, 36, 38, 34, 41, 36, 34, 41};
    for (int bar = 0; bar < 8; ++bar) {
        for (int b = 0; b < 4; ++b) {
            // The root falls on the first and third beats, the fifth above it, more softly, on the
            // second and fourth: 41, 48, 41, 48 in the first bar.
            double m = roots[bar] + (b % 2 == 0 ? 0 : 7);
            oomPah.push_back({bar * 4.0 + b, 0.5, m, b % 2 == 0 ? 1.0 : 0.75});
        }
    }
    song.parts.push_back({Instrument::Bass, 0.42, oomPah});
    song.parts.push_back({Instrument::Kick, 0.5, hitsFrom(0, "x...x...", 0.5, 8)});
    song.parts.push_back({Instrument::Snare, 0.22, hitsFrom(0, "..x...x.", 0.5, 8)});
    song.parts.push_back({Instrument::Hat, 0.12, hitsFrom(0, "xoxoxoxo", 0.5, 8)});
    return renderSong(song, rng);
}

// Numbers 1 and 2 pick their own songs; any other number gets the third, which is shorter at 24
// beats.
Samples ambientTheme(int number, Rng& rng) {
    if (number == 1) {
        Song song{76, 32, true, {}};
        song.echoBeats = 1.5;
        song.echoFeedback = 0.5;
        song.parts.push_back(
            {Instrument::Pad, 0.22,
             progression("e3 g3 b3 | c3 e3 g3 | g3 b3 d4 | d3 f#3 a3 | e3 g3 b3 | c3 e3 g3 | "
                         "a3 c4 e4 | b2 d#3 f#3 a3",
                         4, 1)});
        // Ends on d#5, the raised seventh, a semitone below the e that the loop's first chord is
        // built on.
        song.parts.push_back({Instrument::Bell, 0.14,
                              notesFrom(0, "b5 3 - 1 g5 3 - 1 d6 2 b5 2 a5 4 b5 2 e6 2 g5 4 "
                                           "e5 2 c6 2 b5 3 d#5 1"),
                              0.7});
        song.parts.push_back(
            {Instrument::Bass, 0.3, notesFrom(0, "e2 4 c2 4 g1 4 d2 4 e2 4 c2 4 a1 4 b1 4", 0.7)});
        return renderSong(song, rng);
    }
    if (number == 2) {
        Song song{88, 32, true, {}};
        song.echoBeats = 0.75;
        // The pad's chords an octave higher, bar for bar, so the two lists must be changed
        // together.
        std::vector<std::vector<double>> chords = {{69, 72, 76}, {64, 67, 71}, {65, 69, 72}, {67, 71, 74},
                                                   {69, 72, 76}, {64, 67, 71}, {62, 65, 69}, {64, 68, 71}};
        song.parts.push_back({Instrument::MusicBox, 0.2, arpeggio(chords, 4, 1), 0.5});
        song.parts.push_back({Instrument::Pad, 0.12,
                              progression("a3 c4 e4 | e3 g3 b3 | f3 a3 c4 | g3 b3 d4 | a3 c4 e4 | e3 g3 b3 | "
                                          "d3 f3 a3 | e3 g#3 b3",
                                          4, 1)});
        song.parts.push_back({Instrument::Theremin, 0.1,
                              notesFrom(0, "e5 4 d5 2 b4 2 c5 4 d5 4 e5 3 a5 1 g5 4 f5 2 e5 2 g#4 4"), 0.4});
        song.parts.push_back(
            {Instrument::Bass, 0.3, notesFrom(0, "a1 4 e2 4 f1 4 g1 4 a1 4 e2 4 d2 4 e1 4", 0.7)});
        return renderSong(song, rng);
    }
    Song song{66, 24, true, {}};
    song.echoBeats = 1;
    song.echoFeedback = 0.4;
    // Six bars, with the fifth back on C minor and the sixth on G with its seventh, which pulls
    // round to the start.
    song.parts.push_back(
        {Instrument::Organ, 0.12,
         progression("c4 eb4 g4 | ab3 c4 eb4 | f3 ab3 c4 | g3 b3 d4 | c4 eb4 g4 | g3 b3 d4 f4", 4, 1, 3.9)});
    song.parts.push_back(
        {Instrument::Bell, 0.12, notesFrom(0, "g5 2 eb5 2 c5 3 - 1 ab5 2 f5 2 d5 4 g5 3 c6 1 b5 4"), 0.6});
    song.parts.push_back({Instrument::Bass, 0.32, notesFrom(0, "c2 4 ab1 4 f1 4 g1 4 c2 4 g1 4", 0.8)});
    song.parts.push_back({Instrument::Brush, 0.2, hitsFrom(0, "x.o.x.o.", 0.5, 6, 0.7)});
    return renderSong(song, rng);
}

Samples funkyTheme(Rng& rng) {
    Song song{108, 32, true, {}};
    song.echoBeats = 0.75;
    song.echoFeedback = 0.25;
    // Two bars of E minor seventh, two of A seventh, twice; the last two bars turn round via C and B.
    double roots[] = {40, 40, 45, 45, 40, 40, 36, 35};
    const char* bassSteps = "x..x..x.x.x..x..";
    // One entry for each step of bassSteps, in semitones above the bar's root. Entries under a '.'
    // are never read. A root of 40 plays 40, 40, 50, 47, 52, 50 on steps 0, 3, 6, 8, 10 and 13.
    int offsets[] = {0, 0, 12, 0, 0, 0, 10, 0, 7, 0, 12, 0, 0, 10, 0, 0};
    std::vector<Note> bassLine;
    for (int bar = 0; bar < 8; ++bar) {
        for (int s = 0; s < 16; ++s) {
            if (bassSteps[s] == 'x') {
                bassLine.push_back({bar * 4.0 + s * 0.25, 0.22, roots[bar] + offsets[s], s == 0 ? 1.0 : 0.8});
            }
        }
    }
    song.parts.push_back({Instrument::SlapBass, 0.4, bassLine});
    std::vector<Note> stabs;
    const char* stabSteps = "..x...x...x..x..";
    // Over E and A the voicings leave out the root, which the bass plays: 62, 67, 71 are the
    // seventh, third and fifth of E minor seventh. One entry per bar, in the order of `roots`.
    std::vector<std::vector<double>> voicings = {{62, 67, 71}, {62, 67, 71}, {61, 64, 67}, {61, 64, 67},
                                                 {62, 67, 71}, {62, 67, 71}, {60, 64, 70}, {59, 63, 69}};
    for (int bar = 0; bar < 8; ++bar) {
        for (int s = 0; s < 16; ++s) {
            if (stabSteps[s] == 'x') {
                for (double m : voicings[bar]) {
                    stabs.push_back({bar * 4.0 + s * 0.25, 0.15, m, 1});
                }
            }
        }
    }
    song.parts.push_back({Instrument::Clav, 0.1, stabs});
    // Enters for the second half only. Its closing d#5 starts at beat 29, inside the bar on B, and
    // leads back to the e of the first bar.
    song.parts.push_back({Instrument::Brass, 0.2,
                          notesFrom(16, "e5 .5 g5 .5 a5 .5 - .5 b5 .5 a5 .25 g5 .25 e5 1 - 4 "
                                        "d5 .5 e5 .5 g5 .5 - .5 a5 .5 g5 .25 e5 .25 d5 1 - 1 d#5 2"),
                          0.3});
    // The patterns here have sixteen quarter-beat steps, one bar each; a pattern of another length
    // would slide against the bass line over the eight repeats.
    song.parts.push_back({Instrument::Kick, 0.55, hitsFrom(0, "x.....x.x....x..", 0.25, 8)});
    song.parts.push_back({Instrument::Snare, 0.3, hitsFrom(0, "....x..o....x...", 0.25, 8)});
    song.parts.push_back({Instrument::Hat, 0.14, hitsFrom(0, "xoxoxoxoxoxoxoxo", 0.25, 8)});
    song.parts.push_back({Instrument::OpenHat, 0.08, hitsFrom(0, "..............x.", 0.25, 8)});
    return renderSong(song, rng);
}

} // namespace nf::soundgen
