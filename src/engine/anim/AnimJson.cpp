/*
 * Checked readers for the animation parsers. Each tests the JSON type before it converts, and
 * throws AnimContentError with the caller's `where` in front.
 */
#include "engine/anim/AnimJson.h"

#include <algorithm>

namespace engine::animjson {

using nlohmann::json;

// Also serves as the type check: once it returns, the caller can look up keys knowing that `doc`
// is an object.
void allowOnly(const json& doc, std::initializer_list<const char*> keys, const std::string& where) {
    if (!doc.is_object()) {
        throw AnimContentError(where + ": expected an object, found " + doc.dump());
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
            throw AnimContentError(where + ": unknown key \"" + it.key() + "\"");
        }
    }
}

float number(const json& v, const std::string& where) {
    if (!v.is_number()) {
        throw AnimContentError(where + ": expected a number, found " + v.dump());
    }
    return v.get<float>();
}

// `required` matters only when the key is absent. A key that is present must hold a string, so
// null is an error even for an optional text.
std::string text(const json& doc, const char* key, const std::string& where, bool required) {
    if (!doc.contains(key)) {
        if (required) {
            throw AnimContentError(where + ": \"" + key + "\" is missing");
        }
        return "";
    }
    if (!doc[key].is_string()) {
        throw AnimContentError(where + ": \"" + key + "\" must be a text, found " +
                               doc[key].dump());
    }
    return doc[key].get<std::string>();
}

}  // namespace engine::animjson
