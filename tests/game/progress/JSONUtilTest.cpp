/*
 * Checks the JSON form of a save: one object whose named member is an array of numbers written as
 * strings. Writing is compared with exact text, while reading allows for layout and other members
 * but gives no partial result, throwing CloudFormatError at the first bad element. The records
 * pass through toSaveArray first, so the fixtures also fix the order of that flat list.
 */
#include "game/progress/JSONUtil.h"

#include <gtest/gtest.h>

#include "Fixture.h"
#include "game/progress/SaveArray.h"

namespace {

std::vector<int32_t> levelOneArray() {
    SaveState s;
    s.numOfCompLevels = 1;
    s.overallScore = 800;
    s.scorePerLevel[0] = 800;
    s.numOfStarsPerLevel[0] = 3;
    return toSaveArray(s);
}

TEST(JSONUtilWrite, FreshAndPlayedRecordsGiveTheCloudTextExactly) {
    const std::string fresh = JSONUtil::CollectionToJsonString(toSaveArray(SaveState()), "myKey");
    // The length fits 1002 quoted zeros: 3006 characters, 1001 commas and 12 for the key and
    // brackets around them.
    EXPECT_EQ(fresh.size(), 4019u);
    EXPECT_EQ(fresh, progressFixture("fresh.json"));
    EXPECT_EQ(JSONUtil::CollectionToJsonString(levelOneArray(), "myKey"),
              progressFixture("level1.json"));
}

// Numbers are quoted whatever their type, and the 64-bit value shows that writing is not limited
// to 32 bits.
TEST(JSONUtilWrite, SmallListsAndOtherElementTypes) {
    EXPECT_EQ(JSONUtil::CollectionToJsonString(std::vector<int32_t>{}, "myKey"), "{\"myKey\":[]}");
    EXPECT_EQ(JSONUtil::CollectionToJsonString(std::vector<int32_t>{-7, INT32_MIN}, "k"),
              "{\"k\":[\"-7\",\"-2147483648\"]}");
    EXPECT_EQ(JSONUtil::CollectionToJsonString(std::vector<int64_t>{5000000000}, "k"),
              "{\"k\":[\"5000000000\"]}");
    EXPECT_EQ(JSONUtil::CollectionToJsonString(std::vector<std::string>{"a"}, "k"),
              "{\"k\":[\"a\"]}");
}

TEST(JSONUtilRead, ReadsWhatItWrites) {
    EXPECT_EQ(JSONUtil::JsonStringToArray(progressFixture("level1.json"), "myKey"),
              levelOneArray());
    EXPECT_EQ(JSONUtil::JsonStringToArray("{\"myKey\":[]}", "myKey"), std::vector<int32_t>{});
}

TEST(JSONUtilRead, WhiteSpaceOrderAndOtherMembersDoNotMatter) {
    const std::vector<int32_t> expected{3, -800, 0};
    const char* texts[] = {
        "{\"myKey\":[\"3\",\"-800\",\"0\"]}",
        " {\n\t\"myKey\" : [ \"3\" ,\r\n \"-800\",\"0\" ] \n}\n",
        "{\"other\":{\"x\":[1]},\"myKey\":[\"3\",\"-800\",\"0\"],\"last\":null}",
        "{\"myKey\":[\" 3\",\"-800 \",\"+0\"]}",
        "{\"myKey\":[\"\\u0033\",\"-800\",\"0\"]}",
    };
    for (const char* text : texts) {
        EXPECT_EQ(JSONUtil::JsonStringToArray(text, "myKey"), expected) << text;
    }
}

// The key is matched by case, and unquoted numbers are refused even though they are valid JSON. In
// the last case the wanted array is fine, but a number too large elsewhere in the text still fails
// the whole read.
TEST(JSONUtilRead, FailsAsAWhole) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "myKey: 1, 2", "not a JSON text"},
        {"truncated", "{\"myKey\":[\"1\",\"2\"", "not a JSON text"},
        {"trailing text", "{\"myKey\":[]} x", "not a JSON text"},
        {"empty", "", "not a JSON text"},
        {"not an object", "[\"1\",\"2\"]", "array, not an object"},
        {"key missing", "{\"mykey\":[\"1\"]}", "no member \"myKey\""},
        {"not an array", "{\"myKey\":\"1,2\"}", "string, not an array"},
        {"unquoted numbers", "{\"myKey\":[1,2]}", "element 0 of \"myKey\" is number"},
        {"null element", "{\"myKey\":[\"1\",null]}", "element 1 of \"myKey\" is null"},
        {"above 32 bits", "{\"myKey\":[\"1\",\"2147483648\"]}", "element 1"},
        {"below 32 bits", "{\"myKey\":[\"-2147483649\"]}", "-2147483649"},
        {"not a number", "{\"myKey\":[\"0\",\"0\",\"3 stars\"]}", "element 2"},
        {"empty text", "{\"myKey\":[\"\"]}", "element 0"},
        {"fraction", "{\"myKey\":[\"1.0\"]}", "1.0"},
        {"number past any type", "{\"myKey\":[], \"x\": 1E400}", "number overflow"},
    };
    for (const Case& c : cases) {
        try {
            JSONUtil::JsonStringToArray(c.text, "myKey");
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const CloudFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// The parser's return type sets the element type of the result: taking the size of each string
// turns "ab" and an empty string into 2 and 0. It may be a lambda or a std::function.
TEST(JSONUtilRead, TakesAnyParser) {
    const auto lengths = JSONUtil::JsonStringToArray("{\"k\":[\"ab\",\"\"]}", "k",
                                                     [](const std::string& s) { return s.size(); });
    EXPECT_EQ(lengths, (std::vector<size_t>{2, 0}));

    const std::function<int32_t(const std::string&)> strict = JSONUtil::ParseInt32;
    EXPECT_EQ(JSONUtil::JsonStringToArray("{\"k\":[\"-1\"]}", "k", strict),
              std::vector<int32_t>{-1});
}

}  // namespace
