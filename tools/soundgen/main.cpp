// soundgen: renders one sound recipe into a clip, or checks a folder of built clips.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_file.h"
#include "check.h"
#include "music_recipe.h"
#include "sound_recipe.h"

namespace {

// writeOgg hands this to vorbis_encode_init_vbr as the base quality, a scale from -0.1 to 1.0, so
// raising it makes larger music files.
constexpr float kMusicQuality = 0.3f;

int usage() {
    std::fprintf(stderr,
                 "usage: soundgen RECIPE.sound OUT.wav\n"
                 "       soundgen RECIPE.music OUT.ogg|OUT.wav\n"
                 "       soundgen --check ASSET_DIR CLIP...\n");
    return 2;
}

// The recipe's extension alone picks the renderer. Whatever the renderer returns is repacked as
// interleaved samples, the layout writeOgg reads back by frame and channel.
soundgen::Audio render(const std::filesystem::path& recipe) {
    soundgen::Audio audio;
    if (recipe.extension() == ".sound") {
        audio.channels = 1;
        const std::vector<float> mono = soundgen::renderSound(recipe.string());
        audio.samples.assign(mono.begin(), mono.end());
    } else if (recipe.extension() == ".music") {
        const soundgen::Mix mix = soundgen::renderMusic(recipe.string());
        audio.channels = 2;
        audio.samples.resize(mix.frames() * 2);
        // Frame i fills slots 2i and 2i+1, so frame 3 lands in samples 6 and 7, left first.
        for (size_t i = 0; i < mix.frames(); ++i) {
            audio.samples[2 * i] = mix.left[i];
            audio.samples[2 * i + 1] = mix.right[i];
        }
    } else {
        throw std::runtime_error(recipe.string() + ": expected a .sound or .music recipe");
    }
    return audio;
}

}  // namespace

// Exit codes tell a build what happened: 0 for success, 1 for a failed check or a caught
// exception, 2 for wrong arguments.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "--check") {
            // Needs the flag, the folder and at least one clip, so the clip list below is not
            // empty.
            if (args.size() < 3) {
                return usage();
            }
            const std::vector<std::string> clips(args.begin() + 2, args.end());
            return soundgen::checkClips(args[1], clips) == 0 ? 0 : 1;
        }
        if (args.size() != 2) {
            return usage();
        }
        const std::filesystem::path output(args[1]);
        const soundgen::Audio audio = render(args[0]);
        if (output.has_parent_path()) {
            std::filesystem::create_directories(output.parent_path());
        }
        // Written aside and renamed, so an interrupted build never leaves half a clip behind.
        const std::string partial = output.string() + ".part";
        // The format is chosen from the final name, because the partial path's own extension is
        // ".part".
        if (output.extension() == ".ogg") {
            soundgen::writeOgg(partial, audio, kMusicQuality);
        } else if (output.extension() == ".wav") {
            soundgen::writeWav(partial, audio);
        } else {
            throw std::runtime_error(output.string() + ": expected a .wav or .ogg output");
        }
        // Reached only when the writer returned normally, so a writer that throws leaves an
        // earlier clip under the final name untouched.
        std::filesystem::rename(partial, output);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
}
