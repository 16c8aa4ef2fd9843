#pragma once

#include <optional>
#include <string>

// What the window's command line asks for.
struct AppOptions {
    std::string level = "Main Menu";  // the first scene
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;  // for developers: scenes from another folder
    // A size asked for with --windowed; otherwise the window fits the screen.
    std::optional<int> width;
    std::optional<int> height;
    // --fullscreen or --windowed; otherwise the choice remembered from the last run.
    std::optional<bool> fullscreen;
    double quitAfterSeconds = 0.0;  // 0 runs until the window closes
    bool frameStats = false;        // prints frame times as one JSON line at exit
    bool redrawEveryFrame = false;
    bool help = false;
    bool verbose = false;  // every log line on the terminal, not only the warnings
    bool version = false;
};

// Reads the arguments; returns an error message, or nothing when they are good.
std::optional<std::string> parseAppOptions(int argc, char** argv, AppOptions& out);
// The --help text; dataDir is the folder --data-dir asked for, if any.
std::string appHelp(const std::optional<std::string>& dataDir);
// The one line shown under an error in the arguments.
extern const char* const kAppUsage;
