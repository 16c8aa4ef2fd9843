/*
 * Holds the progress record as plain values whose defaults make up a new player's record, with
 * comparison by value.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The player's whole progress and the two sound switches, as one record.
struct SaveState {
    // The flat cloud array takes its length from this, 2 * 500 + 2 = 1002.
    static constexpr size_t kNumOfLevels = 500;

    int32_t numOfCompLevels = 0;
    int32_t overallScore = 0;
    std::vector<int32_t> scorePerLevel = std::vector<int32_t>(kNumOfLevels, 0);
    std::vector<int32_t> numOfStarsPerLevel = std::vector<int32_t>(kNumOfLevels, 0);
    bool musicOn = true;
    bool sfxOn = true;
    std::optional<std::string> previousTrack;

    // SaveManager compares states to decide whether its serialized text is still current, so a
    // field left out here could change without being saved.
    bool operator==(const SaveState& other) const {
        return numOfCompLevels == other.numOfCompLevels && overallScore == other.overallScore &&
               scorePerLevel == other.scorePerLevel &&
               numOfStarsPerLevel == other.numOfStarsPerLevel && musicOn == other.musicOn &&
               sfxOn == other.sfxOn && previousTrack == other.previousTrack;
    }
    bool operator!=(const SaveState& other) const { return !(*this == other); }
};
