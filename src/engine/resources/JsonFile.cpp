#include "engine/resources/JsonFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace engine {

int jsonNestingDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json parseLimitedJson(const std::string& text) {
    if (text.size() > JsonLimits::kMaxBytes) {
        throw JsonFileError("is " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(JsonLimits::kMaxBytes) + " a content file may hold");
    }
    if (jsonNestingDepth(text) > JsonLimits::kMaxDepth) {
        throw JsonFileError("nests arrays and objects more than " +
                            std::to_string(JsonLimits::kMaxDepth) + " deep");
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw JsonFileError(std::string("is not valid JSON: ") + e.what());
    }
}

nlohmann::json readJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw JsonFileError(path + ": cannot be read");
    }
    // The size comes first, so a huge file is refused without loading it.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) {
        throw JsonFileError(path + ": cannot be read");
    }
    try {
        if (static_cast<uint64_t>(size) > JsonLimits::kMaxBytes) {
            throw JsonFileError("is " + std::to_string(size) + " bytes, more than the " +
                                std::to_string(JsonLimits::kMaxBytes) + " a content file may hold");
        }
        std::string text(static_cast<size_t>(size), '\0');
        in.read(text.data(), size);
        if (in.gcount() != size) {
            throw JsonFileError("cannot be read");
        }
        return parseLimitedJson(text);
    } catch (const JsonFileError& e) {
        throw JsonFileError(path + ": " + e.what());
    }
}

}  // namespace engine
