#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Decoded audio: interleaved samples in [-1, 1].
struct Audio {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;  // of the file it came from; 0 for a lossy stream
    std::vector<float> samples;

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

// 16-bit PCM WAV. Samples are rounded, never dithered, so equal input gives equal bytes.
void writeWav(const std::string& path, const Audio& audio);
Audio readWav(const std::string& path);

// Ogg Vorbis at the given VBR quality (-0.1 .. 1), with a fixed stream serial for repeatable bytes.
void writeOgg(const std::string& path, const Audio& audio, float quality);
Audio readOgg(const std::string& path);

}  // namespace soundgen
