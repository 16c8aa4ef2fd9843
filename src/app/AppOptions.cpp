/*
 * Turns the command line into an AppOptions and builds the --help text. parseAppOptions walks the
 * arguments once, left to right, and stops at the first bad one with a message for the caller to
 * print; the options may be partly filled by then, so they count only when no message comes back.
 * Help and version are merely noted as flags, so arguments after them are still checked and
 * --data-dir counts wherever it stands. appHelp uses that folder to name the progress file.
 */
#include "AppOptions.h"

#include <cstdlib>
#include <cstring>

#include "engine/store/DataFolder.h"
#include "shell/ExitCodes.h"

const char* const kAppUsage = "usage: tessaroll [OPTION]... (tessaroll --help lists them)\n";

namespace {
// Splits at the first 'x' and writes width and height only on success: 540x960 gives 540 and 960.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the 'x', which refuses 54ax960. An empty half passes
    // the end checks, because strtol then stops where it began, but it yields 0 and fails the
    // range check below.
    if (end != text.c_str() + x) {
        return false;
    }
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
}  // namespace

std::string appHelp(const std::optional<std::string>& dataDir) {
    std::string text =
        "usage: tessaroll [OPTION]...\n"
        "Tessaroll, a portrait ball-and-paddle arcade game.\n"
        "\n"
        "Options:\n"
        "  --level NAME          start in that level, such as \"Level 2\" or \"Level 15 Boss\"\n"
        "  --fullscreen          start in fullscreen (the choice is remembered)\n"
        "  --windowed WxH        start in a window of that size, such as 540x960\n"
        "  --data-dir DIR        keep the progress in DIR\n"
        "  --content-dir DIR     for developers: read scenes and levels from DIR\n"
        "  --quit-after SECONDS  for tests: close after that many seconds\n"
        "  --frame-stats         for benchmarks: print the frame times as JSON at exit\n"
        "  --redraw-every-frame  for benchmarks: draw every frame, changed or not\n"
        "  --verbose             show every log line here, not only the warnings\n"
        "  --help                show this text and exit\n"
        "  --version             show the version and exit\n"
        "\n"
        "Controls:\n"
        "  mouse or finger   slide the paddle; before a launch, aim and release to launch\n"
        "  Escape, Back      pause and resume a level\n"
        "  F11, Alt+Enter    fullscreen on and off\n"
        "  Ctrl+Q            quit\n"
        "A level pauses by itself when the window loses focus or is minimised.\n"
        "\n"
        "Progress is kept in ";
    text += engine::DataFolder::storeFile(engine::DataFolder::locate(dataDir));
    text +=
        "\n(--data-dir DIR or the environment variable TESSAROLL_DATA_DIR put it elsewhere);\n"
        "the log of the last runs is tessaroll.log beside it.\n"
        "\n";
    text += shell::kExitCodesHelp;
    return text;
}

std::optional<std::string> parseAppOptions(int argc, char** argv, AppOptions& out) {
    bool askedFullscreen = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like, so "--level --help" asks for a level
        // called "--help". It advances the loop's own i, or the value would be read again as an
        // option.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--fullscreen") {
            askedFullscreen = true;
        } else if (arg == "--frame-stats") {
            out.frameStats = true;
        } else if (arg == "--redraw-every-frame") {
            out.redrawEveryFrame = true;
        } else if (arg == "--level" || arg == "--data-dir" || arg == "--content-dir" ||
                   arg == "--windowed" || arg == "--quit-after") {
            if (!value(v)) {
                return arg + " needs a value";
            }
            if (arg == "--level") {
                out.level = v;
            } else if (arg == "--data-dir") {
                out.dataDir = v;
            } else if (arg == "--content-dir") {
                out.contentDir = v;
            } else if (arg == "--windowed") {
                int w = 0;
                int h = 0;
                if (!parseSize(v, w, h)) {
                    return "--windowed wants WIDTHxHEIGHT, such as 540x960, not \"" + v + "\"";
                }
                out.width = w;
                out.height = h;
            } else {
                char* end = nullptr;
                out.quitAfterSeconds = std::strtod(v.c_str(), &end);
                // strtod stops at the first character it cannot use, so 2.5 passes and 5s is
                // refused.
                if (*end != '\0' || out.quitAfterSeconds < 0.0) {
                    return "--quit-after wants a number of seconds, not \"" + v + "\"";
                }
            }
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    // Tested after the loop so that the order of the two options does not matter. Width alone
    // stands for --windowed, which sets width and height together.
    if (askedFullscreen && out.width) {
        return "--fullscreen and --windowed ask for different things; give one of them";
    }
    // Stays empty when neither option was given, and main then falls back on the remembered
    // choice. --windowed stores false, which main remembers for the next run.
    if (askedFullscreen || out.width) {
        out.fullscreen = askedFullscreen;
    }
    return std::nullopt;
}
