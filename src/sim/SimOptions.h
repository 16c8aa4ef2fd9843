#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct SimOptions {
    std::string scene = "Level 1";
    uint64_t seed = 1;
    int frames = -1;            // a fixed number of frames; -1 plays until done or max seconds
    float maxSeconds = 600.0f;  // game seconds
    float frameTime = 1.0f / 60.0f;
    bool autoPlay = true;
    bool verbose = false;             // every log line on the terminal, not only the warnings
    bool autoPlayWithScript = false;  // --autoplay: the auto-player plays the levels a script opens
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> inputScript;
    bool help = false;
    bool version = false;
};

// The --help text.
std::string simHelp();
// The one line shown under an error in the arguments.
extern const char* const kSimUsage;

// Parses the command line; on a bad argument returns nullopt and fills error.
std::optional<SimOptions> parseOptions(int argc, char** argv, std::string& error);

}  // namespace sim
