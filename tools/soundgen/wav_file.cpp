// WAV encoding of the generated clips.
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace nf::soundgen {

namespace {

// Encodes float samples as a WAV file in memory, then writes the finished bytes to disk in one
// call. Numeric header fields and samples go through putLe, which shifts out the lowest byte
// first, so the result does not depend on the host's byte order.
void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::string encodeWav(const Samples& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size leaves out the 8 bytes of the tag and the field itself: 3 samples make 6 data
    // bytes, so 42 is stored in a 50-byte file.
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);                                         // fmt chunk size
    putLe(out, 1, 2);                                          // PCM
    putLe(out, 1, 2);                                          // mono
    putLe(out, static_cast<std::uint32_t>(sampleRate), 4);     // frames per second
    putLe(out, static_cast<std::uint32_t>(sampleRate * 2), 4); // bytes per second
    putLe(out, 2, 2);                                          // bytes per frame
    putLe(out, 16, 2);                                         // bits per sample
    out += "data";
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping before scaling keeps the value within 16 bits: 1.5 becomes 32767, and -1.0
        // becomes -32767.
        double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
        auto pcm = static_cast<std::int16_t>(std::lround(v));
        putLe(out, static_cast<std::uint16_t>(pcm), 2);
    }
    return out;
}

Result<std::size_t> writeWavFile(const std::string& path, const Samples& samples) {
    std::string bytes = encodeWav(samples);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open is already in a failed state, so this one test covers both
    // opening and write().
    if (!file) {
        return Result<std::size_t>::failure("cannot write " + path);
    }
    return Result<std::size_t>::success(bytes.size());
}

} // namespace nf::soundgen
