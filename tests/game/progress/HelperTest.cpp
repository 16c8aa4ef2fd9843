/*
 * Checks the conversion between a SaveState and its XML text in both directions. Writing is
 * compared byte for byte with stored fixtures, so layout, element order and escaping are all
 * fixed. Reading is more lenient about order, blanks and unknown elements, but refuses bad values
 * with a SaveFormatError that names the culprit. Several tests write a record and read it back,
 * which ties the two directions together.
 */
#include "game/progress/Helper.h"

#include <gtest/gtest.h>

#include "Fixture.h"

namespace {

// Must agree with level1.xml, which is used both as the expected output and as input to be read
// back.
SaveState levelOneRecord() {
    SaveState s;
    s.numOfCompLevels = 1;
    s.overallScore = 800;
    s.scorePerLevel[0] = 800;
    s.numOfStarsPerLevel[0] = 3;
    s.musicOn = false;
    s.previousTrack = "track3";
    return s;
}

// A stored document with the given children between the root tags.
std::string document(const std::string& children) {
    // The header names utf-16 although the text is held in a byte string; reading has to work
    // despite that label. Children go in unchecked, so tests can pass malformed values.
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
           "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
           children + "</SaveState>";
}

TEST(HelperSerilaize, FreshRecordIsTheStoredDocumentByteForByte) {
    EXPECT_EQ(Helper::Serilaize(SaveState()), progressFixture("fresh.xml"));
}

TEST(HelperSerilaize, PlayedRecordIsTheStoredDocumentByteForByte) {
    EXPECT_EQ(Helper::Serilaize(levelOneRecord()), progressFixture("level1.xml"));
}

TEST(HelperSerilaize, TrackNeedingEscapesIsTheStoredDocumentByteForByte) {
    SaveState s;
    s.previousTrack = "a<b&\"c\"";
    EXPECT_EQ(Helper::Serilaize(s), progressFixture("escaped.xml"));
}

// Angle brackets and ampersands are escaped in element text, while quotes, tabs and line feeds
// stay as they are. A carriage return has to become a character reference, because an XML parser
// turns a literal one into a line feed and the track would read back changed.
TEST(HelperSerilaize, EscapesTrackTextSoThatItReadsBackTheSame) {
    struct Case {
        std::string track;
        std::string element;
    };
    const Case cases[] = {
        {"'x' > \"y\"", "<previousTrack>'x' &gt; \"y\"</previousTrack>"},
        {"&amp;", "<previousTrack>&amp;amp;</previousTrack>"},
        {"tab\there\nline", "<previousTrack>tab\there\nline</previousTrack>"},
        {"a\r\nb\rc", "<previousTrack>a&#xD;\nb&#xD;c</previousTrack>"},
        {" \t ", "<previousTrack> \t </previousTrack>"},
        {"caf\xC3\xA9", "<previousTrack>caf\xC3\xA9</previousTrack>"},
        {"", "<previousTrack />"},
    };
    for (const Case& c : cases) {
        SaveState s;
        s.previousTrack = c.track;
        const std::string text = Helper::Serilaize(s);
        // The track is the last element written, so comparing the end of the text isolates it from
        // the long arrays before it.
        const std::string tail = "  <sfxOn>true</sfxOn>\n  " + c.element + "\n</SaveState>";
        // Stops the test if the text is too short; the unsigned subtraction below would otherwise
        // wrap to a huge offset and substr would throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.element;
        EXPECT_EQ(Helper::Deserialize(text).previousTrack, c.track) << c.element;
    }
}

// An empty array is still written as an element, so that reading gives an empty list and not the
// default 500 zeros. The unset track, by contrast, leaves no element at all, which keeps it apart
// from an empty track.
TEST(HelperSerilaize, EmptyArraysAreSelfClosingAndReadBackEmpty) {
    SaveState s;
    s.scorePerLevel.clear();
    s.numOfStarsPerLevel.clear();
    const std::string text = Helper::Serilaize(s);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <numOfCompLevels>0</numOfCompLevels>\n"
              "  <overallScore>0</overallScore>\n"
              "  <scorePerLevel />\n"
              "  <numOfStarsPerLevel />\n"
              "  <musicOn>true</musicOn>\n"
              "  <sfxOn>true</sfxOn>\n"
              "</SaveState>");
    EXPECT_EQ(Helper::Deserialize(text), s);
}

TEST(HelperDeserialize, ReadsTheFixturesBack) {
    EXPECT_EQ(Helper::Deserialize(progressFixture("fresh.xml")), SaveState());
    EXPECT_EQ(Helper::Deserialize(progressFixture("level1.xml")), levelOneRecord());
    EXPECT_EQ(Helper::Deserialize(progressFixture("escaped.xml")).previousTrack, "a<b&\"c\"");
}

