/*
 * Runs the simulator as a child process once per seed, reads the JSON object on the last line of
 * its output and fills a row, stopping at the first win. A later try that gives a result
 * overwrites the figures of the one before.
 */
#include "LevelRun.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "Spawn.h"

namespace levelcheck {

int levelNumber(const std::string& scene) {
    static const std::regex name(R"(Level (\d+)( Boss)?)");
    std::smatch m;
    // The whole name must match, so "Level 12b" gives 0.
    return std::regex_match(scene, m, name) ? std::stoi(m[1].str()) : 0;
}

LevelRow playLevel(const std::string& sim, const std::string& scene, int seeds, double maxSeconds) {
    LevelRow row;
    row.level = levelNumber(scene);
    row.scene = scene;
    for (int seed = 1; seed <= seeds && !row.won; ++seed) {
        int status = 0;
        const std::string out = capture({sim, "--level", scene, "--seed", std::to_string(seed),
                                         "--max-seconds", std::to_string(maxSeconds)},
                                        status);
        row.seed = seed;
        row.tries = seed;
        // The outcome is the runner's last line.
        auto end = out.find_last_not_of('\n');
        auto start = end == std::string::npos ? std::string::npos : out.rfind('\n', end);
        const std::string line =
            end == std::string::npos ? "" : out.substr(start == std::string::npos ? 0 : start + 1);
        // With exceptions off, bad or empty text gives a discarded value, which is not an object
        // and so counts as a failed run.
        auto doc = nlohmann::json::parse(line, nullptr, false);
        if (status != 0 || !doc.is_object()) {
            row.error = "the runner failed (status " + std::to_string(status) + ")";
            continue;
        }
        row.won = doc.value("won", false);
        row.seconds = doc.value("seconds", 0.0);
        row.stars = doc.value("stars", 0);
        // A win with 1 life left is 1 lost; a run not won reports 0.
        row.livesLost = row.won ? 2 - doc.value("lives", 2) : 0;
    }
    return row;
}

}  // namespace levelcheck
