/*
 * Holds the command line of the runner: its help text and the parser that fills a SimOptions. The
 * parser walks the arguments once from left to right, starting from the defaults in the struct, so
 * an option given twice keeps its last value. A failure ends the walk with nullopt and a message
 * in error, which the caller prints above the usage line. Nothing is opened or checked on disk
 * here.
 */
#include "sim/SimOptions.h"

#include <cstdlib>

#include "shell/ExitCodes.h"

namespace sim {

// A const at namespace scope is private to its file by default; the extern declaration in the
// included header is what lets main link to it.
const char* const kSimUsage =
    "usage: tessaroll-sim [OPTION]... (tessaroll-sim --help lists them)\n";

// The defaults named in this text are typed by hand and have to be changed together with the
// initializers in SimOptions, for instance 600 and maxSeconds.
std::string simHelp() {
    return std::string(
               "usage: tessaroll-sim [OPTION]...\n"
               "Plays a Tessaroll level without a window or sound, with fixed frame times, and\n"
               "prints one JSON line: scene, won, score, stars, lives, seconds, frames, digest,\n"
               "reports. The built-in auto-player steers through the pointer, as a finger would;\n"
               "the same seed gives the same line.\n"
               "\n"
               "Options:\n"
               "  --level NAME       the level to play (default \"Level 1\"); --scene is the same\n"
               "  --seed N           the seed of the game's and the auto-player's draws (default "
               "1)\n"
               "  --max-seconds S    stop after S game seconds unless the level ends first (600)\n"
               "  --frames N         play exactly N frames instead\n"
               "  --frame-time S     game seconds per frame (default 1/60)\n"
               "  --input FILE       play a recorded input script instead of the auto-player\n"
               "  --autoplay         with --input, the auto-player plays the levels the script\n"
               "                     opens (a script may wait: \"when scene NAME\", \"when shown\n"
               "                     OBJECT\")\n"
               "  --no-autoplay      play with no input at all\n"
               "  --data-dir DIR     keep the progress in DIR (default: in memory only)\n"
               "  --content-dir DIR  read scenes and levels from DIR\n"
               "  --verbose          show every log line, not only the warnings (the log of\n"
               "                     the run is tessaroll-sim.log in the data folder)\n"
               "  --help             show this text and exit\n"
               "  --version          show the version and exit\n"
               "\n") +
           shell::kExitCodesHelp;
}

namespace {
// The whole text has to be used up: "10s" stops strtod at the "s" and is refused.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}
}  // namespace

std::optional<SimOptions> parseOptions(int argc, char** argv, std::string& error) {
    SimOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value it takes, so the loop does not read that value again as an
        // option. As the last argument, an option finds nothing to take and error is set.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        double n = 0;
        // Parsing goes on after this flag, so "--help --bogus" still ends as an unknown argument.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--level" || arg == "--scene") {
            if (!value(o.scene)) {
                return std::nullopt;
            }
        } else if (arg == "--seed" || arg == "--frames" || arg == "--max-seconds" ||
                   arg == "--frame-time") {
            if (!value(v) || !number(v, n) || n < 0) {
                // A message from value() is kept: a closing "--seed" reports that it needs a
                // value, while "--seed x" reports that "x" is not a number. This relies on the
                // caller passing an empty error.
                error = error.empty() ? arg + " needs a number, not \"" + v + "\"" : error;
                return std::nullopt;
            }
            if (arg == "--seed") {
                o.seed = static_cast<uint64_t>(n);
            } else if (arg == "--frames") {
                o.frames = static_cast<int>(n);
            } else if (arg == "--max-seconds") {
                o.maxSeconds = static_cast<float>(n);
            } else {
                o.frameTime = static_cast<float>(n);
            }
        } else if (arg == "--data-dir") {
            // Read through v because value() fills a plain string and the field is an optional,
            // which stays empty unless the option is given.
            if (!value(v)) {
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (arg == "--content-dir") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.contentDir = v;
        } else if (arg == "--input") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.inputScript = v;
            o.autoPlay = false;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--no-autoplay") {
            o.autoPlay = false;
        } else if (arg == "--autoplay") {
            // A flag of its own rather than autoPlay, which --input clears; so "--autoplay --input
            // FILE" and the reverse order mean the same.
            o.autoPlayWithScript = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sim
