// Sound-effect recipes. Impacts are damped partials over a noise click; breakage scatters many
// small impacts and crackle over a noise body; voices are a buzzing source through formants
// with a pitch contour; explosions pair a falling low thump with a darkening noise burst.
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "music.h"

namespace nf::soundgen {

namespace {

// A silent buffer of the given length in seconds. Recipes write into it sample by sample or mix
// layers on top of it.
Samples buffer(double seconds) {
    return Samples(sampleCount(seconds), 0.0f);
}

// Turns an offset in semitones into a frequency ratio: 12 gives 2, -12 gives 0.5, and 0 gives 1,
// so modulation at rest leaves the pitch alone.
double semitones(double s) {
    return std::pow(2.0, s / 12.0);
}

// One partial of a struck body. The ratio multiplies the strike's base frequency and the decay is
// in seconds. Gains are relative and strike() does not level their sum, so adding a mode also
// makes the hit louder.
struct Mode {
    double ratio;
    double gain;
    double decay;
};

// A struck body: damped partials, a little detuned per take.
Samples strike(double hz, const std::vector<Mode>& modes, double seconds, Rng& rng, double spread = 0.03) {
    Samples out = buffer(seconds);
    for (const Mode& m : modes) {
        // Each partial is detuned on its own, which keeps two takes from sounding identical. A
        // draw of 0.5 at the default spread turns 180 Hz at ratio 2.4 into 432 * 1.015 = 438.48
        // Hz.
        double f = hz * m.ratio * (1 + spread * rng.bipolar());
        // Partials close to half the sample rate are dropped rather than left to alias. At a rate
        // of 44100 the limit is 19845 Hz, so the 6.63 partial of a 4500 Hz tinkle, near 29835 Hz,
        // is skipped. The skip comes before the decay and phase draws, so it also shifts what
        // later code gets from the generator.
        if (f > kSampleRate * 0.45) {
            continue;
        }
        double decay = m.decay * rng.range(0.85, 1.15);
        double phase = rng.uniform() * kTwoPi;
        double w = kTwoPi * f / kSampleRate;
        // A partial is computed for 1.4 times its own decay and no further than the buffer, so
        // short high partials cost little and a long decay cannot write past the end.
        std::size_t n = std::min(out.size(), static_cast<std::size_t>(sampleCount(decay * 1.4)));
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            // The phase is random, so the sine may start far from zero. The 0.8 ms ramp begins at
            // 0 and hides that step, while staying short enough to sound like a hit.
            out[i] += static_cast<float>(m.gain * expDecay(t, decay) * std::sin(w * i + phase) *
                                         std::min(1.0, t / 0.0008));
        }
    }
    return out;
}

// Chooses which output of the state-variable filter shapedNoise() keeps.
enum class Pass { Low, Band, High };

// Noise under an envelope (of t in seconds) through a filter whose cutoff moves over the clip
// (a function of u, 0 to 1). Brown noise gives rumble.
Samples shapedNoise(double seconds, const std::function<double(double)>& env,
                    const std::function<double(double)>& cutoff, double q, Pass pass, Rng& rng,
                    bool brown = false) {
    Samples out = buffer(seconds);
    // The filter gets its cutoff and q from the first turn of the loop, since index 0 passes the
    // modulo test below before any sample is processed.
    Svf filter;
    double walk = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Moving the cutoff once in 8 samples saves most of the coefficient work and is still fine
        // enough for a smooth sweep.
        if (i % 8 == 0) {
            filter.set(cutoff(t / seconds), q);
        }
        double x = rng.bipolar();
        if (brown) {
            // A leaky sum of the white noise. The 0.995 leak stops it from drifting off: with
            // inputs within 1 it stays within 0.1 / 0.005 = 20. The odd scale does not matter,
            // because the peak is levelled at the end.
            walk = 0.995 * walk + 0.1 * x;
            x = walk;
        }
        Svf::Out f = filter.process(x);
        double y = pass == Pass::Low ? f.low : (pass == Pass::Band ? f.band : f.high);
        out[i] = static_cast<float>(y * env(t));
    }
    // Levelled after filter and envelope, because the cutoff, q and noise colour change the raw
    // loudness a lot. Callers can then treat their mix gain as the layer's real strength.
    normalizePeak(out, 0);
    return out;
}

// Sparse clicks of random strength through a band-pass; `density` shapes the rate over the
// span (a function of u, 0 to 1).
void addCrackle(Samples& into, double start, double seconds, double rate, double hz, double q, double gain,
                Rng& rng, const std::function<double(double)>& density) {
    Samples c = buffer(seconds);
    Svf filter(hz, q);
    for (std::size_t i = 0; i < c.size(); ++i) {
        double u = static_cast<double>(i) / c.size();
        // Chance of a click on this sample. A rate of 300 per second over 0.15 s with the falling
        // density, whose mean is 0.5, gives about 300 * 0.15 * 0.5 = 22 clicks.
        double p = rate * density(u) / kSampleRate;
        double impulse = rng.uniform() < p ? rng.bipolar() * rng.range(0.3, 1.0) : 0.0;
        // The filter also has to run on the silent samples, as the ringing after each impulse is
        // what gives a click its pitch and length.
        c[i] = static_cast<float>(filter.band(impulse));
    }
    // The layer is levelled on its own before mixing, so the gain sets the loudest click whatever
    // the rate, band or density.
    normalizePeak(c, 0);
    mixAt(into, c, start, gain);
}

// Click density that thins out evenly to nothing at the end; it averages one half of the nominal
// rate.
double falling(double u) {
    return 1.0 - u;
}

// Like falling(), but bunched towards the start: halfway through the rate is a quarter, and the
// average is one third.
double fallingFast(double u) {
    return (1.0 - u) * (1.0 - u);
}

// A low sine whose pitch falls from `fromHz` to `toHz`.
Samples thump(double fromHz, double toHz, double sweep, double decay) {
    // The length follows the decay, not the sweep: a decay of 0.08 gives a clip of 0.104 s. Mixed
    // into a shorter layer, the thump is therefore what decides how long the result needs to be.
    Samples out = buffer(decay * 1.3);
    Osc osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The gap to the target pitch shrinks exponentially, so most of the drop is over early and
        // the tail settles on `toHz`. A small `sweep` gives a knock, a larger one a boom.
        double f = toHz + (fromHz - toHz) * expDecay(t, sweep);
        out[i] = static_cast<float>(osc.sine(f) * attackDecay(t, 0.002, decay));
    }
    return out;
}

// A short noise burst at a fixed cutoff, used as the attack of a hit. The decay equals the clip
// length, and shapedNoise() has already levelled it, so callers scale it by the mix gain alone.
Samples click(double seconds, double hz, double q, Pass pass, Rng& rng) {
    return shapedNoise(
        seconds, [seconds](double t) { return attackDecay(t, 0.0005, seconds); }, [hz](double) { return hz; },
        q, pass, rng);
}

// A voice: a source between a sine and a saw, gliding along `pitch` (Hz over u, 0 to 1),
// optionally through formants, with vibrato, wander, breath and roughness.
struct Voice {
    double seconds = 0.3;
    // Has to be set: sing() calls it for each sample, and calling an empty std::function throws.
    std::function<double(double)> pitch;
    // Gain over u, 0 to 1. Left empty, sing() uses a 10 ms attack and a release of 30 percent of
    // the length.
    std::function<double(double)> amp;
    // Blend from pure sine at 0 to pure saw at 1. Keep it in that range, as above 1 the sine's
    // share turns negative.
    double buzz = 0.3;
    // Empty means the source is heard unfiltered, as the whistled chirps need.
    std::vector<Formants::Band> formants;
    double vibratoHz = 0;
    // In semitones either way, like the slow random wander that `jitter` scales.
    double vibratoDepth = 0;
    double jitter = 0;
    // Amount of noise added to the source ahead of the formants, so the breath takes on the colour
    // of the mouth.
    double rasp = 0;
    double flutterHz = 0;
    // Depth of the amplitude flutter: the gain swings between 1 and 1 minus this value, and 0
    // turns the flutter off.
    double flutterDepth = 0;
};

