/*
 * Plays short generated tones through the SDL audio backend and watches the results from both
 * ends: the AudioSource component and the backend's mixer. The fixture opens a device, hands the
 * backend to a world as a raw pointer and creates sources in that world, so the world has to go
 * before the backend. Sound advances in real time, which is why the tests sleep or poll instead of
 * stepping frames. The clips last 0.08 seconds, so a 200 ms wait is two and a half times their
 * length.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "OutputFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/Log.h"

using namespace outputtest;

namespace {

// A mono 16-bit sine tone as a WAV file.
void writeTone(const fs::path& file, double seconds) {
    // Builds the header by hand from the sample count: 0.08 seconds gives 3528 samples, so 7056
    // data bytes and a RIFF size of 7092. The integers are written in the host's byte order, which
    // matches the WAV format on little-endian machines.
    fs::create_directories(file.parent_path());
    const int rate = 44100;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format tag 1 is uncompressed PCM, and the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then bytes per frame: a mono frame is a single two-byte sample. Both must
    // change if the channels or the sample width do.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440.0 / rate))));
    }
}

// Waits, on the real clock the dummy device plays by, until the condition holds or time runs out.
bool eventually(const std::function<bool()>& condition, double seconds = 3.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the deadline, so a condition that came true during the last sleep still
    // counts.
    return condition();
}

class SdlAudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already chosen in the environment. This runs before the first
        // fixture is constructed, and so before a device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        writeTone(fs::path(ProbeAssets::get().dir()) / "Sounds/beep.wav", 0.08);
        writeTone(fs::path(ProbeAssets::get().dir()) / "Sounds/Music/tune.wav", 0.08);
    }

    // The backend is made first because the world's configuration takes its plain pointer. EXPECT
    // is used since ASSERT cannot return from a constructor.
    SdlAudioTest() {
        std::string error;
        backend = std::make_unique<engine::SdlAudioBackend>();
        EXPECT_TRUE(backend->openDevice(error)) << error;
        engine::WorldConfig config = probeConfig();
        config.audio = backend.get();
        world = std::make_unique<engine::World>(config);
    }
    // The world still refers to the backend, so it is released first. After a test that has
    // already reset it, this does nothing.
    ~SdlAudioTest() override { world.reset(); }

    // Sets the music and loop flags before the clip and before play(). The world owns the
    // component, so the returned reference must not be used once its object is destroyed.
    engine::AudioSource& source(const char* clip, bool music = false, bool loop = false) {
        auto* s = world->createObject(clip).addComponent<engine::AudioSource>();
        s->music_ = music;
        s->loop_ = loop;
        s->setClip(world->resources().audioClip(clip));
        return *s;
    }

    std::unique_ptr<engine::SdlAudioBackend> backend;
    std::unique_ptr<engine::World> world;
};

TEST_F(SdlAudioTest, AClipPlaysAndReportsWhenItHasFinished) {
    ASSERT_NE(backend, nullptr);
    engine::AudioSource& s = source("Sounds/beep");
    ASSERT_NE(s.clip(), nullptr);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(eventually([&] { return !s.isPlaying(); })) << "a one-shot clip ends by itself";
    s.play();
    EXPECT_TRUE(s.isPlaying()) << "and plays again";
}

TEST_F(SdlAudioTest, ASoundWaitsNoMoreThanOneShortBufferForTheDevice) {
    ASSERT_TRUE(backend->hasDevice());
    EXPECT_GT(backend->bufferSeconds(), 0.0);
    // At 44100 Hz, for instance, a buffer of 1024 frames lasts 0.0232 seconds and passes, while
    // 2048 frames would not.
    EXPECT_LE(backend->bufferSeconds(), 0.0235) << "an effect would lag its cause";
}

TEST_F(SdlAudioTest, PauseStopVolumeAndLoopAct) {
    ASSERT_NE(backend, nullptr);
    engine::AudioSource& s = source("Sounds/beep", false, true);
    s.play();
    s.setVolume(0.5f);
    EXPECT_FLOAT_EQ(backend->mixer().volume(s.channel), 0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(s.isPlaying()) << "a looping clip outlasts its length";
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Remembered before stop(), so the mixer can be asked about the same channel whatever stop()
    // does to the component's field.
    int channel = s.channel;
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(backend->mixer().playing(channel));
}

TEST_F(SdlAudioTest, MusicStreamsOneTrackAtATime) {
    ASSERT_NE(backend, nullptr);
    engine::AudioSource& menu = source("Sounds/Music/tune", true, true);
    engine::AudioSource& level = source("Sounds/Music/tune", true, true);
    menu.play();
    EXPECT_TRUE(menu.isPlaying());
    EXPECT_TRUE(backend->mixer().musicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(menu.isPlaying()) << "looping music goes on past its end";
    // The first source is not told to stop. Its isPlaying() has to turn false because another
    // source now has the single music stream.
    level.play();
    EXPECT_TRUE(level.isPlaying());
    EXPECT_FALSE(menu.isPlaying()) << "the new track took the stream";
    level.pause();
    EXPECT_FALSE(level.isPlaying());
    level.play();
    EXPECT_TRUE(level.isPlaying());
}

TEST_F(SdlAudioTest, RemovingTheObjectSilencesItsSound) {
    ASSERT_NE(backend, nullptr);
    engine::AudioSource& s = source("Sounds/beep", false, true);
    s.play();
    int channel = s.channel;
    // Makes sure the sound really had a channel; otherwise the last check could pass for one that
    // never started. The number is copied because the component may be gone after the step.
    ASSERT_GE(channel, 0);
    world->destroy(s.gameObject());
    world->stepFrames(1);
    EXPECT_FALSE(backend->mixer().playing(channel));
}

TEST_F(SdlAudioTest, ASoundStartedBeforeTheDeviceOpensPlaysOnceItOpens) {
    // The dummy driver has one device: the fixture's gives way.
    world.reset();
    // Released after the world that points to it, in the same order as the fixture's destructor.
    backend.reset();
    // Declared before the world that uses it, so it is destroyed after that world.
    engine::SdlAudioBackend late;
    engine::WorldConfig config = probeConfig();
    config.audio = &late;
    engine::World lateWorld(config);
    auto* s = lateWorld.createObject("beep").addComponent<engine::AudioSource>();
    s->setClip(lateWorld.resources().audioClip("Sounds/beep"));
    s->play();
    // More than twice the clip's length: had time been counted without a device, the sound would
    // be over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(s->isPlaying()) << "without a device nothing has played it yet";
    std::string error;
    ASSERT_TRUE(late.openDevice(error)) << error;
    EXPECT_TRUE(eventually([&] { return !s->isPlaying(); })) << "the device played it through";
}

TEST_F(SdlAudioTest, AnUnreadableClipIsALogLine) {
    ASSERT_NE(backend, nullptr);
    std::ofstream(fs::path(ProbeAssets::get().dir()) / "Sounds/broken.wav") << "not a sound";
    // Capturing begins before the clip is requested, so the line is caught whether loading happens
    // in setClip() or in play().
    engine::LogCapture log;
    engine::AudioSource& s = source("Sounds/broken");
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.contains("audio: cannot load the sound"));
}

}  // namespace
