/*
 * Pins the layout of the flat array that stands for a record's numbers: 500 star counts, 500
 * scores, then the number of completed levels and the overall score, 1002 values in all.
 * toSaveArray writes this layout and fromSaveArray reads it back, while fitLevelArrays brings the
 * two level arrays of a record to 500 entries.
 */
#include "game/progress/SaveArray.h"

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

namespace {

TEST(SaveArray, FreshRecordIsAllZeros) {
    EXPECT_EQ(toSaveArray(SaveState()), std::vector<int32_t>(1002, 0));
}

TEST(SaveArray, StarsComeFirstThenScoresThenTheTotals) {
    SaveState s;
    s.numOfCompLevels = 1;
    s.overallScore = 800;
    s.scorePerLevel[0] = 800;
    s.numOfStarsPerLevel[0] = 3;
    s.scorePerLevel[499] = -5;
    s.numOfStarsPerLevel[499] = 2;
    const std::vector<int32_t> arr = toSaveArray(s);
    ASSERT_EQ(arr.size(), 1002u);
    EXPECT_EQ(arr[0], 3);
    EXPECT_EQ(arr[499], 2);
    EXPECT_EQ(arr[500], 800);
    EXPECT_EQ(arr[999], -5);
    EXPECT_EQ(arr[1000], 1);
    EXPECT_EQ(arr[1001], 800);
}

TEST(SaveArray, ReadsTheSamePositionsAndLeavesTheSwitchesAlone) {
    // Position i holds i + 1, so a value tells where it was read from: the first score, at
    // position 500, must be 501. The three surplus entries at the end are ignored.
    std::vector<int32_t> arr(1005);
    std::iota(arr.begin(), arr.end(), 1);
    SaveState s;
    s.musicOn = false;
    s.previousTrack = "track2";
    ASSERT_TRUE(fromSaveArray(arr, s));
    EXPECT_EQ(s.numOfStarsPerLevel.front(), 1);
    EXPECT_EQ(s.numOfStarsPerLevel.back(), 500);
    EXPECT_EQ(s.scorePerLevel.front(), 501);
    EXPECT_EQ(s.scorePerLevel.back(), 1000);
    EXPECT_EQ(s.numOfCompLevels, 1001);
    EXPECT_EQ(s.overallScore, 1002);
    EXPECT_EQ(s.scorePerLevel.size(), 500u);
    EXPECT_FALSE(s.musicOn);
    EXPECT_TRUE(s.sfxOn);
    EXPECT_EQ(s.previousTrack, "track2");
    arr.resize(1002);
    EXPECT_EQ(toSaveArray(s), arr);
}

TEST(SaveArray, ShortArrayIsRefusedAndChangesNothing) {
    SaveState s;
    s.overallScore = 9;
    const SaveState before = s;
    // 1001 is the longest length that is still refused, being one short of the full layout.
    for (size_t n : {0u, 3u, 1001u}) {
        EXPECT_FALSE(fromSaveArray(std::vector<int32_t>(n, 7), s)) << n;
        EXPECT_EQ(s, before) << n;
    }
}

TEST(SaveArray, FitsLevelArraysToTheLevelCount) {
    SaveState s;
    EXPECT_FALSE(fitLevelArrays(s));
    // A short array is filled up with zeros and a long one loses its tail.
    s.scorePerLevel = {4, 5, 6};
    s.numOfStarsPerLevel.assign(600, 1);
    EXPECT_TRUE(fitLevelArrays(s));
    std::vector<int32_t> scores(500, 0);
    scores[0] = 4;
    scores[1] = 5;
    scores[2] = 6;
    EXPECT_EQ(s.scorePerLevel, scores);
    EXPECT_EQ(s.numOfStarsPerLevel, std::vector<int32_t>(500, 1));
}

// toSaveArray must not count on fitLevelArrays having run: the levels the record lacks are written
// as zeros, so the later positions do not shift.
TEST(SaveArray, UnfittedRecordStillGivesTheFullLayout) {
    SaveState s;
    s.numOfStarsPerLevel = {3};
    s.scorePerLevel.clear();
    const std::vector<int32_t> arr = toSaveArray(s);
    ASSERT_EQ(arr.size(), 1002u);
    EXPECT_EQ(arr[0], 3);
    EXPECT_EQ(std::count(arr.begin(), arr.end(), 0), 1001);
}

}  // namespace
