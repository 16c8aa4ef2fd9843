/*
 * Fixes which texts parseInt32 takes as a 32-bit number and which give an empty optional, among
 * them values one past either limit.
 */
#include "game/progress/Int32Text.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseInt32, AcceptsSignedDecimalWithSurroundingBlanks) {
    // Leading zeros do not count towards overflow: the value decides, not the number of digits.
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+17", 17},
        {"007", 7},
        {" \t\n\r\v\f42 \n", 42},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"00000000000000000002147483647", INT32_MAX},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseInt32(text), value) << '"' << text << '"';
    }
}

TEST(ParseInt32, RefusesAnythingElse) {
    const char* cases[] = {
        "",     " ",   "-",   "+",        "+-1",        "1 2",         "1e3",
        "0x10", "1.0", "12a", "\xD9\xA1", "2147483648", "-2147483649", "99999999999999999999",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(parseInt32(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
