/*
 * Checks that floats print without padding or a widened tail: 0.1f gives 0.1, not 0.10000000149.
 */
#include <gtest/gtest.h>

#include "game/core/FloatText.h"

namespace {

TEST(FloatText, PrintsTheShortestTextThatReadsBack) {
    EXPECT_EQ(core::floatText(6.0f), "6");
    EXPECT_EQ(core::floatText(9.5f), "9.5");
    EXPECT_EQ(core::floatText(6.5f * 1.5f), "9.75");
    EXPECT_EQ(core::floatText(0.1f), "0.1");
    EXPECT_EQ(core::floatText(-3.25f), "-3.25");
}

}  // namespace
