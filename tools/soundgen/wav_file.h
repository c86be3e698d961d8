// WAV encoding of the generated clips: 16-bit PCM, mono.
#pragma once

#include <string>

#include "base/data_value.h"
#include "base/result.h"
#include "synth.h"

namespace nf::soundgen {

// The bytes of a RIFF/WAVE file holding the samples, clamped to full scale.
std::string encodeWav(const Samples& samples, int sampleRate = kSampleRate);

// Writes the file; gives its size in bytes, or a message naming the path.
Result<std::size_t> writeWavFile(const std::string& path, const Samples& samples);

} // namespace nf::soundgen