// Runs the voice one sample at a time: pitch with its modulation, then phase, source, formants and
// gain. Time t drives vibrato and flutter, which keep their rate whatever the clip's length, while
// u drives the pitch and gain shapes, which stretch with it.
Samples sing(const Voice& v, Rng& rng) {
    Samples out = buffer(v.seconds);
    double phase = rng.uniform();
    double vibPhase = rng.uniform() * kTwoPi;
    OnePole wander(6);
    Formants formants(v.formants);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double u = t / v.seconds;
        // Low-passed noise has a small spread; the factor brings it to about one semitone.
        double wob = wander.low(rng.bipolar()) * 60 * v.jitter;
        // Vibrato and wander are summed in semitones and applied as a ratio, so they sound equally
        // deep on a low pig and a high bird.
        double semis = v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t + vibPhase) + wob;
        double hz = v.pitch(u) * semitones(semis);
        // At most half a cycle per sample. Extreme contours are held at half the sample rate
        // instead of folding back.
        double dt = std::min(hz / kSampleRate, 0.5);
        phase += dt;
        // Keeps the phase within 0 to 1, which the saw below relies on, and saves precision over a
        // long clip.
        phase -= std::floor(phase);
        double sine = std::sin(kTwoPi * phase);
        // The plain saw jumps from 1 to -1 where the phase wraps; the polyBlep term rounds that
        // jump to reduce aliasing.
        double saw = 2 * phase - 1 - polyBlep(phase, dt);
        // The saw is held to 0.7 because its harmonics make it sound louder than the sine. With
        // the default buzz of 0.3 the mix is 0.7 sine and 0.21 saw.
        double src = (1 - v.buzz) * sine + v.buzz * 0.7 * saw + v.rasp * rng.bipolar();
        double y = v.formants.empty() ? src : formants.process(src);
        double a = v.amp ? v.amp(u) : gate(t, v.seconds, 0.01, v.seconds * 0.3);
        if (v.flutterDepth > 0) {
            a *= 1 - v.flutterDepth * (0.5 + 0.5 * std::sin(kTwoPi * v.flutterHz * t));
        }
        out[i] = static_cast<float>(y * a);
    }
    // Formants and flutter change the level unpredictably, so each voice leaves here at the same
    // peak and callers can balance it by gain alone.
    normalizePeak(out, 0);
    return out;
}

// The traits that tell one bird from another. chirp() and squawk() scale them into a Voice, so a
// change here reaches all the calls of that bird. birdKind() fills the fields by position, so
// their order matters.
struct BirdKind {
    double hz;
    double buzz;
    double vibratoHz;
    double vibratoDepth;
    double rasp;
    double formantHz;
};

// Bird 1 has no case of its own and takes the default, as does a number outside the list, so a
// lookup cannot fail.
BirdKind birdKind(int bird) {
    switch (bird) {
    case 0: // the big brother: deep and gruff
        return {260, 0.7, 5, 0.3, 0.12, 700};
    case 2: // small and high
        return {1750, 0.15, 9, 0.4, 0.02, 3500};
    case 3:
        return {1300, 0.3, 8, 0.3, 0.04, 2600};
    case 4: // heavy and low
        return {560, 0.55, 6, 0.25, 0.1, 1300};
    case 5: // warbly
        return {1100, 0.25, 11, 0.8, 0.03, 2200};
    case 6:
        return {820, 0.4, 6.5, 0.35, 0.05, 1800};
    default:
        return {950, 0.35, 7, 0.3, 0.05, 2000};
    }
}

// Two resonances, the upper at 2.1 times the lower and half as strong: a formant of 700 Hz is
// paired with one at 1470 Hz. Lowering `formantHz` along with `hz` makes a bird sound larger
// rather than just deeper.
std::vector<Formants::Band> beak(const BirdKind& k) {
    return {{k.formantHz, 1.5, 1.0}, {k.formantHz * 2.1, 2.5, 0.5}};
}

// A whistled chirp gliding from `from` to `to` times the bird's pitch.
Samples chirp(const BirdKind& k, double seconds, double from, double to, double curve, Rng& rng) {
    Voice v;
    v.seconds = seconds;
    v.pitch = [k, from, to, curve](double u) {
        // The glide is even in musical steps, not in Hz, and a curve below 1 does most of it
        // early. From 1.0 to 1.4 with curve 0.6, halfway through the ratio is 1.4 to the power
        // 0.66, about 1.25. `from` must not be zero.
        return k.hz * from * std::pow(to / from, std::pow(u, curve));
    };
    // Voice gains are functions of u, while gate() works in seconds, hence the multiplication
    // back.
    v.amp = [seconds](double u) { return gate(u * seconds, seconds, 0.006, seconds * 0.35); };
    v.buzz = k.buzz * 0.5;
    v.vibratoHz = k.vibratoHz;
    v.vibratoDepth = k.vibratoDepth * 0.5;
    v.rasp = k.rasp * 0.3;
    return sing(v, rng);
}

// A shouted call: buzzier, through the beak's formants; `contour` multiplies the pitch over u.
Samples squawk(const BirdKind& k, double seconds, std::function<double(double)> contour, double roughness,
               Rng& rng) {
    Voice v;
    v.seconds = seconds;
    v.pitch = [k, contour](double u) { return k.hz * contour(u); };
    v.amp = [seconds](double u) { return gate(u * seconds, seconds, 0.01, seconds * 0.3); };
    // The cap matters for the deepest bird, whose 0.7 + 0.35 would pass 1.
    v.buzz = std::min(1.0, k.buzz + 0.35);
    v.formants = beak(k);
    v.vibratoHz = k.vibratoHz;
    v.vibratoDepth = k.vibratoDepth * 0.6;
    // The small constant leaves some breath in the call even for a bird with hardly any rasp.
    v.rasp = k.rasp * 0.5 + 0.02;
    v.jitter = 0.2;
    v.flutterHz = 35;
    // A roughness of 0 gives a smooth call; 0.7 lets the 35 Hz flutter pull the gain down to 0.3
    // at its troughs.
    v.flutterDepth = roughness;
    return sing(v, rng);
}

// Air rushing past: band-passed noise that swells over the first 30 percent, fades over the last
// half and moves its cutoff in a straight line between the two frequencies.
Samples wind(double seconds, double fromHz, double toHz, Rng& rng) {
    return shapedNoise(
        seconds, [seconds](double t) { return gate(t, seconds, seconds * 0.3, seconds * 0.5); },
        [fromHz, toHz](double u) { return fromHz + (toHz - fromHz) * u; }, 1.2, Pass::Band, rng);
}

// A plucked string in the Karplus-Strong manner: a ring of noise one period long is read round and
// round, and smoothed a little on each pass.
Samples pluck(double hz, double seconds, double damping, Rng& rng) {
    Samples out = buffer(seconds);
    // The ring's length sets the pitch, so a 110 Hz string at 44100 samples per second needs 400
    // entries. The floor of 2 keeps the entry and its neighbour distinct.
    std::size_t n = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / hz));
    std::vector<double> line(n);
    for (double& x : line) {
        x = rng.bipolar();
    }
    std::size_t at = 0;
    for (float& s : out) {
        std::size_t next = (at + 1) % n;
        double y = line[at];
        // Averaging two neighbours dulls the high harmonics first, as on a real string, and the
        // damping factor fades the rest. Values above 1 would let the string grow instead of dying
        // away.
        line[at] = damping * 0.5 * (y + line[next]);
        s = static_cast<float>(y);
        at = next;
    }
    return out;
}

// Settings for one grunt, filled by position. `rise` and `fall` are fractions of the pitch,
// `roughness` sets the flutter's speed and depth, and `squeal` lifts the formants and adds
// vibrato.
struct Oink {
    double hz;
    double seconds;
    double rise;
    double fall;
    double roughness;
    double squeal = 0;
};

// A pig's voice: a buzzing snout through nasal formants, rising and then falling in pitch.
Samples oink(const Oink& o, Rng& rng) {
    Voice v;
    v.seconds = o.seconds;
    v.pitch = [o](double u) {
        // Climbs to hz * (1 + rise) at 30 percent of the length, then sinks by the fraction
        // `fall`. With 260 Hz, rise 0.35 and fall 0.45 the peak is 351 Hz and the end about 193
        // Hz.
        return u < 0.3 ? o.hz * (1 + o.rise * smooth(u / 0.3))
                       : o.hz * (1 + o.rise) * (1 - o.fall * smooth((u - 0.3) / 0.7));
    };
    v.amp = [o](double u) { return gate(u * o.seconds, o.seconds, 0.015, o.seconds * 0.4); };
    // Moving the formants up together mimics a tighter snout: a squeal of 0.5 takes 380 Hz to 570
    // Hz. Without squeal the vibrato depth further down is zero as well.
    double s = 1 + o.squeal;
    v.formants = {{380 * s, 2.5, 1.0}, {950 * s, 4, 0.7}, {2300 * s, 6, 0.25}};
    v.buzz = 0.9;
    v.rasp = 0.08;
    v.jitter = 0.3;
    v.flutterHz = 28 + 10 * o.roughness;
    v.flutterDepth = o.roughness * 0.7;
    v.vibratoHz = 8;
    v.vibratoDepth = 0.4 * o.squeal;
    return sing(v, rng);
}

