#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

// The mixer on its own, without a device: what it writes is what the speakers would get.
namespace {

using engine::AudioMixer;
using engine::kMixChannels;

// A square wave of the given amplitude, `frames` long.
std::shared_ptr<const engine::SoundData> tone(size_t frames, int16_t amplitude = 10000) {
    auto sound = std::make_shared<engine::SoundData>();
    for (size_t i = 0; i < frames; ++i) {
        int16_t v = (i / 50) % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude);
        sound->samples.insert(sound->samples.end(), kMixChannels, v);
    }
    return sound;
}

// A music track that counts how often it went back to its start.
class CountingTrack final : public engine::MusicStream {
  public:
    CountingTrack(size_t frames, int* rewinds) : sound_(tone(frames, 8000)), rewinds_(rewinds) {}
    size_t read(int16_t* out, size_t frames) override {
        size_t n = std::min(frames, sound_->frames() - at_);
        std::copy_n(sound_->samples.data() + at_ * kMixChannels, n * kMixChannels, out);
        at_ += n;
        return n;
    }
    bool rewind() override {
        ++*rewinds_;
        at_ = 0;
        return true;
    }

  private:
    std::shared_ptr<const engine::SoundData> sound_;
    size_t at_ = 0;
    int* rewinds_;
};

// The loudness (root mean square) of the next `frames` frames.
double loudness(AudioMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * kMixChannels, 1);
    mixer.mix(out.data(), frames);
    double sum = 0.0;
    for (int16_t s : out) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(out.size()));
}

TEST(AudioMixer, SoundsAreHeardAtTheirVolumeUntilPausedStoppedOrOver) {
    AudioMixer mixer;
    EXPECT_EQ(loudness(mixer, 512), 0.0) << "nothing playing is silence";

    int ch = mixer.play(tone(4000), 1.0f, false);
    EXPECT_NEAR(loudness(mixer, 1000), 10000.0, 1.0);
    mixer.setVolume(ch, 0.5f);
    EXPECT_NEAR(loudness(mixer, 1000), 5000.0, 1.0);
    mixer.pause(ch);
    EXPECT_FALSE(mixer.playing(ch));
    loudness(mixer, AudioMixer::kFadeOutFrames);
    EXPECT_EQ(loudness(mixer, 1000), 0.0) << "a paused sound is silent once faded out";
    mixer.halt(ch);

    ch = mixer.play(tone(1500), 1.0f, false);
    EXPECT_GT(loudness(mixer, 1000), 0.0);
    EXPECT_TRUE(mixer.playing(ch));
    loudness(mixer, 1000);
    EXPECT_FALSE(mixer.playing(ch)) << "a one-shot sound ends by itself";
    EXPECT_EQ(loudness(mixer, 1000), 0.0);

    ch = mixer.play(tone(300), 1.0f, true);
    EXPECT_NEAR(loudness(mixer, 3000), 10000.0, 1.0) << "a loop wraps round without a gap";
    EXPECT_TRUE(mixer.playing(ch));
    mixer.halt(ch);
    EXPECT_FALSE(mixer.playing(ch));
    loudness(mixer, AudioMixer::kFadeOutFrames);
    EXPECT_EQ(loudness(mixer, 1000), 0.0);
}

TEST(AudioMixer, LoudSoundsTogetherClipInsteadOfWrappingRound) {
    AudioMixer mixer;
    mixer.play(tone(1000, 30000), 1.0f, false);
    mixer.play(tone(1000, 30000), 1.0f, false);
    std::vector<int16_t> out(100 * kMixChannels);
    mixer.mix(out.data(), 100);
    EXPECT_EQ(out[0], 32767);
}

TEST(AudioMixer, WithEveryChannelBusyTheOldestSoundGivesWay) {
    AudioMixer mixer;
    int first = mixer.play(tone(100000), 1.0f, false);
    for (int i = 1; i < AudioMixer::kChannels; ++i) {
        EXPECT_NE(mixer.play(tone(100000), 1.0f, false), first);
    }
    EXPECT_EQ(mixer.play(tone(100000), 1.0f, false), first);
}

