#include "sim/SimOptions.h"

#include <cstdlib>

namespace sim {

namespace {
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
        if (arg == "--level" || arg == "--scene") {
            if (!value(o.scene)) {
                return std::nullopt;
            }
        } else if (arg == "--seed" || arg == "--frames" || arg == "--max-seconds" ||
                   arg == "--frame-time") {
            if (!value(v) || !number(v, n) || n < 0) {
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
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sim
