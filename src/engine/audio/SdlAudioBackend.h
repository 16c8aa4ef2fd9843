#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through SDL2_mixer: clips are loaded once per file and play on mixer channels; music
// sources stream their clip (one music stream at a time, as the mixer has it).
class SdlAudioBackend final : public AudioBackend {
  public:
    // Opens the audio device; null, with the reason in error, when there is none to be had.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(AudioSource& source) override;
    void pause(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void volumeChanged(AudioSource& source) override;
    bool stillPlaying(const AudioSource& source) override;
    void sourceRemoved(AudioSource& source) override;

    static constexpr int kChannels = 32;

  private:
    struct Mixer;
    explicit SdlAudioBackend(std::unique_ptr<Mixer> mixer);
    bool ownsChannel(const AudioSource& source) const;

    std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
