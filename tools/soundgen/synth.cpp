// Building blocks of the sound generator.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace nf::soundgen {

// Rounds to the nearest sample; a negative duration gives 0, so callers can use the result as a
// length or index.
int sampleCount(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

double secondsOf(const Samples& samples) {
    return static_cast<double>(samples.size()) / kSampleRate;
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880.
// Fractional notes work too.
double midiToHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Amplitude scale, not power: -20 dB gives 0.1.
double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

Rng::Rng(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}

std::uint64_t Rng::next() {
    // splitmix64: small, fast and good enough for noise.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result can
// be 0 but never 1.
double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

double Rng::bipolar() {
    return 2.0 * uniform() - 1.0;
}

// Yields 0 to count - 1. With a count of zero or less it returns 0 without drawing, so the
// generator's state does not move.
int Rng::below(int count) {
    return count <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

std::uint64_t seedOf(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Recomputes coefficients only and leaves the integrator state alone, so the cutoff can be swept
// between samples. The clamp stays under half the sample rate, where the tangent blows up.
void Svf::set(double cutoffHz, double q) {
    double hz = std::clamp(cutoffHz, 5.0, kSampleRate * 0.49);
    double g = std::tan(kPi * hz / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// One sample through a state-variable filter: v2 is the low-pass, v1 the band-pass, and what
// remains of the input is the high-pass. Each call moves both integrators, so call it once per
// sample.
Svf::Out Svf::process(double x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

OnePole::OnePole(double cutoffHz) {
    set(cutoffHz);
}

// Higher cutoffs bring the coefficient closer to 1, so low() follows its input faster. The stored
// value is kept.
void OnePole::set(double cutoffHz) {
    a_ = 1.0 - std::exp(-kTwoPi * std::max(cutoffHz, 1.0) / kSampleRate);
}

double OnePole::low(double x) {
    z_ += a_ * (x - z_);
    return z_;
}

// Returns the phase before the step, so a new frequency first shows in the next sample. The floor
// wraps negative frequencies as well: -0.1 becomes 0.9.
double Osc::advance(double hz) {
    double p = phase_;
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return p;
}

double Osc::sine(double hz) {
    return std::sin(kTwoPi * advance(hz));
}

double Osc::triangle(double hz) {
    double p = advance(hz);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

// Correction that rounds off a jump at the phase wrap, for one step dt on either side. With dt
// 0.01, phase 0.995 gives 0.25 and 0.005 gives -0.25; further away it is 0.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Osc::saw(double hz) {
    double dt = std::min(std::abs(hz) / kSampleRate, 0.5);
    double p = advance(hz);
    return 2.0 * p - 1.0 - polyBlep(p, dt);
}

// The rising edge sits at phase 0 and the falling edge at `width`, so the second correction uses a
// phase shifted by `width` and is subtracted.
double Osc::square(double hz, double width) {
    double dt = std::min(std::abs(hz) / kSampleRate, 0.5);
    double p = advance(hz);
    double value = p < width ? 1.0 : -1.0;
    value += polyBlep(p, dt);
    double shifted = p - width;
    shifted -= std::floor(shifted);
    value -= polyBlep(shifted, dt);
    return value;
}

Formants::Formants(std::vector<Band> bands) : bands_(std::move(bands)) {
    // Reads the member, since the parameter has been moved from. Filters are added in band order
    // because process() pairs them by index.
    for (const Band& band : bands_) {
        filters_.emplace_back(band.hz, band.q);
    }
}

double Formants::process(double x) {
    double sum = 0;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        sum += bands_[i].gain * filters_[i].band(x);
    }
    return sum;
}

double expDecay(double t, double timeTo60dB) {
    if (t < 0) {
        return 0;
    }
    // 6.907755 is ln 1000, so the level reaches 0.001, or -60 dB, at the given time.
    return std::exp(-6.907755 * t / std::max(timeTo60dB, 1e-4));
}

double attackDecay(double t, double attack, double timeTo60dB) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    return expDecay(t - attack, timeTo60dB);
}

// Linear rise and fall, taking the lower. A note shorter than attack plus release never reaches 1:
// length, attack and release of 0.1 peak at 0.5.
double gate(double t, double length, double attack, double release) {
    if (t < 0 || t > length) {
        return 0;
    }
    double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double fall = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return std::min(rise, fall);
}

double smooth(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

// Grows the target when the clip runs past its end. A negative time moves the whole clip to 0
// rather than cutting its start.
void mixAt(Samples& into, const Samples& clip, double atSeconds, double gain) {
    int start = sampleCount(std::max(0.0, atSeconds));
    if (into.size() < start + clip.size()) {
        into.resize(start + clip.size(), 0.0f);
    }
    for (std::size_t i = 0; i < clip.size(); ++i) {
        into[start + i] += static_cast<float>(gain * clip[i]);
    }
}

// Keeps the loop's length and wraps whatever runs over: in a loop of 10 samples, a clip starting
// at 8 puts its fourth sample at index 1.
void addLooped(Samples& loop, const Samples& clip, double atSeconds, double gain) {
    if (loop.empty()) {
        return;
    }
    std::size_t n = loop.size();
    std::size_t start = static_cast<std::size_t>(sampleCount(std::max(0.0, atSeconds))) % n;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        loop[(start + i) % n] += static_cast<float>(gain * clip[i]);
    }
}

Samples concat(const std::vector<Samples>& parts, double gapSeconds) {
    Samples out;
    int gap = sampleCount(gapSeconds);
    for (const Samples& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
        // The gap follows the last part too, so the result ends in silence.
        out.insert(out.end(), gap, 0.0f);
    }
    return out;
}

void removeDc(Samples& samples) {
    // A gentle high-pass at about 20 Hz: removes offset and rumble below hearing.
    double r = 1.0 - kTwoPi * 20.0 / kSampleRate;
    double x1 = 0, y1 = 0;
    for (float& s : samples) {
        double y = s - x1 + r * y1;
        // Keeps the input sample before s is overwritten with the output.
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void softClip(Samples& samples, double drive) {
    float peak = peakOf(samples);
    if (peak <= 0) {
        return;
    }
    double norm = std::tanh(drive);
    for (float& s : samples) {
        // Dividing by tanh(drive) puts the loudest sample back at its old peak, while quieter ones
        // are raised for positive drive.
        s = static_cast<float>(std::tanh(drive * s / peak) / norm * peak);
    }
}

// Each fade is limited to the clip's length; where the two overlap, their gains multiply.
void fadeEdges(Samples& samples, double fadeInSeconds, double fadeOutSeconds) {
    std::size_t in = std::min<std::size_t>(sampleCount(fadeInSeconds), samples.size());
    std::size_t out = std::min<std::size_t>(sampleCount(fadeOutSeconds), samples.size());
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<float>(smooth(static_cast<double>(i) / in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(smooth(static_cast<double>(i) / out));
    }
}

// The threshold is relative to the clip's own peak. Only the end is cut, and the kept tail never
// lengthens the clip.
void trimSilence(Samples& samples, double thresholdDb, double keepSeconds) {
    float peak = peakOf(samples);
    if (peak <= 0) {
        return;
    }
    float threshold = static_cast<float>(peak * dbToGain(thresholdDb));
    std::size_t last = samples.size();
    while (last > 0 && std::abs(samples[last - 1]) < threshold) {
        --last;
    }
    samples.resize(std::min(samples.size(), last + sampleCount(keepSeconds)));
}

float peakOf(const Samples& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Empty and silent clips report -200 in place of a logarithm of zero.
double rmsDbOf(const Samples& samples) {
    if (samples.empty()) {
        return -200;
    }
    double sum = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    double rms = std::sqrt(sum / samples.size());
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

// Silent clips stay untouched, which avoids dividing by zero. A peak of 0.25 with a target of 0 dB
// gives a gain of 4.
void normalizePeak(Samples& samples, double peakDb) {
    float peak = peakOf(samples);
    if (peak <= 0) {
        return;
    }
    float gain = static_cast<float>(dbToGain(peakDb) / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

} // namespace nf::soundgen
