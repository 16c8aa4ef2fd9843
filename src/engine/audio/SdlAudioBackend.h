#pragma once

#include <SDL_audio.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// Sound through SDL's own audio device and the game's mixer: clips are decoded once per file and
// play on mixer channels; music sources stream their clip, one at a time. The device opens only
// when asked (the game asks once its first picture is on the screen); until then sources start
// and stop as usual and sound from the moment it opens.
class SdlAudioBackend final : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the sound device; false, with the reason in error, when there is none to be had.
    bool openDevice(std::string& error);
    bool hasDevice() const { return device_ != 0; }
    // How long a sound can wait for the device's next buffer; 0 without a device.
    double bufferSeconds() const { return static_cast<double>(bufferFrames_) / kMixRate; }

    void play(AudioSource& source) override;
    void pause(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void volumeChanged(AudioSource& source) override;
    bool stillPlaying(const AudioSource& source) override;
    void sourceRemoved(AudioSource& source) override;

    const AudioMixer& mixer() const { return mixer_; }
    static constexpr int kChannels = AudioMixer::kChannels;
    static constexpr Uint16 kDeviceBufferFrames = 1024;

  private:
    std::shared_ptr<const SoundData> sound(const std::string& file);
    bool ownsChannel(const AudioSource& source) const;

    AudioMixer mixer_;
    // Decoded once per file; null for a file that could not be read, so it is reported once.
    std::map<std::string, std::shared_ptr<const SoundData>> sounds_;
    // Which source last started each channel; compared, never followed, so a source that went
    // away unannounced does no harm.
    std::vector<const AudioSource*> channelOwner_ =
        std::vector<const AudioSource*>(kChannels, nullptr);
    const AudioSource* musicOwner_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    Uint16 bufferFrames_ = 0;
};

}  // namespace engine
