#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The one format the mixer works in: interleaved 16-bit stereo at 44.1 kHz.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// A sound decoded whole, in the mixer's format.
struct SoundData {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / kMixChannels; }
};

// Decodes a WAV (our own reader) or an Ogg Vorbis file (through libvorbisfile) whole into the
// mixer's format; null, with the reason in error, when the file cannot be read as a sound.
std::shared_ptr<const SoundData> decodeSound(const std::string& file, std::string& error);

// A music track read bit by bit as it plays, so a minute of music never sits decoded in memory:
// Ogg Vorbis decodes as it goes, other sound files are decoded whole first.
class MusicStream {
  public:
    static std::unique_ptr<MusicStream> open(const std::string& file, std::string& error);
    virtual ~MusicStream() = default;
    // Writes up to `frames` frames in the mixer's format; fewer only at the end of the track.
    virtual size_t read(int16_t* out, size_t frames) = 0;
    // Back to the start of the track; false when the file cannot go back.
    virtual bool rewind() = 0;
};

}  // namespace engine
