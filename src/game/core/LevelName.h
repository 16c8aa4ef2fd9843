#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The scene name cut at every blank; two blanks in a row give an empty word, as the level rules
// count words that way.
std::vector<std::string> splitSceneName(const std::string& sceneName);

// The whole number in the second word of a level scene's name ("Level 12", "Level 15 Boss"), if it
// is one that fits in 32 bits.
std::optional<int32_t> levelNumber(const std::string& sceneName);

// Whether a level number indexes the progress record's 500 levels.
bool isRecordedLevel(int32_t level);

}  // namespace core