// A breathy snuffle with no pitched source: fluttering band-passed noise over a steadier low
// rumble.
Samples snort(double seconds, double hz, Rng& rng) {
    Samples body = shapedNoise(
        seconds,
        [seconds](double t) {
            // The absolute value doubles the rate, so 22 Hz gives 44 pulses a second. The square
            // root widens the pulses and leaves only narrow gaps between them.
            double flutter = std::sqrt(std::abs(std::sin(kTwoPi * 22 * t)));
            return gate(t, seconds, 0.02, seconds * 0.5) * flutter;
        },
        [hz](double u) { return hz * (1 + 0.3 * u); }, 2, Pass::Band, rng);
    Samples rumble = shapedNoise(
        seconds, [seconds](double t) { return gate(t, seconds, 0.02, seconds * 0.5); },
        [](double) { return 300.0; }, 0.7, Pass::Low, rng, true);
    mixAt(body, rumble, 0, 0.4);
    return body;
}

// A bright 20 ms click over a short falling thump. The thump runs for 0.078 s and so makes up the
// tail.
Samples pop(Rng& rng) {
    Samples out = click(0.02, 2500, 0.5, Pass::High, rng);
    mixAt(out, thump(250, 90, 0.02, 0.06), 0, 0.7);
    return out;
}

Samples glassTinkle(double hz, double decay, Rng& rng) {
    return strike(
        hz, {{1, 1, decay}, {2.32, 0.5, decay * 0.7}, {4.25, 0.3, decay * 0.5}, {6.63, 0.2, decay * 0.35}},
        decay * 1.4, rng, 0.04);
}

// A dry knock in three layers: the ringing body, a click for the contact and a low thump for
// weight. `decayScale` shortens only the body's ring; the layer itself stays 0.3 s long, and the
// sum is not levelled.
Samples woodKnock(double hz, double decayScale, Rng& rng) {
    Samples out = strike(hz,
                         {{1, 1, 0.09 * decayScale},
                          {2.4, 0.5, 0.06 * decayScale},
                          {3.9, 0.3, 0.04 * decayScale},
                          {5.6, 0.15, 0.03 * decayScale}},
                         0.3, rng);
    mixAt(out, click(0.012, 1800, 1.2, Pass::Band, rng), 0, 0.6);
    mixAt(out, thump(110, 80, 0.02, 0.08), 0, 0.4);
    return out;
}

// Duller and shorter than wood: closer partials with more detune, a strong click, and 30 ms of
// crackle for grit breaking off.
Samples rockKnock(double hz, Rng& rng) {
    Samples out =
        strike(hz, {{1, 1, 0.05}, {1.7, 0.6, 0.04}, {2.9, 0.4, 0.03}, {4.4, 0.25, 0.02}}, 0.3, rng, 0.05);
    mixAt(out, click(0.02, 1200, 0.7, Pass::Band, rng), 0, 0.9);
    addCrackle(out, 0, 0.03, 1500, 3500, 1.2, 0.3, rng, falling);
    mixAt(out, thump(90, 60, 0.02, 0.1), 0, 0.5);
    return out;
}

Samples scatter(int count, double spanSeconds, Rng& rng, const std::function<Samples(int)>& piece,
                double startGain = 1.0) {
    // Pieces start within the span; the extra half second leaves room for the last one to ring
    // out. The callback makes a new piece for each index, so no two need be alike.
    Samples out = buffer(spanSeconds + 0.5);
    for (int i = 0; i < count; ++i) {
        // Most pieces fall early; the last trickle in.
        double u = std::pow(rng.uniform(), 1.8);
        // Late pieces are also weaker. A uniform draw of 0.5 lands at u = 0.29, where the gain
        // before the random part is about 0.8; at the very end it is 0.3.
        double gainValue = startGain * (1.0 - 0.7 * u) * rng.range(0.5, 1.0);
        mixAt(out, piece(i), u * spanSeconds, gainValue);
    }
    return out;
}

} // namespace

// `variant` picks the pitch by remainder, so numbers beyond the table reuse a pitch with new
// random detail. It must not be negative, as it indexes the table directly.
Samples materialCollision(Material material, int variant, Rng& rng) {
    switch (material) {
    case Material::Wood: {
        static constexpr double kPitch[] = {180, 220, 260, 200, 300, 240};
        Samples out = woodKnock(kPitch[variant % 6], 1.0, rng);
        if (variant % 2 == 1) {
            // A small second bounce.
            mixAt(out, woodKnock(kPitch[variant % 6] * 1.05, 0.8, rng), rng.range(0.06, 0.09), 0.35);
        }
        return out;
    }
    case Material::Rock: {
        static constexpr double kPitch[] = {110, 140, 95, 125, 160};
        return rockKnock(kPitch[variant % 5], rng);
    }
    case Material::Light: {
        static constexpr double kPitch[] = {1200, 1500, 1800, 1350, 1650, 2000, 1100, 1900};
        Samples out = glassTinkle(kPitch[variant % 8], 0.35, rng);
        mixAt(out, click(0.006, 4000, 1, Pass::Band, rng), 0, 0.4);
        // Variants 2, 5 and so on add a smaller shard a fifth higher, 40 to 70 ms after the first
        // contact.
        if (variant % 3 == 2) {
            mixAt(out, glassTinkle(kPitch[variant % 8] * 1.5, 0.2, rng), rng.range(0.04, 0.07), 0.3);
        }
        return out;
    }
    }
    // Reached only with a value that has no case above; the result is then an empty clip.
    return {};
}

// Cracking without falling apart: a sharp onset, a short burst of crackle, and the material's own
// knock on top, pitched by variant. The layers share one 0.45 s buffer.
Samples materialDamage(Material material, int variant, Rng& rng) {
    Samples out = buffer(0.45);
    switch (material) {
    case Material::Wood: {
        static constexpr double kPitch[] = {230, 270, 200};
        // The snap comes first and the knock 5 ms later, so the crack is heard ahead of the body's
        // ring.
        mixAt(out, click(0.02, 3000, 0.8, Pass::Band, rng), 0, 1.0);
        addCrackle(out, 0.005, 0.15, 300, 2500, 1.5, 0.7, rng, falling);
        mixAt(out, woodKnock(kPitch[variant % 3], 0.8, rng), 0.005, 0.8);
        return out;
    }
    case Material::Rock: {
        static constexpr double kPitch[] = {120, 105, 135};
        Samples crunch = shapedNoise(
            0.2, [](double t) { return attackDecay(t, 0.002, 0.15); }, [](double) { return 900.0; }, 0.8,
            Pass::Band, rng);
        mixAt(out, crunch, 0, 0.8);
        addCrackle(out, 0, 0.2, 900, 2200, 1.2, 0.8, rng, falling);
        mixAt(out, rockKnock(kPitch[variant % 3], rng), 0, 0.7);
        return out;
    }
    case Material::Light: {
        static constexpr double kPitch[] = {2500, 2200, 2800};
        mixAt(out, click(0.01, 3500, 0.7, Pass::High, rng), 0, 0.9);
        addCrackle(out, 0, 0.1, 800, 5000, 1.5, 0.6, rng, falling);
        mixAt(out, glassTinkle(kPitch[variant % 3], 0.25, rng), 0.003, 0.6);
        return out;
    }
    }
    return out;
}

