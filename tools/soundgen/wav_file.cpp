/*
 * Writes and reads 16-bit PCM WAV files, converting between float samples and little-endian
 * integers. Both directions hold the whole file in one string: the writer builds header and
 * samples before touching the disk, and the reader walks the chunks until it has a format and then
 * the sample data. Failures are thrown as runtime_error with the path in front.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "audio_file.h"

namespace soundgen {
namespace {

// Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

uint32_t get32(const std::string& data, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        // Starts at the highest byte and shifts down to the lowest. The unsigned cast stops bytes
        // above 0x7f from sign-extending over the others.
        v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<size_t>(i)]);
    }
    return v;
}

uint16_t get16(const std::string& data, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(data[at]) |
                                 (static_cast<unsigned char>(data[at + 1]) << 8));
}

}  // namespace

void writeWav(const std::string& path, const Audio& audio) {
    const auto dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    const auto channels = static_cast<uint16_t>(audio.channels);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header, hence 36 of the 44 header bytes plus the
    // samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, static_cast<uint32_t>(audio.sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    put32(out, static_cast<uint32_t>(audio.sampleRate) * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : audio.samples) {
        // Clamping comes first so the rounded value fits int16_t; 1.0 becomes 32767 and -1.0
        // becomes -32767.
        const long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also ends up here, since writing to an unopened stream sets its error state.
    if (!file) {
        throw std::runtime_error(path + ": cannot write");
    }
}

Audio readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot open");
    }
    const std::string data((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error(path + ": not a RIFF WAVE file");
    }
    Audio audio;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= data.size()) {
        const std::string id = data.substr(at, 4);
        const size_t size = get32(data, at + 4);
        const size_t body = at + 8;
        if (body + size > data.size()) {
            throw std::runtime_error(path + ": truncated chunk '" + id + "'");
        }
        // Chunks other than the format and data ones are skipped, including a format chunk under
        // 16 bytes.
        if (id == "fmt " && size >= 16) {
            if (get16(data, body) != 1) {
                throw std::runtime_error(path + ": not PCM");
            }
            audio.channels = get16(data, body + 2);
            audio.sampleRate = static_cast<int>(get32(data, body + 4));
            audio.bitsPerSample = get16(data, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || audio.bitsPerSample != 16) {
                throw std::runtime_error(path + ": expected 16-bit samples after the format");
            }
            // An odd trailing byte is dropped by the division.
            audio.samples.resize(size / 2);
            for (size_t i = 0; i < audio.samples.size(); ++i) {
                // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
                audio.samples[i] = static_cast<int16_t>(get16(data, body + 2 * i)) / 32768.0f;
            }
            return audio;
        }
        // Chunks are padded to even length, and the size field does not count the pad byte: a
        // 5-byte body at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

}  // namespace soundgen