TEST(AudioMixer, MusicLoopsFallsSilentWhenPausedAndGivesWayToTheNextTrack) {
    AudioMixer mixer;
    int rewinds = 0;
    mixer.playMusic(std::make_unique<CountingTrack>(700, &rewinds), 1.0f, true);
    loudness(mixer, AudioMixer::kFadeInFrames);
    EXPECT_NEAR(loudness(mixer, 2048), 8000.0, 1.0);
    EXPECT_EQ(rewinds, 3) << "a short looping track wraps round inside one buffer";
    mixer.setMusicVolume(0.25f);
    EXPECT_NEAR(loudness(mixer, 1024), 2000.0, 1.0);
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.musicPlaying());
    loudness(mixer, AudioMixer::kFadeOutFrames);
    EXPECT_EQ(loudness(mixer, 1024), 0.0) << "paused music is silent once faded out";

    int once = 0;
    mixer.playMusic(std::make_unique<CountingTrack>(700, &once), 1.0f, false);
    EXPECT_TRUE(mixer.musicPlaying());
    EXPECT_GT(loudness(mixer, 1024), 0.0);
    EXPECT_FALSE(mixer.musicPlaying()) << "a track that does not loop ends";
    EXPECT_EQ(once, 0);
    EXPECT_EQ(loudness(mixer, 1024), 0.0);

    mixer.playMusic(std::make_unique<CountingTrack>(0, &once), 1.0f, true);
    EXPECT_EQ(loudness(mixer, 1024), 0.0);
    EXPECT_FALSE(mixer.musicPlaying()) << "an empty looping track stops instead of spinning";
}

// Music alone is copied without the sum of the sounds: it must come out sample for sample as it
// does beside a sound, and a track that ends inside a buffer leaves silence after it.
TEST(AudioMixer, MusicAloneComesOutAsItDoesBesideASound) {
    for (const float volume : {1.0f, 0.3f}) {
        int rewinds = 0;
        AudioMixer alone;
        alone.playMusic(std::make_unique<CountingTrack>(700, &rewinds), volume, false);
        AudioMixer beside;
        beside.playMusic(std::make_unique<CountingTrack>(700, &rewinds), volume, false);
        // Both fade in alike.
        beside.play(tone(4000), 0.0f, false);
        std::vector<int16_t> a(1024 * kMixChannels, 1);
        std::vector<int16_t> b(1024 * kMixChannels, 1);
        alone.mix(a.data(), 1024);
        beside.mix(b.data(), 1024);
        EXPECT_EQ(a, b) << "at volume " << volume;
        EXPECT_NE(a[AudioMixer::kFadeInFrames * kMixChannels], 0);
        EXPECT_EQ(a[700 * kMixChannels], 0) << "silence after the end of the track";
        EXPECT_EQ(a.back(), 0);
    }
}

// A steady sound, so that any step between two samples comes from how the mixer starts or stops it.
std::shared_ptr<const engine::SoundData> steady(size_t frames, int16_t level) {
    auto sound = std::make_shared<engine::SoundData>();
    sound->samples.assign(frames * kMixChannels, level);
    return sound;
}

// The largest step between two neighbouring samples of the next `frames` frames, counting from
// `before`, the last sample of the buffer before them.
int largestStep(AudioMixer& mixer, size_t frames, int16_t& before) {
    std::vector<int16_t> out(frames * kMixChannels);
    mixer.mix(out.data(), frames);
    int step = 0;
    for (size_t i = 0; i < out.size(); i += kMixChannels) {
        step = std::max(step, std::abs(out[i] - before));
        before = out[i];
    }
    return step;
}

class SteadyTrack final : public engine::MusicStream {
  public:
    explicit SteadyTrack(int16_t level) : level_(level) {}
    size_t read(int16_t* out, size_t frames) override {
        std::fill(out, out + frames * kMixChannels, level_);
        return frames;
    }
    bool rewind() override { return true; }

  private:
    int16_t level_;
};

// A wave cut off mid-swing clicks: starts of music and every stop ramp instead of jumping, and a
// track giving way to the next leaves no silence between them.
TEST(AudioMixer, NothingStartsOrStopsWithAClick) {
    AudioMixer mixer;
    int16_t last = 0;
    // 12000 over the 220 frames of a fade in: steps of about 55; over the 1102 of a fade out, 11.
    const int smooth = 60;
    mixer.playMusic(std::make_unique<SteadyTrack>(12000), 1.0f, true);
    EXPECT_LE(largestStep(mixer, 1024, last), smooth) << "the music starts with a click";
    EXPECT_EQ(last, 12000);
    mixer.playMusic(std::make_unique<SteadyTrack>(-12000), 1.0f, true);
    EXPECT_LE(largestStep(mixer, 4096, last), 2 * smooth) << "the next track cuts in";
    EXPECT_EQ(last, -12000);
    mixer.pauseMusic();
    EXPECT_LE(largestStep(mixer, 1024, last), smooth) << "pausing the music clicks";
    EXPECT_LE(largestStep(mixer, 1024, last), smooth);
    EXPECT_EQ(last, 0);

    for (const bool pause : {false, true}) {
        const int ch = mixer.play(steady(100000, 9000), 1.0f, false);
        largestStep(mixer, 1024, last);
        EXPECT_EQ(last, 9000);
        pause ? mixer.pause(ch) : mixer.halt(ch);
        EXPECT_LE(largestStep(mixer, 1024, last), smooth) << (pause ? "pausing" : "stopping");
        EXPECT_LE(largestStep(mixer, 1024, last), smooth);
        EXPECT_EQ(last, 0);
        mixer.halt(ch);
    }
}

}  // namespace
