/*
 * Checks that a progress record comes back unchanged from both of its text forms: the XML document
 * made and read by Helper, and the cloud text made by JSONUtil from the flat array. Random records
 * come from generators with fixed seeds, so a failing record number names the same record on the
 * next run. Text that XML cannot carry has a rule of its own, checked with holdsOnlyXmlCharacters:
 * the bad bytes turn into U+FFFD and the rest of the track name stays.
 */
#include <random>

#include <gtest/gtest.h>

#include "StrictXml.h"
#include "game/progress/Helper.h"
#include "game/progress/JSONUtil.h"
#include "game/progress/SaveArray.h"

namespace {

// Pieces of track names made of characters an XML document can hold (see below for the others).
const char* const kTrackPieces[] = {"track",
                                    "3",
                                    "<",
                                    ">",
                                    "&",
                                    "\"",
                                    "'",
                                    " ",
                                    "\t",
                                    "\n",
                                    "\r",
                                    "\xC3\xA9",
                                    "\xE6\x97\xA5",
                                    "&lt;",
                                    "]]>",
                                    "\xF0\x9F\x8E\xB5",
                                    "\xEF\xBF\xBD"};

// The low four bits of index choose the shape of the record, so sixteen consecutive indexes cover
// each combination. Index 13 is binary 1101: music on, effects off, a track present and one plain
// "x" among its pieces. The numbers and the other pieces come from rng.
SaveState randomRecord(std::mt19937& rng, int index) {
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> small(-5, 5);
    std::uniform_int_distribution<int> pieceCount(0, 6);
    std::uniform_int_distribution<size_t> piece(0, std::size(kTrackPieces) - 1);
    // About half of the values come from the whole int32 range and half from -5 to 5, so that
    // signs, zeros and very long numbers all turn up often.
    auto value = [&] { return rng() % 2 == 0 ? any(rng) : small(rng); };

    SaveState s;
    s.numOfCompLevels = value();
    s.overallScore = value();
    for (size_t i = 0; i < SaveState::kNumOfLevels; ++i) {
        s.scorePerLevel[i] = value();
        s.numOfStarsPerLevel[i] = value();
    }
    s.musicOn = (index & 1) != 0;
    s.sfxOn = (index & 2) != 0;
    if ((index & 4) != 0) {
        // Pieces go in whole, so that no character is cut in two.
        std::vector<std::string> pieces;
        // Without the "x" a track may be empty or consist of blanks alone, which a reader that
        // trims text would lose.
        if ((index & 8) != 0) {
            pieces.push_back("x");
        }
        for (int n = pieceCount(rng); n > 0; --n) {
            pieces.insert(pieces.begin() + static_cast<long>(rng() % (pieces.size() + 1)),
                          kTrackPieces[piece(rng)]);
        }
        std::string track;
        for (const std::string& p : pieces) {
            track += p;
        }
        s.previousTrack = track;
    }
    return s;
}

TEST(RoundTrip, RandomRecordsSurviveTheStoredDocument) {
    std::mt19937 rng(20240501);
    for (int i = 0; i < 300; ++i) {
        const SaveState s = randomRecord(rng, i);
        EXPECT_EQ(Helper::Deserialize(Helper::Serilaize(s)), s) << "record " << i;
    }
}

// The cloud text carries only the numbers. The switches and the track are copied over by hand
// before the comparison, since fromSaveArray leaves them as they are and the records would
// otherwise differ.
TEST(RoundTrip, RandomRecordsSurviveTheCloudText) {
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        const SaveState s = randomRecord(rng, i);
        const std::string text = JSONUtil::CollectionToJsonString(toSaveArray(s), "myKey");
        SaveState restored;
        restored.musicOn = s.musicOn;
        restored.sfxOn = s.sfxOn;
        restored.previousTrack = s.previousTrack;
        ASSERT_TRUE(fromSaveArray(JSONUtil::JsonStringToArray(text, "myKey"), restored));
        EXPECT_EQ(restored, s) << "record " << i;
    }
}

// No XML document can hold these, not even by reference; they are stored as U+FFFD so that the
// rest of the record stays readable to a strict reader.
TEST(RoundTrip, CharactersNoXmlDocumentCanHoldBecomeTheReplacementCharacter) {
    // A lone surrogate such as ED A0 80 gives three replacement characters, one for each byte,
    // while a sequence cut short after its lead byte gives one.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("a\0b", 3),
         "a\xEF\xBF\xBD"
         "b"},
        {"bell\x07", "bell\xEF\xBF\xBD"},
        {"\x1B[0m", "\xEF\xBF\xBD[0m"},
        {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},
        {"cut\xC3", "cut\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [track, stored] : cases) {
        SaveState s;
        s.previousTrack = track;
        const std::string document = Helper::Serilaize(s);
        EXPECT_TRUE(holdsOnlyXmlCharacters(document)) << stored;
        EXPECT_EQ(Helper::Deserialize(document).previousTrack, stored);
    }
}

TEST(RoundTrip, EveryWrittenDocumentHoldsOnlyXmlCharacters) {
    std::mt19937 rng(99);
    for (int i = 0; i < 50; ++i) {
        // Setting bit 4 makes sure that the record has a track, which the dereference below relies
        // on.
        SaveState s = randomRecord(rng, i | 4);
        std::string noise;
        for (int n = 0; n < 8; ++n) {
            noise += static_cast<char>(rng() % 256);
        }
        s.previousTrack = *s.previousTrack + noise;
        EXPECT_TRUE(holdsOnlyXmlCharacters(Helper::Serilaize(s))) << "record " << i;
    }
}

}  // namespace
