#include "engine/scene/FieldValues.h"

#include <cstdlib>

namespace engine::fields {

Color parseColor(const json& v) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                char* end = nullptr;
                unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
                if (end != nullptr && *end == '\0') {
                    if (s.size() == 7) {
                        bits = (bits << 8) | 0xff;
                    }
                    return {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f,
                            ((bits >> 8) & 0xff) / 255.0f, (bits & 0xff) / 255.0f};
                }
            }
        }
        throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + v.dump());
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color c{number(v[0]), number(v[1]), number(v[2]), v.size() == 4 ? number(v[3]) : 1.0f};
        return c;
    }
    throw FieldError("expected a colour [r, g, b, a] or \"#rrggbb\", found " + v.dump());
}

}  // namespace engine::fields
