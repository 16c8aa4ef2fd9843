/*
 * Connects audio sources to the mixer and the mixer to an SDL device. Calls from sources start,
 * pause and stop sounds in mixer_, while SDL pulls the mixed result through fillFromMixer() on its
 * own thread once openDevice() has succeeded. channelOwner_ and musicOwner_ remember which source
 * started what, so a request from a source whose channel or music has since gone to another
 * changes nothing.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// SDL gives the size in bytes; a stereo 16-bit frame takes four, so 4096 bytes ask for 1024
// frames.
void fillFromMixer(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->mix(
        reinterpret_cast<int16_t*>(stream),
        static_cast<size_t>(bytes) / (sizeof(int16_t) * kMixChannels));
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    // Closing the device ends the callbacks while mixer_, which they reach through userdata, still
    // exists.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackend::openDevice(std::string& error) {
    if (device_ != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    // A sound starts within one buffer of its call: 1024 frames are 23 ms. The mixer keeps each
    // buffer cheap, so the wakes this many buffers a second take cost little.
    want.samples = kDeviceBufferFrames;
    want.callback = fillFromMixer;
    want.userdata = &mixer_;
    // SDL converts to whatever the device really takes, so the mixer's format always holds.
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    bufferFrames_ = have.samples;
    // SDL opens a device paused, so the callbacks begin only with this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::shared_ptr<const SoundData> SdlAudioBackend::sound(const std::string& file) {
    auto it = sounds_.find(file);
    if (it != sounds_.end()) {
        return it->second;
    }
    std::string error;
    auto decoded = decodeSound(file, error);
    if (decoded == nullptr) {
        Log::warn("audio: cannot load the sound " + file + ": " + error);
    }
    return sounds_[file] = decoded;
}

// A source keeps its channel number after the mixer has given that channel to another. If A
// started on channel 3 and B was later put there, A.channel is still 3 but the owner is B, so A
// can no longer pause or halt it. The range test comes first because channel is -1 before a source
// has played.
bool SdlAudioBackend::ownsChannel(const AudioSource& source) const {
    return source.channel >= 0 && source.channel < kChannels &&
           channelOwner_[source.channel] == &source;
}

void SdlAudioBackend::play(AudioSource& source) {
    const AudioClip* clip = source.clip().get();
    if (clip == nullptr) {
        return;
    }
    if (source.isMusic()) {
        std::string error;
        // The new stream is opened before anything is replaced, so a failure leaves the current
        // music and its owner as they were.
        auto stream = MusicStream::open(clip->file, error);
        if (stream == nullptr) {
            Log::warn("audio: cannot open the music " + clip->file + ": " + error);
            return;
        }
        mixer_.playMusic(std::move(stream), source.volume(), source.loop());
        musicOwner_ = &source;
        return;
    }
    auto data = sound(clip->file);
    if (data == nullptr) {
        return;
    }
    // Playing again restarts the source's sound rather than layering a second copy.
    if (ownsChannel(source)) {
        mixer_.halt(source.channel);
        channelOwner_[source.channel] = nullptr;
    }
    int channel = mixer_.play(std::move(data), source.volume(), source.loop());
    channelOwner_[channel] = &source;
    source.channel = channel;
}

void SdlAudioBackend::pause(AudioSource& source) {
    if (source.isMusic()) {
        if (musicOwner_ == &source) {
            mixer_.pauseMusic();
        }
    } else if (ownsChannel(source)) {
        mixer_.pause(source.channel);
    }
}

void SdlAudioBackend::stop(AudioSource& source) {
    // Ownership decides here, not isMusic(), so a source whose music flag changed after it started
    // still releases what it holds.
    if (musicOwner_ == &source) {
        mixer_.haltMusic();
        musicOwner_ = nullptr;
    }
    if (ownsChannel(source)) {
        mixer_.halt(source.channel);
        channelOwner_[source.channel] = nullptr;
    }
    source.channel = -1;
}

void SdlAudioBackend::volumeChanged(AudioSource& source) {
    if (musicOwner_ == &source) {
        mixer_.setMusicVolume(source.volume());
    }
    if (ownsChannel(source)) {
        mixer_.setVolume(source.channel, source.volume());
    }
}

bool SdlAudioBackend::stillPlaying(const AudioSource& source) {
    if (source.isMusic()) {
        return musicOwner_ == &source && mixer_.musicPlaying();
    }
    return ownsChannel(source) && mixer_.playing(source.channel);
}

void SdlAudioBackend::sourceRemoved(AudioSource& source) {
    // Forgetting the address matters as well as the silence: a later source created at the same
    // address would otherwise match musicOwner_.
    stop(source);
}

}  // namespace engine