// A document without children equals a default record, with both switches on and the track unset,
// not empty.
TEST(HelperDeserialize, MissingElementsKeepTheDefaults) {
    const SaveState s = Helper::Deserialize(document(""));
    EXPECT_EQ(s, SaveState());
    EXPECT_FALSE(s.previousTrack.has_value());

    const SaveState noSwitches = Helper::Deserialize(document("<overallScore>5</overallScore>"));
    EXPECT_TRUE(noSwitches.musicOn);
    EXPECT_TRUE(noSwitches.sfxOn);
    EXPECT_EQ(noSwitches.overallScore, 5);
}

// Blanks around values, a leading plus, 0 for false and CDATA are accepted. Elements that do not
// belong are skipped: the long entry leaves the stars as 1 and -2, and the overallScore in another
// namespace does not replace 12 with 99. The missing score array keeps its 500 zeros.
TEST(HelperDeserialize, AcceptsAnyOrderUnknownElementsAndLooseLayout) {
    const SaveState s = Helper::Deserialize(
        document("<previousTrack>t</previousTrack><sfxOn> false </sfxOn>"
                 "<futureField><int>9</int></futureField>"
                 "<numOfStarsPerLevel><int>1</int><!-- note --><long>7</long><int> -2 </int>"
                 "</numOfStarsPerLevel>"
                 "<x:overallScore xmlns:x=\"urn:other\">99</x:overallScore>"
                 "<overallScore>+12</overallScore><musicOn>0</musicOn>"
                 "<numOfCompLevels><![CDATA[4]]></numOfCompLevels>"));
    EXPECT_EQ(s.previousTrack, "t");
    EXPECT_FALSE(s.sfxOn);
    EXPECT_FALSE(s.musicOn);
    EXPECT_EQ(s.overallScore, 12);
    EXPECT_EQ(s.numOfCompLevels, 4);
    EXPECT_EQ(s.numOfStarsPerLevel, (std::vector<int32_t>{1, -2}));
    EXPECT_EQ(s.scorePerLevel, std::vector<int32_t>(500, 0));
}

// The array in the document replaces the default one, whatever its length: 501 entries grow it
// past 500 and three entries shrink it to three.
TEST(HelperDeserialize, ArraysTakeExactlyTheirEntries) {
    std::string ints;
    for (int i = 0; i < 501; ++i) {
        ints += "<int>" + std::to_string(i) + "</int>";
    }
    const SaveState s =
        Helper::Deserialize(document("<scorePerLevel>" + ints +
                                     "</scorePerLevel><numOfStarsPerLevel>"
                                     "<int>3</int><int>2</int><int>1</int></numOfStarsPerLevel>"));
    EXPECT_EQ(s.scorePerLevel.size(), 501u);
    EXPECT_EQ(s.scorePerLevel.back(), 500);
    EXPECT_EQ(s.numOfStarsPerLevel, (std::vector<int32_t>{3, 2, 1}));
}

TEST(HelperDeserialize, AcceptsAByteOrderMark) {
    EXPECT_EQ(Helper::Deserialize("\xEF\xBB\xBF" + progressFixture("level1.xml")),
              levelOneRecord());
}

// Uses both ends of the 32-bit range and the last slot of the default array, where an error in
// range or count would show.
TEST(HelperDeserialize, ExtremeIntegersRoundTrip) {
    SaveState s;
    s.numOfCompLevels = INT32_MIN;
    s.overallScore = INT32_MAX;
    s.scorePerLevel[499] = -1;
    EXPECT_EQ(Helper::Deserialize(Helper::Serilaize(s)), s);
}

// Each message must contain the text given, so the reader learns which element or value was wrong.
// The two range cases lie one past the 32-bit limits, and array entries are counted from zero, so
// entry 1 is the second.
TEST(HelperDeserialize, RefusesWhatIsNotAProgressDocument) {
    const std::string fresh = progressFixture("fresh.xml");
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "not an XML document"},
        {"not XML", "numOfCompLevels=3", "not an XML document"},
        {"truncated", fresh.substr(0, fresh.size() / 2), "not an XML document"},
        {"wrong root", "<SaveData><overallScore>1</overallScore></SaveData>", "<SaveData>"},
        {"namespaced root", "<SaveState xmlns=\"urn:x\"/>", "not <SaveState>"},
        {"above 32 bits", document("<overallScore>2147483648</overallScore>"), "2147483648"},
        {"below 32 bits", document("<numOfCompLevels>-2147483649</numOfCompLevels>"),
         "-2147483649"},
        {"not a number", document("<overallScore>12a</overallScore>"), "12a"},
        {"empty number", document("<overallScore/>"), "overallScore"},
        {"bad entry", document("<scorePerLevel><int>1</int><int>x</int></scorePerLevel>"),
         "scorePerLevel entry 1"},
        {"bad boolean", document("<musicOn>yes</musicOn>"), "musicOn"},
        {"capitalised boolean", document("<sfxOn>True</sfxOn>"), "sfxOn"},
        {"element in a value", document("<previousTrack><b/></previousTrack>"), "<b>"},
    };
    for (const Case& c : cases) {
        try {
            Helper::Deserialize(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

}  // namespace