// Three layers carry each breakage: a noise body for the mass, scattered small impacts for the
// debris, and for wood and rock also crackle and a low thump.
Samples materialDestroyed(Material material, int variant, Rng& rng) {
    switch (material) {
    case Material::Wood: {
        Samples out = shapedNoise(
            0.8, [](double t) { return attackDecay(t, 0.003, 0.5); }, [](double u) { return 1200 - 600 * u; },
            0.7, Pass::Band, rng);
        // The noise body arrives at full peak, so it is lowered here to let the pieces stand out.
        for (float& s : out) {
            s *= 0.6f;
        }
        // Higher variants break into more pieces: 12, 15, 18 and so on. The pieces draw from the
        // same generator, so the count also changes the random detail of the layers after them.
        int pieces = 12 + 3 * variant;
        mixAt(out, scatter(pieces, 0.6, rng, [&](int) { return woodKnock(rng.range(150, 400), 0.8, rng); }),
              0, 0.9);
        addCrackle(out, 0, 0.5, 400, 2000, 1.3, 0.6, rng, fallingFast);
        mixAt(out, thump(100, 60, 0.03, 0.2), 0, 0.7);
        return out;
    }
    case Material::Rock: {
        Samples out = shapedNoise(
            1.0, [](double t) { return attackDecay(t, 0.005, 0.8); }, [](double) { return 250.0; }, 0.7,
            Pass::Low, rng, true);
        for (float& s : out) {
            s *= 0.7f;
        }
        int pieces = 9 + 2 * variant;
        mixAt(out, scatter(pieces, 0.7, rng, [&](int) { return rockKnock(rng.range(90, 200), rng); }), 0,
              0.9);
        addCrackle(out, 0, 0.7, 600, 1800, 1.2, 0.5, rng, fallingFast);
        mixAt(out, thump(80, 50, 0.04, 0.3), 0, 0.8);
        return out;
    }
    case Material::Light: {
        Samples out = shapedNoise(
            0.35, [](double t) { return attackDecay(t, 0.001, 0.25); }, [](double) { return 2500.0; }, 0.7,
            Pass::High, rng);
        for (float& s : out) {
            s *= 0.7f;
        }
        // Glass sheds many more pieces than wood or rock, but each is thin and short, so the
        // shower stays light.
        int pieces = 25 + 5 * variant;
        mixAt(out,
              scatter(pieces, 0.7, rng,
                      [&](int) { return glassTinkle(rng.range(1500, 4500), rng.range(0.08, 0.3), rng); }),
              0, 0.8);
        return out;
    }
    }
    return {};
}

Samples materialRolling(Material material, Rng& rng) {
    // Two seconds, with every periodic part a whole number of cycles long, filtered as a ring.
    const double seconds = 2.0;
    Samples loop = buffer(seconds);
    // Turns per second. Over two seconds they make 4, 6 or 8 whole turns, which brings the swell
    // and the bumps back to their start at the seam. A new rate has to keep that product whole.
    double rotationHz = material == Material::Rock ? 2 : (material == Material::Wood ? 3 : 4);
    for (float& s : loop) {
        s = static_cast<float>(rng.bipolar());
    }
    if (material != Material::Light) {
        // Brown rumble, integrated on the ring as well, so no step is left at the seam.
        double walk = 0;
        // The lambda returns the value it stores, and `walk` lives outside it, so the sum carries
        // on across the ring instead of restarting at the first sample.
        filterLooped(loop, [&walk](double x) { return walk = 0.995 * walk + 0.1 * x; });
    }
    double cutoff = material == Material::Rock ? 200 : (material == Material::Wood ? 300 : 1500);
    // Rock and wood keep only a low rumble, while light material uses a resonant band, hence the
    // higher q.
    Svf filter(cutoff, material == Material::Light ? 3 : 0.7);
    if (material == Material::Light) {
        filterLooped(loop, [&filter](double x) { return filter.band(x); });
    } else {
        filterLooped(loop, [&filter](double x) { return filter.low(x); });
    }
    // Levelled before the swell and the bumps go on, so their gains are relative to a known
    // rumble.
    normalizePeak(loop, 0);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // One swell per turn, between 0.1 and 1.0, so the rumble thins out but does not vanish.
        loop[i] *= static_cast<float>(0.55 + 0.45 * std::sin(kTwoPi * rotationHz * t));
    }
    int bumps = static_cast<int>(rotationHz * seconds);
    for (int b = 0; b < bumps; ++b) {
        // One bump per turn, up to 5 percent of a turn early or late, so the roll sounds uneven
        // without losing its beat.
        double at = (b + rng.range(-0.05, 0.05)) / rotationHz;
        // The first bump may fall before zero; it then moves to the loop's end. At 2 turns a
        // second, -0.05 becomes -0.025 s and then 1.975 s.
        at = at < 0 ? at + seconds : at;
        Samples bump = material == Material::Wood   ? woodKnock(rng.range(140, 200), 0.7, rng)
                       : material == Material::Rock ? rockKnock(rng.range(80, 120), rng)
                                                    : glassTinkle(rng.range(2000, 3500), 0.12, rng);
        normalizePeak(bump, 0);
        // The bump is added around the ring, so one struck near the end rings on into the start
        // instead of being cut at the seam.
        addLooped(loop, bump, at, rng.range(0.35, 0.6));
    }
    if (material == Material::Rock) {
        Samples grit = buffer(seconds);
        addCrackle(grit, 0, seconds, 60, 2500, 1.2, 0.25, rng, [](double) { return 1.0; });
        // Brings the grit back to exactly the loop's length before it is added on the ring.
        grit.resize(loop.size());
        addLooped(loop, grit, 0, 1.0);
    }
    return loop;
}

// A cry plus a soft thud. The variant sets three things with different cycles: pitch factor by 5,
// contour by 3, and length, which grows by 30 ms a step without wrapping.
Samples birdCollision(int bird, int variant, bool low, Rng& rng) {
    BirdKind k = birdKind(bird);
    // The low version is a bigger bird: pitch, formants and length all change, since lowering the
    // pitch alone would sound like the same bird singing lower.
    if (low) {
        k.hz *= 0.55;
        k.formantHz *= 0.6;
    }
    static constexpr double kFactor[] = {1.0, 1.1, 0.92, 1.05, 0.97};
    k.hz *= kFactor[variant % 5];
    double seconds = (0.2 + 0.03 * variant) * (low ? 1.4 : 1.0);
    std::function<double(double)> contour;
    switch (variant % 3) {
    // The three contours differ in shape but all end at 0.8 of the pitch: a steady fall, a bump in
    // the middle, and a held high note that drops.
    case 0: // "aah!"
        contour = [](double u) { return 1.3 - 0.5 * smooth(u); };
        break;
    case 1: // "oof"
        contour = [](double u) { return 1.0 + 0.3 * std::sin(kPi * u) - 0.2 * u; };
        break;
    default: // "eek"
        contour = [](double u) { return u < 0.4 ? 1.4 : 1.4 - 0.6 * smooth((u - 0.4) / 0.6); };
        break;
    }
    Samples out = squawk(k, seconds, contour, 0.25, rng);
    for (float& s : out) {
        s *= 0.8f;
    }
    mixAt(out, thump(low ? 90 : 140, 60, 0.02, 0.08), 0, 0.5);
    return out;
}

// The flight call, with a light rush of air beneath it. Birds 2 and 6 have patterns of their own;
// the others share one long rising and falling whistle.
Samples birdFlying(int bird, Rng& rng) {
    BirdKind k = birdKind(bird);
    Samples out;
    if (bird == 2) {
        // Three little whoops.
        out = concat({chirp(k, 0.22, 1.0, 1.4, 0.6, rng), chirp(k, 0.22, 1.1, 1.5, 0.6, rng),
                      chirp(k, 0.3, 1.3, 0.9, 1.0, rng)},
                     0.04);
    } else if (bird == 6) {
        Voice v;
        v.seconds = 0.8;
        // The remainder splits the clip into two equal whoops, each going from 0.9 up to 1.35
        // times the pitch and back. The gain uses the same split and touches zero between them.
        v.pitch = [k](double u) { return k.hz * (0.9 + 0.45 * std::sin(kPi * std::fmod(u * 2, 1.0))); };
        v.amp = [](double u) { return std::sin(kPi * std::fmod(u * 2, 1.0)); };
        v.buzz = k.buzz * 0.5;
        v.vibratoHz = k.vibratoHz;
        v.vibratoDepth = k.vibratoDepth;
        out = sing(v, rng);
    } else {
        Voice v;
        v.seconds = bird == 4 ? 1.1 : 1.0;
        // Starts at 1.1 times the pitch, peaks at 1.45 after 15 percent of the clip and sinks to
        // 0.95.
        v.pitch = [k](double u) {
            return k.hz * (u < 0.15 ? 1.1 + 0.35 * smooth(u / 0.15) : 1.45 - 0.5 * smooth((u - 0.15) / 0.85));
        };
        // The length is copied into the lambda, which is itself stored in `v`; a reference back
        // into `v` would tie the function to that object's lifetime.
        v.amp = [seconds = v.seconds](double u) { return gate(u * seconds, seconds, 0.04, 0.35); };
        v.buzz = k.buzz * (bird == 4 ? 0.9 : 0.5);
        v.vibratoHz = k.vibratoHz;
        v.vibratoDepth = k.vibratoDepth;
        v.rasp = k.rasp * 0.5;
        // Only the heavy bird shouts through its beak; the rest whistle, with the source left
        // unfiltered.
        v.formants = bird == 4 ? beak(k) : std::vector<Formants::Band>{};
        out = sing(v, rng);
    }
    // The wind outlasts the call by 0.1 s, so the clip ends on air and not on the voice.
    mixAt(out, wind(secondsOf(out) + 0.1, 600, 2000, rng), 0, 0.12);
    return out;
}

