/*
 * Writes small WAV files with chosen headers and compares what decodeSound returns with samples
 * worked out by hand, or with SDL's own decoding of the same file. The output is interleaved
 * 16-bit stereo at 44100 Hz, so the expected lists show channel duplication, widening and
 * resampling directly. Refused files must give null and a reason in the error string. The files
 * lie in the system's temporary folder and are removed by the tests.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundData.h"

namespace fs = std::filesystem;

namespace {

// The defaults describe a plain mono 16-bit file at 44100 Hz. The test tables fill this by
// position, so the order of the fields matters.
struct WavLayout {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    // The data chunk's size as written; 0 means the bytes that follow.
    uint32_t claimedBytes = 0;
};

// The process id in the name keeps parallel runs apart. The stream closes as the function returns,
// so the whole file is on hand for the decoder. The caller removes it.
fs::path writeWav(const std::string& name, const WavLayout& f, const std::vector<uint8_t>& data) {
    fs::path file = fs::temp_directory_path() /
                    ("tessaroll-decode-" + std::to_string(getpid()) + "-" + name + ".wav");
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(static_cast<uint32_t>(36 + data.size()));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(f.tag);
    u16(f.channels);
    u32(f.rate);
    u32(f.rate * f.channels * f.bits / 8);
    u16(static_cast<uint16_t>(f.channels * f.bits / 8));
    u16(f.bits);
    // A chunk the reader must step over.
    out.write("LIST", 4);
    // The size says 3 but four bytes follow, because RIFF chunks are padded to an even length. A
    // reader that skips only 3 would look for the next chunk one byte early and miss the data.
    u32(3);
    out.write("abc\0", 4);
    out.write("data", 4);
    u32(f.claimedBytes != 0 ? f.claimedBytes : static_cast<uint32_t>(data.size()));
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return file;
}

// Puts the low byte first whatever the host's order, as WAV requires: 1000 is 0x03E8 and becomes
// E8 03, and -32768 becomes 00 80. Going through uint16_t keeps the sign bits out of the shift.
std::vector<uint8_t> bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}

}  // namespace

TEST(SoundDecodeTest, WavFilesBecomeTheMixersStereo) {
    struct Case {
        const char* name;
        WavLayout layout;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    // Mono samples appear twice, once per side. Eight-bit samples are unsigned around 128, so a
    // value v becomes (v - 128) * 256: 0 gives -32768, 128 gives 0 and 255 gives 32512. At half
    // the rate three samples become six frames, and the last repeats 2000 because nothing follows
    // it to blend with. The cut-short file claims 1000 data bytes and holds 4.
    const std::vector<Case> cases = {
        {"mono16",
         {},
         bytes16({0, 1000, -32768, 32767}),
         {0, 0, 1000, 1000, -32768, -32768, 32767, 32767}},
        {"stereo16", {1, 2, 44100, 16, 0}, bytes16({1, -1, 200, -200}), {1, -1, 200, -200}},
        {"mono8", {1, 1, 44100, 8, 0}, {0, 128, 255}, {-32768, -32768, 0, 0, 32512, 32512}},
        // Half the rate: every second frame lies halfway between two of the file's.
        {"half-rate",
         {1, 1, 22050, 16, 0},
         bytes16({0, 1000, 2000}),
         {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2000, 2000}},
        // A data chunk that claims more than the file holds keeps what is there.
        {"cut-short", {1, 1, 44100, 16, 1000}, bytes16({7, 8}), {7, 7, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = writeWav(c.name, c.layout, c.data);
        std::string error;
        auto sound = engine::decodeSound(file.string(), error);
        // Removed before the assertion, so a failed decode does not leave the file behind.
        fs::remove(file);
        ASSERT_NE(sound, nullptr) << error;
        EXPECT_EQ(sound->samples, c.expected);
    }
}

TEST(SoundDecodeTest, FilesThatAreNoPlainWavSayWhy) {
    struct Case {
        const char* name;
        WavLayout layout;
        const char* expected;
    };
    // The first has a format tag other than 1; the second is tagged as PCM but has zero channels,
    // which also makes its bytes per frame zero. Only part of the message is compared, so its
    // wording may grow around these words.
    const std::vector<Case> cases = {
        {"adpcm", {2, 1, 44100, 4, 0}, "not an uncompressed WAV file"},
        {"no-channels", {1, 0, 44100, 16, 0}, "channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = writeWav(c.name, c.layout, bytes16({1, 2}));
        std::string error;
        EXPECT_EQ(engine::decodeSound(file.string(), error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        fs::remove(file);
    }
    fs::path text = fs::temp_directory_path() / "tessaroll-decode-text.wav";
    std::ofstream(text) << "not a sound";
    std::string error;
    EXPECT_EQ(engine::decodeSound(text.string(), error), nullptr);
    EXPECT_EQ(error, "not a WAV file");
    fs::remove(text);
}

// The game's sounds are mono 16-bit at the mixer's rate: they decode as SDL's own loader and
// converter gave them, give or take the last bit of SDL's round trip through floating point.
TEST(SoundDecodeTest, AToneDecodesAsSdlDecodedIt) {
    // A tenth of a second of a 440 Hz tone. Its peak of 12000 stays well inside the 16-bit range,
    // so clipping plays no part in the comparison.
    std::vector<int16_t> tone;
    for (int i = 0; i < 4410; ++i) {
        tone.push_back(static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI * 440.0 / 44100)));
    }
    fs::path file = writeWav("tone", {}, bytes16(tone));
    std::string error;
    auto ours = engine::decodeSound(file.string(), error);
    ASSERT_NE(ours, nullptr) << error;

    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &spec, &data, &bytes), nullptr) << SDL_GetError();
    // SDL_LoadWAV returns the samples in the file's own format, so this stream brings them to the
    // mixer's channels and rate before they can be compared.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                           engine::kMixChannels, engine::kMixRate);
    ASSERT_NE(stream, nullptr);
    SDL_AudioStreamPut(stream, data, static_cast<int>(bytes));
    // Tells the stream that no more input is coming; without it, samples it still holds back might
    // not be counted as available.
    SDL_AudioStreamFlush(stream);
    // The stream reports bytes, and a sample takes two: 4410 mono frames become 17640 bytes of
    // stereo, so 8820 samples.
    std::vector<int16_t> sdl(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / 2);
    SDL_AudioStreamGet(stream, sdl.data(), static_cast<int>(sdl.size() * 2));
    SDL_FreeAudioStream(stream);
    SDL_FreeWAV(data);
    fs::remove(file);

    // Has to hold before the loop, which indexes both lists by the length of SDL's.
    ASSERT_EQ(ours->samples.size(), sdl.size());
    for (size_t i = 0; i < sdl.size(); ++i) {
        ASSERT_LE(std::abs(ours->samples[i] - sdl[i]), 1) << "sample " << i;
    }
}
