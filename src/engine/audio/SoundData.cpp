#include "engine/audio/SoundData.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Converts audio of any SDL format, channel count and rate into the mixer's format.
class Converter {
  public:
    Converter(SDL_AudioFormat format, int channels, int rate)
        : stream_(SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                     kMixChannels, kMixRate)) {}
    ~Converter() {
        if (stream_ != nullptr) {
            SDL_FreeAudioStream(stream_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return stream_ != nullptr; }
    bool put(const void* data, size_t bytes) {
        return SDL_AudioStreamPut(stream_, data, static_cast<int>(bytes)) == 0;
    }
    // The input ends: what the converter still holds becomes available.
    void finish() { SDL_AudioStreamFlush(stream_); }
    size_t available() const {
        return static_cast<size_t>(SDL_AudioStreamAvailable(stream_)) / kFrameBytes;
    }
    size_t get(int16_t* out, size_t frames) {
        int got = SDL_AudioStreamGet(stream_, out, static_cast<int>(frames * kFrameBytes));
        return got > 0 ? static_cast<size_t>(got) / kFrameBytes : 0;
    }
    void clear() { SDL_AudioStreamClear(stream_); }

    static constexpr size_t kFrameBytes = sizeof(int16_t) * kMixChannels;

  private:
    SDL_AudioStream* stream_;
};

bool hasOggSignature(const std::string& file) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    char magic[4] = {};
    size_t got = SDL_RWread(in, magic, 1, sizeof magic);
    SDL_RWclose(in);
    return got == sizeof magic && std::memcmp(magic, "OggS", 4) == 0;
}

// An Ogg Vorbis file decoded as it is read.
class VorbisStream final : public MusicStream {
  public:
    ~VorbisStream() override {
        if (opened_) {
            ov_clear(&file_);
        }
    }

    bool open(const std::string& path, std::string& error) {
        if (ov_fopen(path.c_str(), &file_) != 0) {
            error = "not an Ogg Vorbis file";
            return false;
        }
        opened_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (info == nullptr) {
            error = "no Vorbis stream";
            return false;
        }
        converter_ =
            std::make_unique<Converter>(AUDIO_S16SYS, info->channels, static_cast<int>(info->rate));
        if (!converter_->ok()) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }

    size_t read(int16_t* out, size_t frames) override {
        // Decoding a good stretch at once, rather than a little every buffer, keeps the decoder's
        // code and tables warm and lets the sound thread sleep through most wakes.
        if (converter_->available() < frames) {
            const size_t wanted = std::max(frames, kDecodeAheadFrames);
            while (!ended_ && converter_->available() < wanted) {
                decodeSome();
            }
        }
        return converter_->get(out, frames);
    }

    bool rewind() override {
        if (ov_pcm_seek(&file_, 0) != 0) {
            return false;
        }
        converter_->clear();
        ended_ = false;
        return true;
    }

  private:
    static constexpr size_t kDecodeAheadFrames = kMixRate / 4;

    void decodeSome() {
        char buffer[16384];
        int section = 0;
        long got =
            ov_read(&file_, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (got == OV_HOLE) {
            return;  // a gap in the data; decoding goes on after it
        }
        if (got <= 0 || !converter_->put(buffer, static_cast<size_t>(got))) {
            ended_ = true;
            converter_->finish();
        }
    }

    OggVorbis_File file_{};
    bool opened_ = false;
    bool ended_ = false;
    std::unique_ptr<Converter> converter_;
};

// A track decoded whole beforehand.
class DecodedStream final : public MusicStream {
  public:
    explicit DecodedStream(std::shared_ptr<const SoundData> sound) : sound_(std::move(sound)) {}

    size_t read(int16_t* out, size_t frames) override {
        size_t n = std::min(frames, sound_->frames() - at_);
        std::copy_n(sound_->samples.data() + at_ * kMixChannels, n * kMixChannels, out);
        at_ += n;
        return n;
    }
    bool rewind() override {
        at_ = 0;
        return true;
    }

  private:
    std::shared_ptr<const SoundData> sound_;
    size_t at_ = 0;
};

std::shared_ptr<const SoundData> drain(MusicStream& stream) {
    auto sound = std::make_shared<SoundData>();
    const size_t chunk = 4096;
    size_t got = 0;
    do {
        size_t at = sound->samples.size();
        sound->samples.resize(at + chunk * kMixChannels);
        got = stream.read(sound->samples.data() + at, chunk);
        sound->samples.resize(at + got * kMixChannels);
    } while (got == chunk);
    return sound;
}

std::shared_ptr<const SoundData> decodeWav(const std::string& file, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &data, &bytes) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    Converter converter(spec.format, spec.channels, spec.freq);
    bool ok = converter.ok() && converter.put(data, bytes);
    SDL_FreeWAV(data);
    if (!ok) {
        error = SDL_GetError();
        return nullptr;
    }
    converter.finish();
    auto sound = std::make_shared<SoundData>();
    sound->samples.resize(converter.available() * kMixChannels);
    sound->samples.resize(converter.get(sound->samples.data(), converter.available()) *
                          kMixChannels);
    return sound;
}

}  // namespace

std::shared_ptr<const SoundData> decodeSound(const std::string& file, std::string& error) {
    if (!hasOggSignature(file)) {
        return decodeWav(file, error);
    }
    VorbisStream stream;
    if (!stream.open(file, error)) {
        return nullptr;
    }
    return drain(stream);
}

std::unique_ptr<MusicStream> MusicStream::open(const std::string& file, std::string& error) {
    if (hasOggSignature(file)) {
        auto stream = std::make_unique<VorbisStream>();
        if (!stream->open(file, error)) {
            return nullptr;
        }
        return stream;
    }
    auto sound = decodeWav(file, error);
    if (sound == nullptr) {
        return nullptr;
    }
    return std::make_unique<DecodedStream>(std::move(sound));
}

}  // namespace engine