// A quick rise answered by a slightly longer fall, short enough to follow a tap.
Samples birdSelect(int bird, Rng& rng) {
    BirdKind k = birdKind(bird);
    return concat({chirp(k, 0.07, 0.9, 1.35, 1.0, rng), chirp(k, 0.11, 1.25, 0.95, 0.7, rng)}, 0.035);
}

Samples birdMisc(int variant, Rng& rng) {
    static constexpr int kBirds[] = {1, 2, 3, 5, 6, 4};
    BirdKind k = birdKind(kBirds[variant % 6]);
    // Assuming the draw covers 0 to 2, this makes phrases of two to four notes.
    int count = 2 + rng.below(3);
    std::vector<Samples> parts;
    for (int i = 0; i < count; ++i) {
        // Drawn before the choice below, so a closing squawk uses up these three numbers too,
        // though it ignores them.
        double seconds = rng.range(0.05, 0.16);
        double from = rng.range(0.8, 1.5);
        double to = rng.range(0.8, 1.5);
        // Variants 3, 7 and so on end on a squawk in place of the last chirp.
        if (variant % 4 == 3 && i == count - 1) {
            parts.push_back(squawk(
                k, 0.18, [](double u) { return 1.2 - 0.3 * u; }, 0.2, rng));
        } else {
            parts.push_back(chirp(k, seconds, from, to, rng.range(0.5, 1.5), rng));
        }
    }
    return concat(parts, rng.range(0.02, 0.08));
}

Samples birdShot(int variant, Rng& rng) {
    static constexpr double kPitch[] = {98, 110, 123};
    // The band's twang. The pluck starts as raw noise, so it is softened by a low-pass and faded
    // faster, then levelled again, as both steps take away strength.
    Samples out = pluck(kPitch[variant % 3], 0.5, 0.993, rng);
    Svf soft(1500, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(soft.low(out[i]) * expDecay(t, 0.45));
    }
    normalizePeak(out, 0);
    mixAt(out, click(0.03, 800, 0.7, Pass::Low, rng), 0, 0.7);
    // The rush of air opens up from 500 to 2500 Hz and enters 20 ms late, after the snap.
    Samples whoosh = shapedNoise(
        0.45, [](double t) { return gate(t, 0.45, 0.04, 0.3); }, [](double u) { return 500 + 2000 * u; }, 1.2,
        Pass::Band, rng);
    mixAt(out, whoosh, 0.02, 0.5);
    return out;
}

// A puff of noise darkening from 2000 to 800 Hz, with sparse crackle and a faint falling chirp
// left inside it.
Samples birdDestroyed(Rng& rng) {
    Samples out = shapedNoise(
        0.35, [](double t) { return attackDecay(t, 0.005, 0.25); }, [](double u) { return 2000 - 1200 * u; },
        0.8, Pass::Band, rng);
    addCrackle(out, 0.02, 0.3, 60, 3000, 1.2, 0.2, rng, falling);
    mixAt(out, chirp(birdKind(1), 0.12, 1.3, 0.7, 1.0, rng), 0.01, 0.35);
    return out;
}

Samples birdNextMilitary(int variant, Rng& rng) {
    BirdKind k = birdKind(1);
    k.hz *= 0.6;
    k.formantHz *= 0.75;
    // Captures the bird and the generator by reference, so it may only be used within this call.
    // Variants give one bark, a short and a longer one, or a long and a short one.
    auto hup = [&](double seconds) {
        return squawk(
            k, seconds, [](double u) { return u < 0.2 ? 0.9 + 0.4 * smooth(u / 0.2) : 1.3 - 0.2 * u; }, 0.2,
            rng);
    };
    if (variant % 3 == 0) {
        return hup(0.16);
    }
    if (variant % 3 == 1) {
        return concat({hup(0.13), hup(0.16)}, 0.08);
    }
    return concat({hup(0.22), hup(0.12)}, 0.05);
}

Samples redBirdYell(int variant, Rng& rng) {
    BirdKind k = birdKind(1);
    // Each variant is a little higher and longer: variant 0 shouts at 950 * 0.7 = 665 Hz for 0.45
    // s, variant 2 at 760 Hz for 0.65 s.
    k.hz *= 0.7 + 0.05 * variant;
    double seconds = 0.45 + 0.1 * variant;
    return squawk(
        k, seconds,
        [](double u) {
            return u < 0.2 ? 1.0 + 0.35 * smooth(u / 0.2)
                           : (u < 0.7 ? 1.35 : 1.35 - 0.25 * smooth((u - 0.7) / 0.3));
        },
        0.3, rng);
}

Samples birdPushingEggOut(Rng& rng) {
    BirdKind k = birdKind(5);
    k.hz *= 0.6;
    Samples out = squawk(
        k, 0.6, [](double u) { return 0.9 + 0.2 * u; }, 0.6, rng);
    for (float& s : out) {
        s *= 0.7f;
    }
    // The strained call ends at 0.6 s, so the pop and then the relieved chirp follow it instead of
    // covering it.
    mixAt(out, pop(rng), 0.62, 0.9);
    mixAt(out, chirp(birdKind(5), 0.15, 1.0, 1.3, 1.0, rng), 0.72, 0.5);
    return out;
}

// A slow call climbing from 234 to 338 Hz and sinking to about 221 Hz, with wind darker than the
// smaller birds have.
Samples bigBrotherFlying(Rng& rng) {
    BirdKind k = birdKind(0);
    Samples out = squawk(
        k, 1.2,
        [](double u) { return u < 0.3 ? 0.9 + 0.4 * smooth(u / 0.3) : 1.3 - 0.45 * smooth((u - 0.3) / 0.7); },
        0.2, rng);
    mixAt(out, wind(1.3, 300, 1200, rng), 0, 0.2);
    return out;
}

Samples bigBrotherAwakens(Rng& rng) {
    Samples out = shapedNoise(
        1.4, [](double t) { return gate(t, 1.4, 0.3, 0.5); }, [](double) { return 150.0; }, 0.7, Pass::Low,
        rng, true);
    for (float& s : out) {
        s *= 0.6f;
    }
    // The growl rises from 156 to 312 Hz between 0.15 and 1.35 s, so the 1.4 s rumble both leads
    // in and outlasts it.
    mixAt(out,
          squawk(
              birdKind(0), 1.2, [](double u) { return 0.6 + 0.6 * smooth(u); }, 0.7, rng),
          0.15, 0.9);
    return out;
}

Samples bigBrotherSelect(Rng& rng) {
    return squawk(
        birdKind(0), 0.35, [](double u) { return 1.1 - 0.2 * u; }, 0.4, rng);
}

Samples bigBrotherYell(Rng& rng) {
    return squawk(
        birdKind(0), 0.9, [](double u) { return u < 0.25 ? 0.9 + 0.5 * smooth(u / 0.25) : 1.4 - 0.2 * u; },
        0.35, rng);
}

Samples boomerangSelect(Rng& rng) {
    return chirp(birdKind(6), 0.18, 0.8, 1.3, 1.5, rng);
}

Samples boomerangSwish(Rng& rng) {
    const double seconds = 1.0;
    return shapedNoise(
        seconds,
        [seconds](double t) {
            // Six passes a second. Squaring the 0 to 1 swing narrows each pass, so the stick seems
            // to whip by and leave a gap.
            double spin = 0.5 + 0.5 * std::sin(kTwoPi * 6 * t);
            return gate(t, seconds, 0.05, 0.3) * spin * spin;
        },
        [](double u) { return 900 + 900 * u; }, 1.5, Pass::Band, rng);
}

Samples boomerangActivate(Rng& rng) {
    Samples zip = buffer(0.25);
    Osc saw;
    Svf soft(2500, 0.8);
    for (std::size_t i = 0; i < zip.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Rises evenly in pitch from 300 to 1500 Hz; halfway it is at about 671 Hz, not 900.
        double f = 300 * std::pow(5.0, t / 0.25);
        zip[i] = static_cast<float>(soft.low(saw.saw(f)) * gate(t, 0.25, 0.01, 0.08));
    }
    normalizePeak(zip, 0);
    Samples out = zip;
    for (float& s : out) {
        s *= 0.6f;
    }
    // The cry starts at 0.2 s, over the last 50 ms of the zip, so the two run together.
    mixAt(out,
          squawk(
              birdKind(6), 0.25, [](double u) { return 1.1 + 0.2 * u; }, 0.2, rng),
          0.2, 0.9);
    return out;
}

