/*
 * Converts the record to and from one flat array and fits its level arrays to kLevels. Both
 * directions share one layout, so a change to the order in toSaveArray needs the same change in
 * fromSaveArray.
 */
#include "game/progress/SaveArray.h"

namespace {

constexpr size_t kLevels = SaveState::kNumOfLevels;

}  // namespace

std::vector<int32_t> toSaveArray(const SaveState& state) {
    std::vector<int32_t> arr;
    arr.reserve(kSaveArrayLength);
    // A record whose arrays were never fitted still gives the full layout.
    auto appendLevels = [&arr](const std::vector<int32_t>& levels) {
        for (size_t i = 0; i < kLevels; ++i) {
            arr.push_back(i < levels.size() ? levels[i] : 0);
        }
    };
    appendLevels(state.numOfStarsPerLevel);
    appendLevels(state.scorePerLevel);
    arr.push_back(state.numOfCompLevels);
    arr.push_back(state.overallScore);
    return arr;
}

bool fromSaveArray(const std::vector<int32_t>& arr, SaveState& state) {
    // Checked before anything is assigned, which keeps state whole on failure and the offsets
    // below in range: stars at 0 to 499, scores at 500 to 999, totals at 1000 and 1001.
    if (arr.size() < kSaveArrayLength) {
        return false;
    }
    state.numOfStarsPerLevel.assign(arr.begin(), arr.begin() + kLevels);
    state.scorePerLevel.assign(arr.begin() + kLevels, arr.begin() + 2 * kLevels);
    state.numOfCompLevels = arr[2 * kLevels];
    state.overallScore = arr[2 * kLevels + 1];
    return true;
}

bool fitLevelArrays(SaveState& state) {
    bool changed = false;
    for (std::vector<int32_t>* levels : {&state.scorePerLevel, &state.numOfStarsPerLevel}) {
        if (levels->size() != kLevels) {
            // Resizing keeps the leading entries, so the remaining levels hold their values.
            levels->resize(kLevels, 0);
            changed = true;
        }
    }
    return changed;
}
