/*
 * Cuts a scene name into words and reads the level number from the second one, answering with no
 * number instead of an error when that word does not qualify.
 */
#include "game/core/LevelName.h"

#include <cctype>
#include <cstdlib>

#include "game/progress/SaveState.h"

namespace core {

std::vector<std::string> splitSceneName(const std::string& sceneName) {
    std::vector<std::string> words;
    std::string::size_type from = 0;
    while (true) {
        auto blank = sceneName.find(' ', from);
        words.push_back(
            sceneName.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
        if (blank == std::string::npos) {
            return words;
        }
        // A blank at the very end leaves from at the string's length, which substr accepts, so the
        // last word is empty.
        from = blank + 1;
    }
}

std::optional<int32_t> levelNumber(const std::string& sceneName) {
    std::vector<std::string> words = splitSceneName(sceneName);
    if (words.size() < 2 || words[1].empty()) {
        return std::nullopt;
    }
    const std::string& word = words[1];
    size_t at = (word[0] == '-' || word[0] == '+') ? 1 : 0;
    // A lone sign has no digits. Ten digits cover every 32-bit value and keep strtoll from
    // overflowing; leading zeros count towards the ten.
    if (at == word.size() || word.size() - at > 10) {
        return std::nullopt;
    }
    for (size_t i = at; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) {
            return std::nullopt;
        }
    }
    long long value = std::strtoll(word.c_str(), nullptr, 10);
    // Ten digits can still be too large: 9999999999 gets this far and is turned down here.
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

bool isRecordedLevel(int32_t level) {
    return level >= 1 && level <= static_cast<int32_t>(SaveState::kNumOfLevels);
}

}  // namespace core