Samples pigCollision(int variant, Rng& rng) {
    // The double literal matters: a plain int expression would be a narrowing conversion inside
    // these braces and would not compile. The pitch repeats after five variants, while the length
    // goes on growing.
    Samples out = oink({95.0 + 8 * (variant % 5), 0.16 + 0.015 * variant, 0.1, 0.25, 0.6}, rng);
    mixAt(out, thump(150, 70, 0.02, 0.08), 0, 0.6);
    return out;
}

Samples pigDamage(int variant, Rng& rng) {
    return oink({260.0 + 25 * (variant % 4), 0.32 + 0.02 * (variant % 3), 0.35, 0.45, 0.15, 0.35}, rng);
}

// Pitch cycles by 6 and pattern by 5, so thirty variants pass before the same pair returns:
// variant 5 repeats the pattern of variant 0 at 210 Hz instead of 150.
Samples pigIdle(int variant, Rng& rng) {
    double hz = 150 + 12 * (variant % 6);
    switch (variant % 5) {
    case 0:
        return oink({hz, 0.3, 0.25, 0.3, 0.35}, rng);
    case 1:
        return concat({oink({hz, 0.2, 0.2, 0.25, 0.2}, rng), oink({hz * 1.1, 0.26, 0.25, 0.35, 0.2}, rng)},
                      0.06);
    case 2:
        return snort(0.3, 800, rng);
    case 3: {
        Samples out = oink({hz, 0.28, 0.25, 0.3, 0.2}, rng);
        // The snort comes 60 ms after the 0.28 s grunt has ended, like a breath drawn.
        mixAt(out, snort(0.25, 700, rng), 0.34, 0.8);
        return out;
    }
    default:
        return oink({hz * 0.75, 0.5, 0.08, 0.15, 0.55}, rng);
    }
}

Samples pigDestroyed(Rng& rng) {
    Samples out = pop(rng);
    mixAt(out, oink({420, 0.3, 0.2, 0.6, 0.1, 0.5}, rng), 0.02, 0.5);
    Samples poof = shapedNoise(
        0.3, [](double t) { return attackDecay(t, 0.005, 0.25); }, [](double u) { return 1500 - 900 * u; },
        0.8, Pass::Band, rng);
    mixAt(out, poof, 0, 0.4);
    return out;
}

// A small dialogue: two grunts, a snort and a higher closing grunt. The start times leave short
// pauses after each, for example 0.1 s between the snort's end at 1.1 s and the last grunt.
Samples pigStory(Rng& rng) {
    Samples out = oink({160, 0.3, 0.25, 0.3, 0.2}, rng);
    mixAt(out, oink({175, 0.3, 0.3, 0.35, 0.2}, rng), 0.35, 1.0);
    mixAt(out, snort(0.35, 750, rng), 0.75, 0.8);
    mixAt(out, oink({210, 0.38, 0.35, 0.4, 0.15, 0.1}, rng), 1.2, 1.0);
    return out;
}

Samples levelFailedPiglets(int variant, Rng& rng) {
    // The pigs' laughter: short oinks in a chuckling rhythm, slowly sinking.
    double base = variant == 0 ? 230 : 280;
    Samples out;
    double at = 0;
    for (int i = 0; i < 7; ++i) {
        // The seven laughs sink from 1.15 to 0.85 times the base, each with up to 3 percent of
        // random error to keep it from sounding mechanical.
        double hz = base * (1.15 - 0.05 * i) * rng.range(0.97, 1.03);
        mixAt(out, oink({hz, 0.11, 0.15, 0.3, 0.2, 0.1}, rng), at, 1.0);
        // Each laugh lasts 0.11 s, so this step leaves 45 ms of silence, which makes the chuckle.
        at += 0.155;
    }
    if (variant == 0) {
        mixAt(out, snort(0.3, 800, rng), at + 0.05, 0.8);
    } else {
        // The second pig starts its own count at a different pace, 0.19 s against 0.155 s, so the
        // two drift in and out of step.
        at = 0.08;
        for (int i = 0; i < 5; ++i) {
            mixAt(out, oink({base * 1.5 * (1.1 - 0.04 * i), 0.09, 0.2, 0.3, 0.1, 0.3}, rng), at, 0.6);
            at += 0.19;
        }
        mixAt(out, oink({base * 0.9, 0.4, 0.3, 0.5, 0.3}, rng), 1.15, 0.9);
    }
    return out;
}

Samples levelClearMilitary(int variant, Rng& rng) {
    Song song{150, 8, false, {}};
    // Pairs of note and length. In the second call the lengths .33, .33 and .34 make the three
    // quick notes fill exactly one unit.
    const char* call =
        variant == 0 ? "g4 .5 c5 .5 e5 .5 g5 1.5 e5 .5 g5 3" : "c5 .33 c5 .33 c5 .34 g5 1 e5 .5 g5 .5 c6 3";
    song.parts.push_back({Instrument::Brass, 0.35, notesFrom(0, call), 0.2});
    song.parts.push_back({Instrument::Snare, 0.25, hitsFrom(0, "xoooxoooxoxoxxxx", 0.125, 1)});
    song.parts.push_back({Instrument::Kick, 0.45, hitsFrom(0, "x.......x.......", 0.125, 1)});
    // The crash and the pad chord share one start position in each variant; move them together.
    song.parts.push_back({Instrument::Crash, 0.2, hitsFrom(variant == 0 ? 4 : 3.5, "x", 1)});
    song.parts.push_back({Instrument::Pad, 0.15, chordAt(variant == 0 ? 4 : 3.5, 3, {60, 64, 67})});
    Samples out = renderSong(song, rng);
    trimSilence(out, -55);
    return out;
}

Samples levelStartMilitary(int variant, Rng& rng) {
    Song song{120, 4, false, {}};
    if (variant == 0) {
        std::vector<Note> roll = hitsFrom(0, "xxxxxxxxxxxxxxxx", 0.125, 1);
        for (std::size_t i = 0; i < roll.size(); ++i) {
            // The roll swells from a velocity of 0.3 to 0.3 + 0.7 * 15 / 16, about 0.96, on its
            // last stroke.
            roll[i].velocity = 0.3 + 0.7 * static_cast<double>(i) / roll.size();
        }
        song.parts.push_back({Instrument::Snare, 0.3, roll});
        song.parts.push_back({Instrument::Brass, 0.35, notesFrom(2, "g4 .5 c5 1.5")});
        song.parts.push_back({Instrument::Kick, 0.5, hitsFrom(2, "x", 1)});
        Samples out = renderSong(song, rng);
        trimSilence(out, -55);
        return out;
    }
    song.parts.push_back({Instrument::Kick, 0.5, hitsFrom(0, "x.x.x.x.", 0.5, 1)});
    song.parts.push_back({Instrument::Snare, 0.3, hitsFrom(0, ".x.x.xxx", 0.5, 1)});
    Samples out = renderSong(song, rng);
    for (int i = 0; i < 3; ++i) {
        // The calls are mixed in after rendering, so they are placed in seconds, at 0, 0.5 and
        // 1.0, and do not follow the song's tempo if it is changed.
        mixAt(out, birdNextMilitary(0, rng), i * 0.5, 0.5);
    }
    trimSilence(out, -55);
    return out;
}

// `size` stretches the length, the blast, the thump and the rumble together: size 1 lasts 1.8 s.
// The click and crackle stay the same, as the first crack does not depend on scale.
Samples explosion(double size, bool woodenBox, Rng& rng) {
    double seconds = 1.2 + 0.6 * size;
    // The cutoff falls steeply from 4000 Hz, is already near 719 Hz halfway, and ends at 250 Hz,
    // so the blast turns quickly into a distant roar.
    Samples out = shapedNoise(
        seconds, [size](double t) { return attackDecay(t, 0.004, 0.9 * size + 0.2); },
        [](double u) { return 250 + 3750 * std::pow(1 - u, 3); }, 0.7, Pass::Low, rng);
    for (float& s : out) {
        s *= 0.8f;
    }
    mixAt(out, thump(110, 38, 0.08, 0.6 * size + 0.1), 0, 1.0);
    mixAt(out, click(0.03, 1500, 0.4, Pass::High, rng), 0, 0.6);
    addCrackle(out, 0.05, 0.8, 250, 2500, 1.2, 0.35, rng, fallingFast);
    Samples rumble = shapedNoise(
        seconds, [size](double t) { return attackDecay(t, 0.02, 1.2 * size); }, [](double) { return 120.0; },
        0.7, Pass::Low, rng, true);
    mixAt(out, rumble, 0, 0.5);
    if (woodenBox) {
        mixAt(out, scatter(8, 0.5, rng, [&](int) { return woodKnock(rng.range(150, 350), 0.8, rng); }), 0.03,
              0.5);
    }
    // Has to come last: it is the sum of the layers that overshoots, and driving them together
    // gives the blast its density.
    softClip(out, 1.5);
    return out;
}

