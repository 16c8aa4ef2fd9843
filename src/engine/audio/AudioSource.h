#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/resources/Resources.h"

namespace engine {

// A sound source on an object: a clip, play and pause, volume. Music sources stream their clip.
class AudioSource final : public Component {
  public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip);
    void play();
    void pause();
    void stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float v);
    bool loop() const { return loop_; }
    bool isMusic() const { return music_; }
    // How many times play() was called; lets tests see a sound that was asked for.
    int playCount() const { return playCount_; }

    void awake() override;
    void onDestroy() override;

    // Scene fields.
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool music_ = false;

    // Backend bookkeeping.
    int channel = -1;

  private:
    bool playing_ = false;
    bool paused_ = false;
    int playCount_ = 0;
};

}  // namespace engine
