/*
 * Turns JSON values into typed component fields and throws FieldError when the type, shape or
 * range is wrong. The field's C++ type picks the read() overload; plain numbers, vectors and
 * colour arrays all pass through number() or integer(), which hold the range checks. Sprites,
 * sounds and object references are looked up through the FieldReader.
 */
#include "engine/scene/FieldValues.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine::fields {

float number(const json& v) {
    if (!v.is_number()) {
        throw FieldError("expected a number, found " + v.dump());
    }
    const double d = v.get<double>();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. 1e39 fails here, since the largest float is about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
        throw FieldError("number out of range: " + v.dump());
    }
    return static_cast<float>(d);
}

int64_t integer(const json& v, int64_t low, int64_t high) {
    // The JSON library stores 3.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!v.is_number_integer()) {
        throw FieldError("expected an integer, found " + v.dump());
    }
    // Must be tested before the signed reads below: 9223372036854775808 would wrap to a negative
    // int64 and could pass the bounds.
    const bool tooLarge =
        v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    if (tooLarge || v.get<int64_t>() < low || v.get<int64_t>() > high) {
        throw FieldError("integer out of range: " + v.dump());
    }
    return v.get<int64_t>();
}

void read(const json& v, bool& out, FieldReader&) {
    if (!v.is_boolean()) {
        throw FieldError("expected true or false, found " + v.dump());
    }
    out = v.get<bool>();
}
void read(const json& v, int32_t& out, FieldReader&) {
    out = static_cast<int32_t>(integer(v, INT32_MIN, INT32_MAX));
}
void read(const json& v, int64_t& out, FieldReader&) {
    out = integer(v, INT64_MIN, INT64_MAX);
}
void read(const json& v, float& out, FieldReader&) {
    out = number(v);
}
void read(const json& v, std::string& out, FieldReader&) {
    if (!v.is_string()) {
        throw FieldError("expected a text, found " + v.dump());
    }
    out = v.get<std::string>();
}
// Null clears the value, which keeps "no text" distinct from an empty string.
void read(const json& v, std::optional<std::string>& out, FieldReader& r) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    std::string s;
    read(v, s, r);
    out = s;
}
// A bad item can throw after earlier ones were written to `out`. The callers pass a local array,
// so their field keeps its old value.
static void readArray(const json& v, float* out, size_t n, const char* what) {
    if (!v.is_array() || v.size() != n) {
        throw FieldError(std::string("expected ") + what + ", found " + v.dump());
    }
    for (size_t i = 0; i < n; ++i) {
        out[i] = number(v[i]);
    }
}
void read(const json& v, Vec2& out, FieldReader&) {
    float f[2];
    readArray(v, f, 2, "[x, y]");
    out = {f[0], f[1]};
}
void read(const json& v, Vec3& out, FieldReader&) {
    float f[3];
    readArray(v, f, 3, "[x, y, z]");
    out = {f[0], f[1], f[2]};
}
void read(const json& v, Quat& out, FieldReader&) {
    float f[4];
    readArray(v, f, 4, "[x, y, z, w]");
    out = {f[0], f[1], f[2], f[3]};
}
void read(const json& v, Color& out, FieldReader&) {
    out = parseColor(v);
}
// Null is a valid value meaning no sprite, while a path that finds nothing is an error. The sound
// reader below follows the same rule.
void read(const json& v, std::shared_ptr<const Sprite>& out, FieldReader& r) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        throw FieldError("expected a sprite path, found " + v.dump());
    }
    out = r.resources().sprite(v.get<std::string>());
    if (!out) {
        throw FieldError("no sprite at \"" + v.get<std::string>() + "\"");
    }
}
void read(const json& v, std::shared_ptr<const AudioClip>& out, FieldReader& r) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        throw FieldError("expected a sound path, found " + v.dump());
    }
    out = r.resources().audioClip(v.get<std::string>());
    if (!out) {
        throw FieldError("no sound at \"" + v.get<std::string>() + "\"");
    }
}
// For a null value `path` is left untouched.
GameObject* referencedObject(const json& v, FieldReader& r, std::string& path) {
    if (v.is_null()) {
        return nullptr;
    }
    if (!v.is_string()) {
        throw FieldError("expected an object path, found " + v.dump());
    }
    path = v.get<std::string>();
    GameObject* object = r.object(path);
    if (object == nullptr) {
        throw FieldError("reference to \"" + path + "\", which the scene lacks");
    }
    return object;
}

size_t listSize(const json& v) {
    if (!v.is_array()) {
        throw FieldError("expected a list, found " + v.dump());
    }
    return v.size();
}

// Does no bounds check: `i` must be below listSize(v). Together the two functions let the header's
// list template work with only the JSON forward declarations.
const json& listItem(const json& v, size_t i) {
    return v[i];
}

Color parseColor(const json& v) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                char* end = nullptr;
                unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
                // strtoul stops at the first character that is not a hex digit, so "#12345g"
                // leaves `end` short of the terminator and reaches the error below.
                if (end != nullptr && *end == '\0') {
                    // Six digits get an opaque alpha appended, so both forms unpack alike:
                    // "#ff8000" becomes ff8000ff, giving red 1, green 128/255 (about 0.5), blue 0
                    // and alpha 1.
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
    // Array components are used as given, neither divided by 255 nor clamped; with three of them
    // alpha is 1.
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color c{number(v[0]), number(v[1]), number(v[2]), v.size() == 4 ? number(v[3]) : 1.0f};
        return c;
    }
    throw FieldError("expected a colour [r, g, b, a] or \"#rrggbb\", found " + v.dump());
}

}  // namespace engine::fields
