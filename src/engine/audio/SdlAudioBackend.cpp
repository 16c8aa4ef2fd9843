#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

namespace engine {

struct SdlAudioBackend::Mixer {
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<std::string, Mix_Music*> music;
    // Which source last started each channel; compared, never followed, so a source that went
    // away unannounced does no harm.
    std::vector<const AudioSource*> channelOwner =
        std::vector<const AudioSource*>(kChannels, nullptr);
    const AudioSource* musicOwner = nullptr;

    Mix_Chunk* chunk(const std::string& file) {
        auto it = chunks.find(file);
        if (it != chunks.end()) {
            return it->second;
        }
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (c == nullptr) {
            Log::warn("audio: cannot load the sound " + file + ": " + Mix_GetError());
        }
        return chunks[file] = c;
    }

    Mix_Music* stream(const std::string& file) {
        auto it = music.find(file);
        if (it != music.end()) {
            return it->second;
        }
        Mix_Music* m = Mix_LoadMUS(file.c_str());
        if (m == nullptr) {
            Log::warn("audio: cannot open the music " + file + ": " + Mix_GetError());
        }
        return music[file] = m;
    }
};

namespace {
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::make_unique<Mixer>()));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, c] : mixer_->chunks) {
        if (c != nullptr) {
            Mix_FreeChunk(c);
        }
    }
    for (auto& [file, m] : mixer_->music) {
        if (m != nullptr) {
            Mix_FreeMusic(m);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::ownsChannel(const AudioSource& source) const {
    return source.channel >= 0 && source.channel < kChannels &&
           mixer_->channelOwner[source.channel] == &source;
}

void SdlAudioBackend::play(AudioSource& source) {
    const AudioClip* clip = source.clip().get();
    if (clip == nullptr) {
        return;
    }
    if (source.isMusic()) {
        Mix_Music* m = mixer_->stream(clip->file);
        if (m == nullptr) {
            return;
        }
        Mix_VolumeMusic(mixerVolume(source.volume()));
        if (Mix_PlayMusic(m, source.loop() ? -1 : 1) != 0) {
            Log::warn(std::string("audio: cannot play the music ") + clip->file + ": " +
                      Mix_GetError());
            return;
        }
        mixer_->musicOwner = &source;
        return;
    }
    Mix_Chunk* c = mixer_->chunk(clip->file);
    if (c == nullptr) {
        return;
    }
    // Playing again restarts the source's sound rather than layering a second copy.
    if (ownsChannel(source)) {
        Mix_HaltChannel(source.channel);
    }
    int channel = Mix_PlayChannel(-1, c, source.loop() ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: the sound that has played longest gives way.
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, c, source.loop() ? -1 : 0);
        }
    }
    if (channel < 0 || channel >= kChannels) {
        source.channel = -1;
        return;
    }
    Mix_Volume(channel, mixerVolume(source.volume()));
    mixer_->channelOwner[channel] = &source;
    source.channel = channel;
}

void SdlAudioBackend::pause(AudioSource& source) {
    if (source.isMusic()) {
        if (mixer_->musicOwner == &source) {
            Mix_PauseMusic();
        }
    } else if (ownsChannel(source)) {
        Mix_Pause(source.channel);
    }
}

void SdlAudioBackend::stop(AudioSource& source) {
    if (mixer_->musicOwner == &source) {
        Mix_HaltMusic();
        mixer_->musicOwner = nullptr;
    }
    if (ownsChannel(source)) {
        Mix_HaltChannel(source.channel);
        mixer_->channelOwner[source.channel] = nullptr;
    }
    source.channel = -1;
}

void SdlAudioBackend::volumeChanged(AudioSource& source) {
    if (mixer_->musicOwner == &source) {
        Mix_VolumeMusic(mixerVolume(source.volume()));
    }
    if (ownsChannel(source)) {
        Mix_Volume(source.channel, mixerVolume(source.volume()));
    }
}

bool SdlAudioBackend::stillPlaying(const AudioSource& source) {
    if (source.isMusic()) {
        return mixer_->musicOwner == &source && Mix_PlayingMusic() != 0;
    }
    return ownsChannel(source) && Mix_Playing(source.channel) != 0;
}

void SdlAudioBackend::sourceRemoved(AudioSource& source) {
    stop(source);
}

}  // namespace engine
