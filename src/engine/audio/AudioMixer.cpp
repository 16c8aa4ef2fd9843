#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

namespace {
float clampVolume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

int AudioMixer::play(std::shared_ptr<const SoundData> sound, float volume, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    int chosen = 0;
    for (int i = 0; i < kChannels; ++i) {
        if (channels_[i].sound == nullptr) {
            chosen = i;
            break;
        }
        if (channels_[i].started < channels_[chosen].started) {
            chosen = i;
        }
    }
    Channel& c = channels_[chosen];
    c.sound = std::move(sound);
    c.at = 0;
    c.volume = clampVolume(volume);
    c.loop = loop;
    c.paused = false;
    c.started = ++starts_;
    return chosen;
}

void AudioMixer::halt(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) {
        channels_[channel].sound = nullptr;
    }
}

void AudioMixer::pause(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) {
        channels_[channel].paused = true;
    }
}

void AudioMixer::setVolume(int channel, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) {
        channels_[channel].volume = clampVolume(volume);
    }
}

bool AudioMixer::playing(int channel) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return valid(channel) && channels_[channel].sound != nullptr && !channels_[channel].paused;
}

float AudioMixer::volume(int channel) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return valid(channel) ? channels_[channel].volume : 0.0f;
}

void AudioMixer::playMusic(std::unique_ptr<MusicStream> stream, float volume, bool loop) {
    std::unique_ptr<MusicStream> old;
    std::lock_guard<std::mutex> lock(mutex_);
    old = std::move(music_);
    music_ = std::move(stream);
    musicVolume_ = clampVolume(volume);
    musicLoop_ = loop;
    musicPaused_ = false;
}

void AudioMixer::haltMusic() {
    std::unique_ptr<MusicStream> old;
    std::lock_guard<std::mutex> lock(mutex_);
    old = std::move(music_);
}

void AudioMixer::pauseMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPaused_ = true;
}

void AudioMixer::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = clampVolume(volume);
}

bool AudioMixer::musicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_ != nullptr && !musicPaused_;
}

void AudioMixer::mix(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool soundsPlay = std::any_of(channels_.begin(), channels_.end(), [](const Channel& c) {
        return c.sound != nullptr && !c.paused;
    });
    if (!soundsPlay) {
        // Most buffers hold the music alone, or nothing (a paused game with the music off): they
        // skip the sum in floats, so the sound thread stays cheap however often it wakes.
        mixMusicAlone(out, frames);
        return;
    }
    sum_.assign(frames * kMixChannels, 0.0f);
    for (Channel& c : channels_) {
        if (c.sound != nullptr && !c.paused) {
            mixChannel(c, frames);
        }
    }
    if (music_ != nullptr && !musicPaused_) {
        mixMusic(frames);
    }
    // Rounded half away from zero without a library call per sample, so the loop vectorises.
    for (size_t i = 0; i < sum_.size(); ++i) {
        float v = std::clamp(sum_[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
    }
}

void AudioMixer::mixChannel(Channel& c, size_t frames) {
    const std::vector<int16_t>& samples = c.sound->samples;
    const size_t length = c.sound->frames();
    size_t done = 0;
    while (done < frames && length > 0) {
        size_t n = std::min(frames - done, length - c.at);
        const int16_t* from = samples.data() + c.at * kMixChannels;
        float* to = sum_.data() + done * kMixChannels;
        for (size_t i = 0; i < n * kMixChannels; ++i) {
            to[i] += c.volume * static_cast<float>(from[i]);
        }
        done += n;
        c.at += n;
        if (c.at == length) {
            if (!c.loop) {
                break;
            }
            c.at = 0;
        }
    }
    if (length == 0 || (c.at == length && !c.loop)) {
        c.sound = nullptr;
    }
}

size_t AudioMixer::readMusic(int16_t* to, size_t frames) {
    if (music_ == nullptr || musicPaused_) {
        return 0;
    }
    size_t done = 0;
    // A stream that gives nothing even from its start must not keep the loop going.
    bool rewound = false;
    while (done < frames) {
        size_t got = music_->read(to + done * kMixChannels, frames - done);
        done += got;
        if (done == frames) {
            break;
        }
        if (!musicLoop_ || (rewound && got == 0) || !music_->rewind()) {
            music_ = nullptr;
            break;
        }
        rewound = true;
    }
    return done;
}

void AudioMixer::mixMusic(size_t frames) {
    musicBuffer_.resize(frames * kMixChannels);
    const size_t done = readMusic(musicBuffer_.data(), frames);
    float* to = sum_.data();
    for (size_t i = 0; i < done * kMixChannels; ++i) {
        to[i] += musicVolume_ * static_cast<float>(musicBuffer_[i]);
    }
}

void AudioMixer::mixMusicAlone(int16_t* out, size_t frames) {
    const size_t samples = readMusic(out, frames) * kMixChannels;
    // The same rounding as the sum in floats, so a buffer sounds alike whichever way it was mixed.
    if (musicVolume_ != 1.0f) {
        for (size_t i = 0; i < samples; ++i) {
            float v = musicVolume_ * static_cast<float>(out[i]);
            out[i] = static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
        }
    }
    std::fill(out + samples, out + frames * kMixChannels, int16_t{0});
}

}  // namespace engine
