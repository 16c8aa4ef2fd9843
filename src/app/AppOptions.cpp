#include "AppOptions.h"

#include <cstdlib>
#include <cstring>

const char* const kAppUsage =
    "usage: tessaroll [--level NAME] [--data-dir DIR] [--windowed WxH]\n"
    "                 [--content-dir DIR] [--quit-after SECONDS] [--frame-stats] "
    "[--redraw-every-frame]\n"
    "                 [--verbose]\n";

namespace {
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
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

std::optional<std::string> parseAppOptions(int argc, char** argv, AppOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
                if (!parseSize(v, out.width, out.height)) {
                    return "--windowed wants WIDTHxHEIGHT, such as 540x960, not \"" + v + "\"";
                }
            } else {
                char* end = nullptr;
                out.quitAfterSeconds = std::strtod(v.c_str(), &end);
                if (*end != '\0' || out.quitAfterSeconds < 0.0) {
                    return "--quit-after wants a number of seconds, not \"" + v + "\"";
                }
            }
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    return std::nullopt;
}
