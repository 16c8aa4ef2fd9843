/*
 * Chooses between Ogg Vorbis and WAV by a file's first four bytes, not its extension, and brings
 * both to the mixer's format through SampleConverter. decodeSound() returns the whole sound, while
 * MusicStream::open() returns a stream that decodes Vorbis during read() but a WAV entirely
 * beforehand. A VorbisStream must be opened successfully before it is read or rewound, since
 * open() creates the converter that both use.
 */
#include "engine/audio/SoundData.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/audio/SampleConverter.h"
#include "engine/audio/WavFile.h"

namespace engine {

namespace {

// A file that is missing or shorter than four bytes also gives false, so it goes on to the WAV
// reader, which supplies the error text.
bool hasOggSignature(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::memcmp(magic, "OggS", 4) == 0;
}

// An Ogg Vorbis file decoded as it is read.
class VorbisStream final : public MusicStream {
  public:
    ~VorbisStream() override {
        // ov_clear() may only be called on a file that ov_fopen() accepted, so a failed open
        // leaves nothing to release here.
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
            std::make_unique<SampleConverter>(info->channels, static_cast<int>(info->rate));
        return true;
    }

    size_t read(int16_t* out, size_t frames) override {
        // Decoding a good stretch at once, rather than a little every buffer, keeps the decoder's
        // code and tables warm and lets the sound thread sleep through most wakes.
        if (converter_->available() < frames) {
            // The stretch is kMixRate / 4 = 11025 frames, a quarter of a second, so with reads of
            // 1024 frames one refill serves at least ten of them. At the end of the track the loop
            // stops early and get() returns what is left.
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
        // Frames converted before the seek would otherwise be heard ahead of the track's
        // beginning, and ended_ would keep read() from decoding again.
        converter_->clear();
        ended_ = false;
        return true;
    }

  private:
    static constexpr size_t kDecodeAheadFrames = kMixRate / 4;
    static constexpr int kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;

    size_t channels() { return static_cast<size_t>(ov_info(&file_, -1)->channels); }

    void decodeSome() {
        // ov_read() fills this with bytes that are then read as 16-bit samples, hence the
        // alignment. It may return less than the buffer holds, so the frame count comes from got.
        alignas(int16_t) char buffer[16384];
        int section = 0;
        long got = ov_read(&file_, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
        if (got == OV_HOLE) {
            return;  // a gap in the data; decoding goes on after it
        }
        // Zero is the end of the file; an error other than a hole ends the track the same way.
        // finish() releases the frames the resampler was holding back for a successor.
        if (got <= 0) {
            ended_ = true;
            converter_->finish();
            return;
        }
        converter_->put(reinterpret_cast<const int16_t*>(buffer),
                        static_cast<size_t>(got) / (sizeof(int16_t) * channels()));
    }

    OggVorbis_File file_{};
    bool opened_ = false;
    bool ended_ = false;
    std::unique_ptr<SampleConverter> converter_;
};

// A track decoded whole beforehand.
class DecodedStream final : public MusicStream {
  public:
    explicit DecodedStream(std::shared_ptr<const SoundData> sound) : sound_(std::move(sound)) {}

    size_t read(int16_t* out, size_t frames) override {
        // at_ never exceeds frames(), so the subtraction cannot wrap, and at the end n is 0.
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
    // Each pass makes room for a full chunk and trims it to what arrived; a short read marks the
    // end. A sound of 10000 frames comes as 4096, 4096 and 1808, while one of exactly 8192 takes a
    // third read that returns 0.
    do {
        size_t at = sound->samples.size();
        sound->samples.resize(at + chunk * kMixChannels);
        got = stream.read(sound->samples.data() + at, chunk);
        sound->samples.resize(at + got * kMixChannels);
    } while (got == chunk);
    return sound;
}

std::shared_ptr<const SoundData> decodeWav(const std::string& file, std::string& error) {
    std::optional<WavSamples> wav = readWav(file, error);
    if (!wav) {
        return nullptr;
    }
    SampleConverter converter(wav->channels, wav->rate);
    converter.put(wav->samples.data(), wav->samples.size() / static_cast<size_t>(wav->channels));
    // Nothing more will be put in, so after this available() is the final length and the buffer
    // below can be sized exactly.
    converter.finish();
    auto sound = std::make_shared<SoundData>();
    sound->samples.resize(converter.available() * kMixChannels);
    converter.get(sound->samples.data(), converter.available());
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
