#pragma once

namespace engine {

class AudioSource;

// Where audio sources make their sound. The silent backend keeps no device; the sources still
// track clip, playing state and volume, so game rules and tests work the same without sound.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source) = 0;
    virtual void pause(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void volumeChanged(AudioSource& source) = 0;
    // Whether a started, unpaused source is still sounding (a one-shot clip ends by itself).
    virtual bool stillPlaying(const AudioSource& source) = 0;
    virtual void sourceRemoved(AudioSource& source) = 0;
};

class SilentAudioBackend : public AudioBackend {
  public:
    void play(AudioSource&) override { ++plays_; }
    void pause(AudioSource&) override {}
    void stop(AudioSource&) override {}
    void volumeChanged(AudioSource&) override {}
    bool stillPlaying(const AudioSource&) override { return true; }
    void sourceRemoved(AudioSource&) override {}
    int plays() const { return plays_; }

  private:
    int plays_ = 0;
};

}  // namespace engine
