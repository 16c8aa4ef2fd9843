#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

namespace {
float clampVolume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The gain of a fading tail at the frame `frame` of this buffer, with `left` frames to go.
float fadeGain(float volume, size_t left, size_t frame) {
    // Falls in a straight line from the full volume: with half of kFadeOutFrames left, the gain is
    // half the volume. `frame` must stay below `left`, or the unsigned difference wraps.
    return volume * static_cast<float>(left - frame) /
           static_cast<float>(AudioMixer::kFadeOutFrames);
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
        // A lower `started` means an older sound: with every channel busy and starts of 7, 3 and 9
        // among them, the 3 gives way if it is the lowest. A paused channel still holds its sound,
        // so it counts as busy and can be the one replaced.
        if (channels_[i].started < channels_[chosen].started) {
            chosen = i;
        }
    }
    Channel& c = channels_[chosen];
    // Must come before the channel is overwritten, as it copies the old sound, position and
    // volume. On a free channel it does nothing.
    fadeOut(c);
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
        fadeOut(channels_[channel]);
        channels_[channel].sound = nullptr;
    }
}

void AudioMixer::pause(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) {
        // The tail is taken while the channel still counts as sounding; with `paused` set first,
        // fadeOut() would skip it and the sound would stop with a click. Pausing again adds no
        // second tail.
        fadeOut(channels_[channel]);
        channels_[channel].paused = true;
    }
}

void AudioMixer::setVolume(int channel, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid(channel)) {
        // Tails keep the volume they were cut off at, so a fade under way does not change.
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
    // Declared before the lock, so it is destroyed after the lock is released: freeing a decoder
    // then never holds up the sound thread.
    std::unique_ptr<MusicStream> old;
    std::lock_guard<std::mutex> lock(mutex_);
    retireMusic(old);
    music_ = std::move(stream);
    musicVolume_ = clampVolume(volume);
    musicLoop_ = loop;
    // Starts the fade-in again from silence for the new track.
    musicFadedIn_ = 0;
}

void AudioMixer::haltMusic() {
    std::unique_ptr<MusicStream> old;
    std::lock_guard<std::mutex> lock(mutex_);
    retireMusic(old);
}

void AudioMixer::pauseMusic() {
    haltMusic();
}

void AudioMixer::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = clampVolume(volume);
}

bool AudioMixer::musicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_ != nullptr;
}

void AudioMixer::fadeOut(const Channel& c) {
    // A paused channel has already faded out when it was paused, so cutting it off now needs no
    // tail.
    if (c.sound == nullptr || c.paused) {
        return;
    }
    // With every tail busy, the one nearest its end gives way.
    Tail* tail = &tails_[0];
    // A free tail has `left` at 0, below that of any busy one, so the same search finds free tails
    // first.
    for (Tail& t : tails_) {
        if (t.left < tail->left) {
            tail = &t;
        }
    }
    *tail = Tail{c.sound, c.at, c.volume, c.loop, kFadeOutFrames};
}

// With no track playing, a fade under way is left to finish. Otherwise only one track fades at a
// time, and an earlier one still fading is dropped into `old`.
void AudioMixer::retireMusic(std::unique_ptr<MusicStream>& old) {
    if (music_ == nullptr) {
        return;
    }
    old = std::move(musicTail_);
    musicTail_ = std::move(music_);
    musicTailVolume_ = musicVolume_;
    musicTailLeft_ = kFadeOutFrames;
}

bool AudioMixer::anythingButMusic() const {
    return musicTailLeft_ > 0 ||
           std::any_of(channels_.begin(), channels_.end(),
                       [](const Channel& c) { return c.sound != nullptr && !c.paused; }) ||
           std::any_of(tails_.begin(), tails_.end(), [](const Tail& t) { return t.left > 0; });
}

