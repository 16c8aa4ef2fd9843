/*
 * Records what a source has been asked to do, in playing_ and paused_, and hands the actual
 * sounding to the world's audio backend. The flags hold requests, not results: a sound that ran
 * out or could not be started leaves playing_ true, so isPlaying() also asks the backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // The old sound is stopped before the swap; setting the same clip again leaves it playing.
    if (clip_ != clip && playing_) {
        world().audio().stop(*this);
        playing_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::play() {
    ++playCount_;
    playing_ = clip_ != nullptr;
    paused_ = false;
    if (playing_) {
        world().audio().play(*this);
    }
}

void AudioSource::pause() {
    if (playing_ && !paused_) {
        world().audio().pause(*this);
    }
    paused_ = true;
}

void AudioSource::stop() {
    if (playing_) {
        world().audio().stop(*this);
    }
    playing_ = false;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) {
        return false;
    }
    return world().audio().stillPlaying(*this);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    world().audio().volumeChanged(*this);
}

void AudioSource::awake() {
    // Testing the clip here keeps a source without one from raising playCount_.
    if (playOnAwake_ && clip_) {
        play();
    }
}

void AudioSource::onDestroy() {
    world().audio().sourceRemoved(*this);
}

void registerAudioComponents() {
    ComponentBuilder<AudioSource> b("AudioSource");
    b.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("music", &AudioSource::music_);
    b.registerType();
}

}  // namespace engine
