/*
 * Pins how a scene name is split at single blanks, how its second word becomes a level number, and
 * which numbers the record covers. Reading and range are separate steps: "Level 501" gives 501,
 * and it is the record check that turns it down.
 */
#include <gtest/gtest.h>

#include "game/core/LevelName.h"

namespace {

struct NameCase {
    const char* scene;
    // Empty when the name carries no level number, which differs from 0, a number like any other
    // here.
    std::optional<int32_t> level;
};

class LevelNumber : public testing::TestWithParam<NameCase> {};

TEST_P(LevelNumber, IsTheSecondWordWhenItIsAWholeNumber) {
    EXPECT_EQ(core::levelNumber(GetParam().scene), GetParam().level) << GetParam().scene;
}

// 99999999999 does not fit int32_t and gives nothing instead of a wrapped value. With two blanks
// the second word is the empty one between them, so the 7 is not reached.
INSTANTIATE_TEST_SUITE_P(Names, LevelNumber,
                         testing::Values(NameCase{"Level 1", 1}, NameCase{"Level 500", 500},
                                         NameCase{"Level 15 Boss", 15}, NameCase{"Level 0", 0},
                                         NameCase{"Level 501", 501}, NameCase{"Level -3", -3},
                                         NameCase{"Level", std::nullopt},
                                         NameCase{"Level  7", std::nullopt},
                                         NameCase{"Level seven", std::nullopt},
                                         NameCase{"Level 7b", std::nullopt},
                                         NameCase{"Level 99999999999", std::nullopt},
                                         NameCase{"Main Menu", std::nullopt}));

TEST(SplitSceneName, KeepsEmptyWordsBetweenDoubleBlanks) {
    EXPECT_EQ(core::splitSceneName("Level 15 Boss"),
              (std::vector<std::string>{"Level", "15", "Boss"}));
    EXPECT_EQ(core::splitSceneName("Level  7"), (std::vector<std::string>{"Level", "", "7"}));
    EXPECT_EQ(core::splitSceneName("EndScene"), (std::vector<std::string>{"EndScene"}));
}

TEST(RecordedLevel, OnlyTheFiveHundredLevelsOfTheRecord) {
    EXPECT_FALSE(core::isRecordedLevel(0));
    EXPECT_TRUE(core::isRecordedLevel(1));
    EXPECT_TRUE(core::isRecordedLevel(500));
    EXPECT_FALSE(core::isRecordedLevel(501));
}

}  // namespace
