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
    // Cutting a wave off mid-swing clicks: a sound or a track that stops, pauses or gives way
    // fades out over 25 ms, and a track, which starts mid-note so that it loops, fades in over 5.
    static constexpr size_t kFadeOutFrames = kMixRate / 40;
    static constexpr size_t kFadeInFrames = kMixRate / 200;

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
    // A paused track is let go, as a halted one: playing it again starts a new stream.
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
    // What is left of a sound cut off: it plays on, fading, for `left` frames.
    struct Tail {
        std::shared_ptr<const SoundData> sound;
        size_t at = 0;
        float volume = 0.0f;
        bool loop = false;
        size_t left = 0;
    };
    static constexpr int kTails = 8;

    bool valid(int channel) const { return channel >= 0 && channel < kChannels; }
    // These run with the lock held.
    void fadeOut(const Channel& c);
    // The track playing becomes the fading one; `old` takes the fading one before it, to be freed
    // outside the lock.
    void retireMusic(std::unique_ptr<MusicStream>& old);
    bool anythingButMusic() const;
    void mixChannel(Channel& c, size_t frames);
    // Adds `frames` frames of `from` to the sum from its frame `into` on, fading out with `left`
    // frames to go at frame 0: what a cut-off sound and a retired track share.
    void addFadingOut(const int16_t* from, size_t frames, size_t into, float volume, size_t left);
    void mixTail(Tail& t, size_t frames);
    void mixMusicTail(size_t frames);
    void mixMusic(size_t frames);
    // Reads up to `frames` frames of the music into `to`, looping or ending it at its end.
    size_t readMusic(int16_t* to, size_t frames);
    void mixMusicAlone(int16_t* out, size_t frames);
    // The music's gain at the frame `frame` of this buffer: its volume, ramped up as it starts.
    float musicGain(size_t frame) const;

    mutable std::mutex mutex_;
    std::array<Channel, kChannels> channels_;
    uint64_t starts_ = 0;
    std::unique_ptr<MusicStream> music_;
    float musicVolume_ = 1.0f;
    bool musicLoop_ = false;
    size_t musicFadedIn_ = kFadeInFrames;
    std::array<Tail, kTails> tails_;
    std::unique_ptr<MusicStream> musicTail_;
    float musicTailVolume_ = 0.0f;
    size_t musicTailLeft_ = 0;
    std::vector<float> sum_;
    std::vector<int16_t> musicBuffer_;
};

}  // namespace engine
