#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/progress/SaveState.h"

// The flat integer form of the record that the cloud copy carries: the stars of levels 1 to 500,
// then their best scores, then numOfCompLevels and overallScore.
constexpr size_t kSaveArrayLength = 2 * SaveState::kNumOfLevels + 2;

std::vector<int32_t> toSaveArray(const SaveState& state);

// Copies the array's levels and totals into state, leaving the switches and the track alone.
// False, with state unchanged, for an array shorter than kSaveArrayLength; entries past it are
// ignored.
bool fromSaveArray(const std::vector<int32_t>& arr, SaveState& state);

// Pads both level arrays with zeros to the level count or cuts them to it, so that every reader
// may index levels 1 to 500; true if either array had another length.
bool fitLevelArrays(SaveState& state);
