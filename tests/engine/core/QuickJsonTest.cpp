/*
 * Compares the quick JSON parser with nlohmann's, which serves as the reference. The quick parser
 * either builds the same document or returns an empty optional, so the tests cover both sides:
 * texts it must read identically, and texts it must decline. A depth limit is passed with each
 * call, and the game's own content is read both ways at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/QuickJson.h"

namespace {

using nlohmann::json;

// The same document as the library's parser, down to the kind of each number.
void expectSameDocument(const std::string& text) {
    // 64 is deeper than any text given here, so an empty result means that the parser declined the
    // text for another reason.
    const auto quick = engine::parseJsonQuickly(text, 64);
    ASSERT_TRUE(quick.has_value()) << text;
    const json slow = json::parse(text);
    EXPECT_EQ(*quick, slow) << text;
    // Equality takes 1 and 1.0 for one value; the dump tells them apart.
    EXPECT_EQ(quick->dump(), slow.dump()) << text;
}

TEST(QuickJson, BuildsWhatTheLibraryBuilds) {
    // The long numbers sit on the edges of the 64-bit types: 18446744073709551615 is the largest
    // unsigned value and -9223372036854775808 the least signed one. One step beyond either, the
    // library turns to a double, and the quick parser has to do the same. The text with a repeated
    // key checks that both keep the same one of its values.
    const char* const texts[] = {
        R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 1.5, "f": -2.25e3, "g": 1E-7, "h": 0.1})",
        R"({"big": 18446744073709551615, "over": 18446744073709551616,
            "low": -9223372036854775808, "under": -9223372036854775809})",
        R"([true, false, null, [], {}, [[1], [2, [3]]], "", " spaced  text "])",
        R"({"escapes": "a\"b\\c\/d\be\ff\ng\rh\ti", "key with \"quotes\"": 1})",
        "{\"utf8\": \"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xb2\"}",
        R"({"twice": 1, "other": 2, "twice": 3})",
        "  \n\t{ \"spaced\" :\r\n [ 1 , 2 ] }  \n",
        R"("a bare text")",
        "42",
        R"({"z": 1, "a": {"m": [1.0, 2, -3], "b": null}})",
    };
    for (const char* text : texts) {
        expectSameDocument(text);
    }
}

TEST(QuickJson, LeavesToTheLibraryWhatItCannotVouchFor) {
    const char* const texts[] = {
        "",
        "   ",
        "{",
        R"({"a": 1,})",
        R"([1, 2,])",
        R"({"a" 1})",
        R"({a: 1})",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "1e400",
        R"("\u00e9")",
        R"("\x")",
        "\"tab\tinside\"",
        "\"cut",
        "\"\xc3\"",          // a sequence cut short
        "\"\xc0\xaf\"",      // an overlong form
        "\"\xed\xa0\x80\"",  // a surrogate
        "\"\xf4\x90\x80\x80\"",
        "\xef\xbb\xbf{}",  // a byte order mark, which the library skips
        "tru",
        "nul",
        "[1] [2]",
        "{} x",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(engine::parseJsonQuickly(text, 64).has_value()) << text;
    }
}

TEST(QuickJson, GivesUpPastTheDepthLimit) {
    // The limit is inclusive: four open brackets pass at a limit of 4 and a fifth does not.
    // Objects count alike, and the empty innermost one is the fifth.
    EXPECT_TRUE(engine::parseJsonQuickly("[[[[1]]]]", 4).has_value());
    EXPECT_FALSE(engine::parseJsonQuickly("[[[[[1]]]]]", 4).has_value());
    EXPECT_FALSE(engine::parseJsonQuickly(R"({"a": {"b": {"c": {"d": {}}}}})", 4).has_value());
}

// Every content file the game ships reads the same both ways.
TEST(QuickJson, ReadsEveryContentFileAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TESSAROLL_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // Reads the whole file into memory first, so both parsers get the same bytes.
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const auto quick = engine::parseJsonQuickly(text.str(), 64);
        ASSERT_TRUE(quick.has_value()) << entry.path();
        EXPECT_EQ(quick->dump(), json::parse(text.str()).dump()) << entry.path();
        ++files;
    }
    // Without this the test would pass on a folder that holds no content at all.
    EXPECT_GT(files, 20);
}

}  // namespace
