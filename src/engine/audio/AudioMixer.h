#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/SoundData.h"

namespace engine {

// Mixes the sounds on a fixed set of channels and one music stream into the output, with a volume
// each. It knows no device: the sound device's thread calls mix(), the game's thread the rest.
class AudioMixer {
  public:
    static constexpr int kChannels = 32;

    // Starts a sound on a free channel or, when all are busy, on the one that has played longest;
    // returns the channel.
    int play(std::shared_ptr<const SoundData> sound, float volume, bool loop);
    void halt(int channel);
    void pause(int channel);
    void setVolume(int channel, float volume);
    // Whether the channel is sounding (started, not paused, not yet at its end).
    bool playing(int channel) const;
    float volume(int channel) const;

    // The music stream takes over from any music before it.
    void playMusic(std::unique_ptr<MusicStream> stream, float volume, bool loop);
    void haltMusic();
    void pauseMusic();
    void setMusicVolume(float volume);
    bool musicPlaying() const;

    // Fills `frames` frames of interleaved stereo with everything that sounds, and moves on.
    void mix(int16_t* out, size_t frames);

  private:
    struct Channel {
        std::shared_ptr<const SoundData> sound;
        size_t at = 0;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        uint64_t started = 0;
    };
    bool valid(int channel) const { return channel >= 0 && channel < kChannels; }
    void mixChannel(Channel& c, size_t frames);
    void mixMusic(size_t frames);
    // Reads up to `frames` frames of the music into `to`, looping or ending it at its end.
    size_t readMusic(int16_t* to, size_t frames);
    void mixMusicAlone(int16_t* out, size_t frames);

    mutable std::mutex mutex_;
    std::array<Channel, kChannels> channels_;
    uint64_t starts_ = 0;
    std::unique_ptr<MusicStream> music_;
    float musicVolume_ = 1.0f;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    std::vector<float> sum_;
    std::vector<int16_t> musicBuffer_;
};

}  // namespace engine