Samples slingshotStretched(Rng& rng) {
    // Stick-slip of the rubber: clicks that quicken as the band stretches, ringing a few
    // resonances, over a faint rising tension tone.
    const double seconds = 0.7;
    Samples impulses = buffer(seconds);
    double next = 0;
    // Stopping 20 ms early keeps the index below inside the buffer and lets the last click ring.
    while (next < seconds - 0.02) {
        double u = next / seconds;
        impulses[sampleCount(next)] = static_cast<float>(rng.range(0.5, 1.0));
        // The mean gap shrinks from 40 ms towards 14 ms as the rate climbs from 25 to 70 a second,
        // with up to 15 percent of random error.
        next += 1.0 / (25 + 45 * u) * rng.range(0.85, 1.15);
    }
    Formants body({{600, 8, 1.0}, {1400, 10, 0.6}, {2600, 10, 0.3}});
    Osc tension;
    Svf soft(500, 0.7);
    Samples out = buffer(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Fed on silent samples as well, since the resonances ring on between the clicks.
        double creak = body.process(impulses[i]);
        double tone = 0.02 * soft.low(tension.saw(90 + 50 * t / seconds));
        out[i] = static_cast<float>((creak + tone) * gate(t, seconds, 0.08, 0.08));
    }
    return out;
}

Samples balloonPop(Rng& rng) {
    Samples out = click(0.025, 800, 0.5, Pass::High, rng);
    mixAt(out, thump(200, 80, 0.02, 0.05), 0, 0.6);
    addCrackle(out, 0.005, 0.06, 400, 1500, 1, 0.3, rng, falling);
    // Gives the clip a fixed length, with silence filling whatever the pop does not use.
    out.resize(sampleCount(0.3), 0.0f);
    return out;
}

Samples trampoline(Rng& rng) {
    Samples out = buffer(0.7);
    Osc body, twang;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The pitch swings up to 30 percent either way, 14 times a second, and calms down as the
        // bounce dies, while the centre creeps from 150 to 190 Hz.
        double wobble = 1 + 0.3 * expDecay(t, 0.4) * std::sin(kTwoPi * 14 * t);
        double f = (150 + 40 * t / 0.7) * wobble;
        double x = body.sine(f) + 0.3 * twang.triangle(2 * f) * expDecay(t, 0.2);
        out[i] = static_cast<float>(x * attackDecay(t, 0.003, 0.6));
    }
    mixAt(out, click(0.01, 600, 0.7, Pass::Low, rng), 0, 0.4);
    return out;
}

Samples starCollect(Rng& rng) {
    Samples out;
    // A rising C major chord as MIDI notes. Each bell enters 60 ms after the last and a little
    // louder, so the top note carries.
    double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        mixAt(out, renderInstrument(Instrument::Bell, midiToHz(notes[i]), 0.2, 1.0, rng), 0.06 * i,
              0.6 + 0.1 * i);
    }
    for (int i = 0; i < 10; ++i) {
        Samples sparkle = strike(rng.range(3000, 6000), {{1, 1, 0.15}}, 0.2, rng);
        mixAt(out, sparkle, 0.15 + rng.uniform() * 0.5, 0.15);
    }
    // Taking the smaller size means this can only shorten the clip; a plain resize would pad a
    // shorter one with silence.
    out.resize(std::min(out.size(), static_cast<std::size_t>(sampleCount(1.2))));
    return out;
}

// The press and the release of a switch: two clacks 40 ms apart, the second lower and quieter.
Samples buttonRadio(Rng& rng) {
    auto clack = [&](double hz) {
        Samples c = click(0.005, 3000, 2, Pass::Band, rng);
        mixAt(c, strike(hz, {{1, 1, 0.02}, {2.7, 0.4, 0.012}}, 0.05, rng), 0, 0.6);
        return c;
    };
    Samples out = clack(1800);
    mixAt(out, clack(1500), 0.04, 0.8);
    return out;
}

Samples goldenEgg(Rng& rng) {
    Samples out;
    // Five notes of the D major scale, D, E, F sharp, A and B, repeated upwards. The tenth bell
    // starts at 0.45 s, exactly where the D major pad chord below comes in.
    double scale[] = {74, 76, 78, 81, 83, 86, 88, 90, 93, 95};
    for (int i = 0; i < 10; ++i) {
        mixAt(out, renderInstrument(Instrument::Bell, midiToHz(scale[i]), 0.2, 1.0, rng), 0.05 * i, 0.5);
    }
    for (double m : {62.0, 66.0, 69.0, 74.0}) {
        mixAt(out, renderInstrument(Instrument::Pad, midiToHz(m), 0.9, 1.0, rng), 0.45, 0.35);
    }
    for (int i = 0; i < 14; ++i) {
        mixAt(out, strike(rng.range(3000, 7000), {{1, 1, 0.2}}, 0.25, rng), 0.3 + rng.uniform() * 1.1, 0.12);
    }
    out.resize(std::min(out.size(), static_cast<std::size_t>(sampleCount(2.0))));
    return out;
}

Samples ballBounce(Rng& rng) {
    Samples out = thump(260, 110, 0.03, 0.15);
    mixAt(out, click(0.008, 900, 0.8, Pass::Band, rng), 0, 0.3);
    return out;
}

Samples menuSelect(Rng& rng) {
    Samples out = renderInstrument(Instrument::Marimba, 880, 0.05, 1.0, rng);
    out.resize(sampleCount(0.2));
    // The fade follows the cut, because the shortened note may end in mid-ring and would click.
    fadeEdges(out, 0, 0.08);
    return out;
}

// Two notes a fifth apart, rising for yes; menuBack() plays the same pair downwards and a little
// softer, so the two are heard as opposites.
Samples menuConfirm(Rng& rng) {
    Samples out = renderInstrument(Instrument::Marimba, midiToHz(81), 0.05, 1.0, rng);
    mixAt(out, renderInstrument(Instrument::Marimba, midiToHz(88), 0.05, 1.0, rng), 0.07, 1.0);
    out.resize(sampleCount(0.45));
    return out;
}

Samples menuBack(Rng& rng) {
    Samples out = renderInstrument(Instrument::Marimba, midiToHz(88), 0.05, 0.8, rng);
    mixAt(out, renderInstrument(Instrument::Marimba, midiToHz(81), 0.05, 0.8, rng), 0.07, 1.0);
    out.resize(sampleCount(0.45));
    return out;
}

Samples specialBoost(Rng& rng) {
    // The cutoff climbs with the square of u, reaching 975 Hz halfway and 3000 Hz at the end, so
    // the rush seems to accelerate.
    Samples out = shapedNoise(
        0.5, [](double t) { return gate(t, 0.5, 0.03, 0.3); }, [](double u) { return 300 + 2700 * u * u; },
        1.0, Pass::Band, rng);
    Samples zip = buffer(0.3);
    Osc saw;
    Svf soft(3000, 0.8);
    for (std::size_t i = 0; i < zip.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Two octaves up in 0.3 s, from 400 to 1600 Hz, softened by the low-pass.
        zip[i] =
            static_cast<float>(soft.low(saw.saw(400 * std::pow(4.0, t / 0.3))) * gate(t, 0.3, 0.01, 0.1));
    }
    normalizePeak(zip, 0);
    mixAt(out, zip, 0.05, 0.5);
    mixAt(out,
          squawk(
              birdKind(3), 0.2, [](double u) { return 1.0 + 0.3 * u; }, 0.1, rng),
          0.0, 0.6);
    return out;
}

Samples specialEgg(Rng& rng) {
    Samples out = squawk(
        birdKind(5), 0.15, [](double u) { return 1.0 - 0.2 * u; }, 0.3, rng);
    for (float& s : out) {
        s *= 0.6f;
    }
    Samples plop = buffer(0.12);
    Osc o;
    for (std::size_t i = 0; i < plop.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The plop falls from 600 to 200 Hz, evenly in pitch. The whistle after it falls in a
        // straight line from 1800 to 700 Hz, as of something dropping away.
        plop[i] = static_cast<float>(o.sine(600 * std::pow(1.0 / 3, t / 0.12)) * attackDecay(t, 0.002, 0.1));
    }
    mixAt(out, plop, 0.12, 0.9);
    Samples whistle = buffer(0.45);
    Osc w;
    for (std::size_t i = 0; i < whistle.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        whistle[i] = static_cast<float>(w.sine(1800 - 1100 * t / 0.45) * gate(t, 0.45, 0.05, 0.1));
    }
    mixAt(out, whistle, 0.18, 0.25);
    return out;
}

