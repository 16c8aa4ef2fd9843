#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The samples of a WAV file as 16-bit values, interleaved over its channels.
struct WavSamples {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

// Reads an uncompressed WAV file (integer samples of 8 to 32 bits, or 32-bit float) without SDL, so
// it is safe on any thread; nothing, with the reason in error, when the file is not one.
std::optional<WavSamples> readWav(const std::string& file, std::string& error);

}  // namespace engine
