/*
 * Reads a whole WAV file into memory and walks its chunks until it reaches the sound data, which
 * it turns into 16-bit samples. readFormat() has to accept a format chunk before any data is
 * converted, and toSample16() and the frame arithmetic rely on the channel count and sample widths
 * it lets through. Channel count and rate stay as the file has them. Chunks of other kinds are
 * skipped.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// Builds the value from the highest byte down, whatever the machine's own byte order: the bytes 44
// AC 00 00 in hex give 0xAC44, which is 44100.
uint32_t littleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// One sample as a 16-bit value: 8-bit samples are unsigned, wider ones keep their top 16 bits.
int16_t toSample16(const unsigned char* p, const WavFormat& format) {
    if (format.tag == kFloat) {
        float f = 0.0f;
        std::memcpy(&f, p, sizeof f);
        // Clamping first keeps samples beyond full scale from overflowing 16 bits: 1.5 becomes
        // 32767 and -1.0 becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    if (format.bits == 8) {
        // Silence is 128 in 8-bit WAV data, so 0 maps to -32768, 128 to 0 and 255 to 32512.
        return static_cast<int16_t>((p[0] - 128) * 256);
    }
    const int bytes = format.bits / 8;
    // The lowest bytes come first, so the top 16 bits are the last two bytes: a 24-bit sample is
    // read from p + 1.
    return static_cast<int16_t>(littleEndian(p + bytes - 2, 2));
}

std::optional<WavFormat> readFormat(const unsigned char* p, uint32_t size, std::string& error) {
    if (size < 16) {
        error = "the WAV format chunk is too short";
        return std::nullopt;
    }
    WavFormat f;
    f.tag = static_cast<uint16_t>(littleEndian(p, 2));
    f.channels = static_cast<int>(littleEndian(p + 2, 2));
    f.rate = static_cast<int>(littleEndian(p + 4, 4));
    f.bits = static_cast<int>(littleEndian(p + 14, 2));
    // The extensible form keeps the real format tag at byte 24. A chunk too short to hold it keeps
    // the extensible tag and is refused below.
    if (f.tag == kExtensible && size >= 26) {
        f.tag = static_cast<uint16_t>(littleEndian(p + 24, 2));
    }
    const bool integer =
        f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floating = f.tag == kFloat && f.bits == 32;
    if (!integer && !floating) {
        error = "not an uncompressed WAV file (format " + std::to_string(f.tag) + ", " +
                std::to_string(f.bits) + " bits)";
        return std::nullopt;
    }
    // At least one channel is needed because readWav() divides by the frame size. A stored rate
    // too large for int turns negative and is refused here too.
    if (f.channels < 1 || f.rate < 1 || f.rate > 384000) {
        error = "a WAV file of " + std::to_string(f.channels) + " channels at " +
                std::to_string(f.rate) + " Hz";
        return std::nullopt;
    }
    return f;
}

}  // namespace

std::optional<WavSamples> readWav(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    std::optional<WavFormat> format;
    size_t at = 12;
    // Requiring eight bytes for the chunk header also keeps the subtraction in the size limit
    // below from wrapping.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        // A chunk cut short by the file's end keeps what is there.
        const uint32_t size = static_cast<uint32_t>(
            std::min<size_t>(littleEndian(chunk + 4, 4), bytes.size() - at - 8));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = readFormat(chunk + 8, size, error);
            if (!format) {
                return std::nullopt;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) {
                error = "the WAV data comes before its format";
                return std::nullopt;
            }
            const size_t frameBytes = static_cast<size_t>(format->channels) * (format->bits / 8);
            WavSamples wav;
            wav.channels = format->channels;
            wav.rate = format->rate;
            // Dividing first keeps only whole frames: 10 bytes of 16-bit stereo are 10 / 4 = 2
            // frames, so 4 values, and the last two bytes are dropped.
            const size_t values = size / frameBytes * static_cast<size_t>(format->channels);
            wav.samples.reserve(values);
            for (size_t i = 0; i < values; ++i) {
                wav.samples.push_back(toSample16(chunk + 8 + i * (format->bits / 8), *format));
            }
            return wav;
        }
        // Chunks start on even offsets, so an odd size has a padding byte: a chunk of 5 bytes
        // moves at on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    error = "the WAV file holds no sound data";
    return std::nullopt;
}

}  // namespace engine
