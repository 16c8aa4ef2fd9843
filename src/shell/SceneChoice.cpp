/*
 * Turns the list of scene names into a short text for the player, and uses it to explain a request
 * for a scene that cannot be played. Names are split into numbered levels and others, each group
 * is sorted, and neighbouring plain levels are merged into runs.
 */
#include "shell/SceneChoice.h"

#include <algorithm>
#include <cstdlib>

#include "engine/scene/SceneLibrary.h"
#include "game/scenes/Boot.h"

namespace shell {

namespace {

struct LevelName {
    long number = 0;
    std::string rest;  // " Boss" or empty
};

// Splits "Level 50 Boss" into 50 and " Boss". A name without a number of at least 1 after the
// prefix gives nothing, and the caller then lists it among the other scenes.
std::optional<LevelName> parseLevel(const std::string& name) {
    const std::string prefix = "Level ";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const char* digits = name.c_str() + prefix.size();
    long n = std::strtol(digits, &end, 10);
    if (end == digits || n < 1) {
        return std::nullopt;
    }
    return LevelName{n, std::string(end)};
}

}  // namespace

std::string describeScenes(std::vector<std::string> names) {
    std::vector<LevelName> levels;
    std::vector<std::string> others;
    for (const std::string& name : names) {
        if (auto level = parseLevel(name)) {
            levels.push_back(*level);
        } else if (name != kBootScene) {
            others.push_back(name);
        }
    }
    // Sorted by number because text order would put 10 before 2; on equal numbers the empty rest
    // comes first, so "Level 50" precedes "Level 50 Boss". The run search below relies on this
    // order.
    std::sort(levels.begin(), levels.end(), [](const LevelName& a, const LevelName& b) {
        return a.number != b.number ? a.number < b.number : a.rest < b.rest;
    });
    std::sort(others.begin(), others.end());
    std::string out;
    auto add = [&out](const std::string& item) { out += (out.empty() ? "" : ", ") + item; };
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        // Only levels with nothing after the number join a run: plain 1, 2, 3 and 5 give "Level 1
        // to 3, Level 5".
        if (levels[i].rest.empty()) {
            while (j + 1 < levels.size() && levels[j + 1].rest.empty() &&
                   levels[j + 1].number == levels[j].number + 1) {
                ++j;
            }
        }
        std::string item = "Level " + std::to_string(levels[i].number) + levels[i].rest;
        if (j > i) {
            item += " to " + std::to_string(levels[j].number);
        }
        add(item);
        i = j + 1;
    }
    for (const std::string& other : others) {
        add(other);
    }
    return out;
}

std::optional<std::string> unknownSceneMessage(const engine::SceneLibrary& scenes,
                                               const std::string& asked) {
    // The boot scene counts as unknown even though the library has it, which matches its absence
    // from the list.
    if (scenes.has(asked) && asked != kBootScene) {
        return std::nullopt;
    }
    return "there is no level or scene named \"" + asked +
           "\"; these exist: " + describeScenes(scenes.sceneNames());
}

}  // namespace shell