Samples specialGroup(Rng& rng) {
    BirdKind k = birdKind(2);
    Samples out = shapedNoise(
        0.25, [](double t) { return attackDecay(t, 0.003, 0.2); }, [](double) { return 1800.0; }, 0.8,
        Pass::Band, rng);
    for (float& s : out) {
        s *= 0.4f;
    }
    // Close to the steps of a major chord, one chirp for each bird, entering 50 ms apart so that
    // the three can be told apart.
    double pitches[] = {1.0, 1.26, 1.5};
    for (int i = 0; i < 3; ++i) {
        mixAt(out, chirp(k, 0.14, pitches[i], pitches[i] * 1.2, 1.0, rng), 0.03 + 0.05 * i, 0.7);
    }
    return out;
}

Samples lanternBreak(Rng& rng) {
    Samples out = materialDestroyed(Material::Light, 0, rng);
    // The shattering is a sum of layers with no fixed peak; levelling it first gives the flame and
    // crackle a known strength to sit against.
    normalizePeak(out, 0);
    for (float& s : out) {
        s *= 0.8f;
    }
    Samples flame = shapedNoise(
        1.2, [](double t) { return attackDecay(t, 0.05, 0.6); }, [](double u) { return 600 - 300 * u; }, 0.7,
        Pass::Low, rng, true);
    mixAt(out, flame, 0.05, 0.7);
    addCrackle(out, 0.1, 0.9, 40, 1500, 1.2, 0.25, rng, falling);
    return out;
}

Samples pumpkinSmash(int variant, Rng& rng) {
    Samples out = thump(120 + 15 * variant, 50, 0.03, 0.2);
    // The squelch comes from a resonant band wobbling between 400 and 1500 Hz. The factor 0.35
    // turns u back into seconds, so variant 0 wobbles 16 times a second.
    Samples squelch = shapedNoise(
        0.35, [](double t) { return attackDecay(t, 0.003, 0.3); },
        [variant](double u) { return 950 + 550 * std::sin(kTwoPi * (16 + 3 * variant) * u * 0.35); }, 2.5,
        Pass::Band, rng);
    mixAt(out, squelch, 0, 0.8);
    addCrackle(out, 0, 0.15, 500, 1500, 1.2, 0.5, rng, falling);
    // The seeds get a buffer of their own, to be delayed and scaled as one layer. With a rate of
    // 25 over half a second and a falling density, about six are heard.
    Samples seeds = buffer(0.6);
    addCrackle(seeds, 0, 0.5, 25, 3000, 2, 1.0, rng, falling);
    mixAt(out, seeds, 0.1, 0.25);
    return out;
}

Samples pumpkinBatsLaughter(int variant, Rng& rng) {
    // A spooky chuckle from inside the pumpkin, then bats squeaking off on fluttering wings.
    Voice laugh;
    double base = variant == 0 ? 220 : 380;
    laugh.seconds = 0.7;
    laugh.pitch = [base](double u) {
        return base * (1.0 - 0.3 * u) * (1 + 0.08 * std::sin(kPi * std::fmod(u * 4, 1.0)));
    };
    laugh.amp = [](double u) {
        // Four syllables, the same split as in the pitch above. The squared sine reaches zero
        // between them, which hides the pitch starting over.
        double syllable = std::sin(kPi * std::fmod(u * 4, 1.0));
        return syllable * syllable * (1 - 0.4 * u);
    };
    laugh.buzz = 0.8;
    laugh.formants = {{500, 3, 1.0}, {1700, 5, 0.6}, {2500, 6, 0.3}};
    laugh.rasp = 0.15;
    laugh.vibratoHz = variant == 0 ? 0 : 7;
    laugh.vibratoDepth = variant == 0 ? 0 : 0.6;
    Samples out = sing(laugh, rng);
    int squeaks = 5 + variant;
    for (int i = 0; i < squeaks; ++i) {
        Samples squeak = buffer(0.035);
        Osc o;
        double hz = rng.range(3500, 6000);
        for (std::size_t s = 0; s < squeak.size(); ++s) {
            double t = static_cast<double>(s) / kSampleRate;
            // Each squeak drops by almost 9 percent over its 35 ms.
            squeak[s] = static_cast<float>(o.sine(hz * (1 - 2.5 * t)) * gate(t, 0.035, 0.003, 0.015));
        }
        mixAt(out, squeak, 0.55 + 0.15 * i + rng.range(0, 0.05), 0.35);
    }
    // The wings last longer with more squeaks: five give 1.35 s. Starting at 0.5 s they end at
    // 1.85 s, well after the last squeak.
    double flap = 0.6 + 0.15 * squeaks;
    Samples wings = shapedNoise(
        flap,
        [flap](double t) { return std::pow(std::abs(std::sin(kPi * 12 * t)), 4) * gate(t, flap, 0.05, 0.4); },
        [](double) { return 800.0; }, 1.0, Pass::Band, rng);
    mixAt(out, wings, 0.5, 0.35);
    return out;
}

Samples keyboardNote(double hz, Rng& rng) {
    Voice v;
    v.seconds = 0.8;
    // Scoops up from 0.8 of the pitch in the first 25 ms, then holds it with a vibrato of 0.15
    // semitones that fades in between 0.1 and 0.3 s. Before that smooth() gets a negative
    // argument, so it has to clamp. Voice's own vibrato would run at full depth from the start.
    v.pitch = [hz](double u) {
        double t = u * 0.8;
        return hz * (t < 0.025 ? 0.8 + 0.2 * smooth(t / 0.025) : 1.0) *
               std::pow(2.0, 0.15 / 12 * std::sin(kTwoPi * 6 * t) * smooth((t - 0.1) / 0.2));
    };
    v.amp = [](double u) { return attackDecay(u * 0.8, 0.01, 0.8); };
    v.buzz = 0.1;
    Samples out = sing(v, rng);
    // A little beak "tw" before the tone.
    Samples tw = buffer(0.02);
    Osc o;
    for (std::size_t i = 0; i < tw.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Two octave-high beeps would be too much here; one 20 ms chirp an octave up, rising by 20
        // percent, is enough to mark the attack.
        tw[i] = static_cast<float>(o.sine(2 * hz * (1 + 10 * t)) * gate(t, 0.02, 0.002, 0.01));
    }
    mixAt(out, tw, 0, 0.25);
    return out;
}

Samples drumKick(Rng& rng) {
    Samples out = renderInstrument(Instrument::Kick, 0, 0.1, 1.0, rng);
    // A faint grunt in the low end keeps the piglet in the drum.
    Samples grunt = oink({85, 0.12, 0.05, 0.2, 0.5}, rng);
    mixAt(out, grunt, 0, 0.15);
    return out;
}

// Only variant 2 is the open hat; other numbers give the closed one.
Samples drumHiHat(int variant, Rng& rng) {
    return renderInstrument(variant == 2 ? Instrument::OpenHat : Instrument::Hat, 0, 0.05, 1.0, rng);
}

Samples drumSnare(int variant, Rng& rng) {
    switch (variant) {
    case 2: { // the accent of the bar's first and fifth steps: fuller and longer
        Samples out = renderInstrument(Instrument::Snare, 0, 0.1, 1.0, rng);
        // A softer second hit 12 ms later is too close to be heard as a separate stroke, so it
        // thickens the first.
        mixAt(out, renderInstrument(Instrument::Snare, 0, 0.1, 0.6, rng), 0.012, 1.0);
        return out;
    }
    case 3: // a lighter rim tick
        return strike(900, {{1, 1, 0.04}, {2.3, 0.5, 0.02}}, 0.12, rng);
    case 4: { // the piggy snare: a snare with a short oink in it
        Samples out = renderInstrument(Instrument::Snare, 0, 0.1, 0.8, rng);
        mixAt(out, oink({240, 0.12, 0.2, 0.3, 0.1}, rng), 0, 0.5);
        return out;
    }
    // The plain snare, for variant 1 and for numbers without a case.
    default:
        return renderInstrument(Instrument::Snare, 0, 0.1, 1.0, rng);
    }
}

} // namespace nf::soundgen
