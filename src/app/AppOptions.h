#pragma once

#include <optional>
#include <string>

// What the window's command line asks for.
struct AppOptions {
    std::string level = "Level 1";  // the first scene, until the menus exist
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;  // for developers: scenes from another folder
    int width = 540;
    int height = 960;
    double quitAfterSeconds = 0.0;  // 0 runs until the window closes
    bool frameStats = false;        // prints frame times as one JSON line at exit
    bool redrawEveryFrame = false;
    bool help = false;
    bool verbose = false;  // every log line on the terminal, not only the warnings
};

// Reads the arguments; returns an error message, or nothing when they are good.
std::optional<std::string> parseAppOptions(int argc, char** argv, AppOptions& out);
extern const char* const kAppUsage;
