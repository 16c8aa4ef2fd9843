#include "engine/resources/JsonFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/resources/FileText.h"
#include "engine/resources/QuickJson.h"
#include "engine/resources/SharedParses.h"

namespace engine {

namespace {

bool structural(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}

bool space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The text without the white space between its tokens, and the depth it nests to. The parser pays
// for every character and content is written indented, so this halves its work. Space between two
// tokens that could run together (two numbers, say) stays, so a bad text stays bad.
std::string compact(const std::string& text, int& deepest) {
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    deepest = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            // A string, copied whole.
            size_t j = i + 1;
            while (j < n && text[j] != '"') {
                j += text[j] == '\\' ? 2 : 1;
            }
            j = std::min(j, n - 1);
            out.append(text, i, j - i + 1);
            i = j;
            continue;
        }
        if (space(c)) {
            size_t j = i;
            while (j + 1 < n && space(text[j + 1])) {
                ++j;
            }
            if (!out.empty() && j + 1 < n && !structural(out.back()) && !structural(text[j + 1])) {
                out.push_back(' ');
            }
            i = j;
            continue;
        }
        if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

nlohmann::json parseLimitedJson(const std::string& text) {
    if (text.size() > JsonLimits::kMaxBytes) {
        throw JsonFileError("is " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(JsonLimits::kMaxBytes) + " a content file may hold");
    }
    if (auto quick = parseJsonQuickly(text, JsonLimits::kMaxDepth)) {
        return std::move(*quick);
    }
    int depth = 0;
    const std::string tight = compact(text, depth);
    if (depth > JsonLimits::kMaxDepth) {
        throw JsonFileError("nests arrays and objects more than " +
                            std::to_string(JsonLimits::kMaxDepth) + " deep");
    }
    try {
        return nlohmann::json::parse(tight);
    } catch (const nlohmann::json::exception&) {
        // The fault is reported from the text as written, with its own lines and columns.
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw JsonFileError(std::string("is not valid JSON: ") + e.what());
    }
}

namespace {

// The whole text of a content file; throws JsonFileError naming the file.
std::string readContentText(const std::string& path) {
    uint64_t size = 0;
    std::optional<std::string> text = readFileText(path, JsonLimits::kMaxBytes, &size);
    if (text) {
        return std::move(*text);
    }
    if (size > JsonLimits::kMaxBytes) {
        throw JsonFileError(path + ": is " + std::to_string(size) + " bytes, more than the " +
                            std::to_string(JsonLimits::kMaxBytes) + " a content file may hold");
    }
    throw JsonFileError(path + ": cannot be read");
}

nlohmann::json parseContentText(const std::string& path, const std::string& text) {
    try {
        return parseLimitedJson(text);
    } catch (const JsonFileError& e) {
        throw JsonFileError(path + ": " + e.what());
    }
}

}  // namespace

nlohmann::json readJsonFile(const std::string& path) {
    return parseContentText(path, readContentText(path));
}

std::shared_ptr<const nlohmann::json> readJsonFileShared(const std::string& path) {
    static SharedParses<nlohmann::json> parsed;
    const std::string text = readContentText(path);
    return parsed.get(path, text, [&] { return parseContentText(path, text); });
}

}  // namespace engine
