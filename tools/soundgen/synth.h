// The sound generator's building blocks: mono sample buffers, seeded noise, oscillators,
// filters, envelopes and the level and loop steps every clip goes through before it is written.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nf::soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

// Mono samples in -1..1 at kSampleRate.
using Samples = std::vector<float>;

int sampleCount(double seconds);
double secondsOf(const Samples& samples);
double midiToHz(double midiNote);
double dbToGain(double db);

// Noise and choices seeded per clip, so that every build writes the very same files.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    double uniform();
    double range(double lo, double hi);
    double bipolar();
    int below(int count);

private:
    std::uint64_t state_;
};

std::uint64_t seedOf(std::string_view text);

// The zero-delay-feedback state-variable filter: stable at any cutoff below Nyquist, so it may
// be swept every sample.
class Svf {
public:
    struct Out {
        double low;
        double band;
        double high;
    };
    Svf() = default;
    Svf(double cutoffHz, double q) { set(cutoffHz, q); }
    void set(double cutoffHz, double q);
    Out process(double x);
    double low(double x) { return process(x).low; }
    double band(double x) { return process(x).band; }
    double high(double x) { return process(x).high; }

private:
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    double ic1_ = 0, ic2_ = 0;
};

class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000);
    void set(double cutoffHz);
    double low(double x);
    double high(double x) { return x - low(x); }

private:
    double a_ = 0, z_ = 0;
};

// The polyBLEP correction of a step at phase 0 for phase t (0..1) advancing dt per sample.
double polyBlep(double t, double dt);

// Oscillators keep their own phase, so their frequency may glide sample by sample.
class Osc {
public:
    explicit Osc(double phase = 0) : phase_(phase) {}
    double sine(double hz);
    double triangle(double hz);
    // Band-limited by polyBLEP, so high notes do not alias into hiss.
    double saw(double hz);
    double square(double hz, double width = 0.5);

private:
    double advance(double hz);
    double phase_;
};

// A chain of formant band-passes over a voice source (pigs, yells, laughs).
class Formants {
public:
    struct Band {
        double hz;
        double q;
        double gain;
    };
    explicit Formants(std::vector<Band> bands);
    double process(double x);

private:
    std::vector<Band> bands_;
    std::vector<Svf> filters_;
};

// Envelopes over a time t in seconds.
double expDecay(double t, double timeTo60dB);
double attackDecay(double t, double attack, double timeTo60dB);
// Rises over `attack`, holds, falls over `release` to end at `length`.
double gate(double t, double length, double attack, double release);
// Smooth 0..1 step for u in 0..1.
double smooth(double u);

// Mixing. Positions are in seconds; `addLooped` wraps what runs past the end to the start, so
// a loop's tails ring on into its first beats without a seam.
void mixAt(Samples& into, const Samples& clip, double atSeconds, double gain = 1);
void addLooped(Samples& loop, const Samples& clip, double atSeconds, double gain = 1);
Samples concat(const std::vector<Samples>& parts, double gapSeconds = 0);

// Finishing steps.
void removeDc(Samples& samples);
void softClip(Samples& samples, double drive);
void fadeEdges(Samples& samples, double fadeInSeconds, double fadeOutSeconds);
void trimSilence(Samples& samples, double thresholdDb = -60, double keepSeconds = 0.01);
float peakOf(const Samples& samples);
double rmsDbOf(const Samples& samples);
void normalizePeak(Samples& samples, double peakDb);
// Noise filtered as if it had been running for ever: the filter sees the buffer twice and
// keeps the second pass, so the end flows into the start.
template <class Filter> void filterLooped(Samples& samples, Filter&& filter) {
    for (float s : samples) {
        filter(s);
    }
    for (float& s : samples) {
        s = static_cast<float>(filter(s));
    }
}

} // namespace nf::soundgen
