#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "game/progress/Helper.h"

// What the game really plays: the window game runs for a moment with SDL's disk audio driver,
// which writes the mixed output to a file, and the file is measured.
namespace {

namespace fs = std::filesystem;

// The loudness (root mean square of the 16-bit samples) of what the game played in `seconds`
// of `scene`, with the music switch stored as `musicOn`.
double playedLoudness(const std::string& scene, bool musicOn, const std::string& tag) {
    const fs::path dir =
        fs::temp_directory_path() / ("tessaroll-audio-" + std::to_string(::getpid()) + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        engine::SqliteStore store(engine::DataFolder::storeFile(dir.string()));
        SaveState record;
        record.musicOn = musicOn;
        store.set("save", Helper::Serilaize(record));
    }
    const fs::path out = dir / "mixed.raw";
    const std::string command =
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + out.string() + "' SDL_VIDEODRIVER=dummy '" +
        TESSAROLL_BINARY_DIR + "/src/tessaroll' --level '" + scene +
        "' --quit-after 1.5 --data-dir '" + dir.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    const size_t n = bytes.size() / 2;
    EXPECT_GT(n, 44100u) << "less than half a second of output";
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        int16_t s = 0;
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        sum += static_cast<double>(s) * s;
    }
    return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

TEST(MusicOutput, LevelsAndMenusPlayMusicAndTheSwitchSilencesIt) {
    struct Case {
        const char* scene;
        bool musicOn;
    };
    for (const Case& c : {Case{"Level 1", true}, Case{"Main Menu", true}, Case{"Level 1", false},
                          Case{"Main Menu", false}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.musicOn ? ", music on" : ", music off"));
        const double loudness =
            playedLoudness(c.scene, c.musicOn, std::to_string(c.musicOn) + c.scene[0]);
        if (c.musicOn) {
            EXPECT_GT(loudness, 500.0);
        } else {
            EXPECT_LT(loudness, 1.0);
        }
    }
}

}  // namespace
