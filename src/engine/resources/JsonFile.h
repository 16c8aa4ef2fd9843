#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A content file that is too large, too deeply nested or not JSON; the message says which.
class JsonFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Limits for content documents: far above anything the game ships, low enough that a damaged or
// hostile file cannot exhaust the stack or the memory of the code that walks it.
struct JsonLimits {
    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxDepth = 64;
};

// Parses a JSON text within the limits; throws JsonFileError otherwise. Brackets inside strings
// do not count towards the depth.
nlohmann::json parseLimitedJson(const std::string& text);

// Reads and parses a JSON file within the limits; throws JsonFileError naming the file.
nlohmann::json readJsonFile(const std::string& path);

// The same, parsed once for the whole process while the file's text stays the same: for content
// that every world of a run reads again (the templates all levels include).
std::shared_ptr<const nlohmann::json> readJsonFileShared(const std::string& path);

}  // namespace engine
