// Test helper: writes a small silent PCM WAV file of a given length.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace nf::test {

// Builds the header and the silent samples in memory, then writes them in one go, replacing any
// file at the path.
inline void writeWav(const std::string& path, double seconds, int rate = 8000) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2; // mono, 16 bit
    std::vector<unsigned char> bytes;
    auto put32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first.
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(t[i]));
        }
    };
    tag("RIFF");
    // This size leaves out the first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // header make 36. Half a second at 8000 gives 8000 data bytes and 8036 here.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    bytes.resize(bytes.size() + dataBytes, 0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace nf::test