void AudioMixer::mix(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!anythingButMusic()) {
        // Most buffers hold the music alone, or nothing (a paused game with the music off): they
        // skip the sum in floats, so the sound thread stays cheap however often it wakes.
        mixMusicAlone(out, frames);
        return;
    }
    // Every sample starts at zero because the steps below only add to it.
    sum_.assign(frames * kMixChannels, 0.0f);
    for (Channel& c : channels_) {
        if (c.sound != nullptr && !c.paused) {
            mixChannel(c, frames);
        }
    }
    for (Tail& t : tails_) {
        if (t.left > 0) {
            mixTail(t, frames);
        }
    }
    if (musicTailLeft_ > 0) {
        mixMusicTail(frames);
    }
    if (music_ != nullptr) {
        mixMusic(frames);
    }
    // Rounded half away from zero without a library call per sample, so the loop vectorises.
    for (size_t i = 0; i < sum_.size(); ++i) {
        // Several loud sounds can add up beyond 16 bits, so the sum is clamped before the cast.
        // The cast truncates towards zero, so adding half first turns 2.5 into 3 and -2.5 into -3.
        float v = std::clamp(sum_[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
    }
}

void AudioMixer::mixChannel(Channel& c, size_t frames) {
    const std::vector<int16_t>& samples = c.sound->samples;
    const size_t length = c.sound->frames();
    size_t done = 0;
    while (done < frames && length > 0) {
        // Copies up to the end of the sound or of the buffer, whichever comes first. A looping
        // sound of 100 frames at 80, asked for 50, gives 20, wraps, gives 30 more and stops at 30.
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
    // A finished sound frees its channel in the same buffer it ends in. An empty one is freed too,
    // even when looping, as it could never fill anything.
    if (length == 0 || (c.at == length && !c.loop)) {
        c.sound = nullptr;
    }
}

void AudioMixer::addFadingOut(const int16_t* from, size_t frames, size_t into, float volume,
                              size_t left) {
    for (size_t f = 0; f < frames; ++f) {
        const float gain = fadeGain(volume, left, into + f);
        for (int ch = 0; ch < kMixChannels; ++ch) {
            sum_[(into + f) * kMixChannels + ch] +=
                gain * static_cast<float>(from[f * kMixChannels + ch]);
        }
    }
}

void AudioMixer::mixTail(Tail& t, size_t frames) {
    const size_t length = t.sound->frames();
    const size_t n = std::min(frames, t.left);
    size_t done = 0;
    while (done < n) {
        if (t.at == length) {
            if (!t.loop || length == 0) {
                break;
            }
            t.at = 0;
        }
        const size_t part = std::min(n - done, length - t.at);
        addFadingOut(t.sound->samples.data() + t.at * kMixChannels, part, done, t.volume, t.left);
        done += part;
        t.at += part;
    }
    t.left = done < n ? 0 : t.left - n;
    if (t.left == 0) {
        t.sound = nullptr;
    }
}

void AudioMixer::mixMusicTail(size_t frames) {
    const size_t n = std::min(frames, musicTailLeft_);
    musicBuffer_.resize(n * kMixChannels);
    const size_t got = musicTail_->read(musicBuffer_.data(), n);
    addFadingOut(musicBuffer_.data(), got, 0, musicTailVolume_, musicTailLeft_);
    musicTailLeft_ = got < n ? 0 : musicTailLeft_ - n;
    if (musicTailLeft_ == 0) {
        // Its decoder's memory goes back now, as a track that ends by itself does.
        musicTail_ = nullptr;
    }
}

float AudioMixer::musicGain(size_t frame) const {
    const size_t at = musicFadedIn_ + frame;
    return at >= kFadeInFrames
               ? musicVolume_
               : musicVolume_ * static_cast<float>(at) / static_cast<float>(kFadeInFrames);
}

// A read shorter than asked counts as the end of the track. With 100 frames left and 250 asked, a
// looping track gives 100, rewinds and gives 150 from its start. When it cannot go on, the stream
// is freed here and musicPlaying() turns false.
size_t AudioMixer::readMusic(int16_t* to, size_t frames) {
    if (music_ == nullptr) {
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
    for (size_t f = 0; f < done; ++f) {
        const float gain = musicGain(f);
        for (int ch = 0; ch < kMixChannels; ++ch) {
            sum_[f * kMixChannels + ch] +=
                gain * static_cast<float>(musicBuffer_[f * kMixChannels + ch]);
        }
    }
    // Counts only frames really read, and stops at kFadeInFrames, from where musicGain() returns
    // the plain volume.
    musicFadedIn_ = std::min(kFadeInFrames, musicFadedIn_ + done);
}

void AudioMixer::mixMusicAlone(int16_t* out, size_t frames) {
    const size_t done = readMusic(out, frames);
    // The same sums as in floats, so a buffer sounds alike whichever way it was mixed.
    if (musicVolume_ != 1.0f || musicFadedIn_ < kFadeInFrames) {
        // No clamp is needed here: the gain is at most 1, so a 16-bit sample stays in range. At
        // full volume with the fade-in over, the samples go out just as read.
        for (size_t f = 0; f < done; ++f) {
            const float gain = musicGain(f);
            for (int ch = 0; ch < kMixChannels; ++ch) {
                const float v = gain * static_cast<float>(out[f * kMixChannels + ch]);
                out[f * kMixChannels + ch] = static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
            }
        }
    }
    musicFadedIn_ = std::min(kFadeInFrames, musicFadedIn_ + done);
    // Whatever the music did not fill becomes silence, which is the whole buffer when no track is
    // playing.
    std::fill(out + done * kMixChannels, out + frames * kMixChannels, int16_t{0});
}

}  // namespace engine
