#include <random>

#include <gtest/gtest.h>

#include "game/progress/Helper.h"
#include "game/progress/JSONUtil.h"
#include "game/progress/SaveArray.h"

namespace {

// Pieces of track names, each valid UTF-8; carriage returns and blank-only names are left out
// because the stored form, like the serializer it follows, does not keep them (see below).
const char* const kTrackPieces[] = {"track", "3",    "<",    ">",   "&",           "\"",
                                    "'",     " ",    "\t",   "\n",  "\xC3\xA9",    "\xE6\x97\xA5",
                                    "\x01",  "\x1F", "&lt;", "]]>", "\xEF\xBF\xBE"};

SaveState randomRecord(std::mt19937& rng, int index) {
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> small(-5, 5);
    std::uniform_int_distribution<int> pieceCount(0, 6);
    std::uniform_int_distribution<size_t> piece(0, std::size(kTrackPieces) - 1);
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
        std::string track = "x";
        for (int n = pieceCount(rng); n > 0; --n) {
            track.insert(rng() % (track.size() + 1), kTrackPieces[piece(rng)]);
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

// The serializer writes these as they are and its reader changes them; ours does the same.
TEST(RoundTrip, TrackTextTheStoredFormCannotKeep) {
    SaveState s;
    s.previousTrack = "a\r\nb\rc";
    EXPECT_EQ(Helper::Deserialize(Helper::Serilaize(s)).previousTrack, "a\nb\nc");
    s.previousTrack = " \t ";
    EXPECT_EQ(Helper::Deserialize(Helper::Serilaize(s)).previousTrack, "");
}

}  // namespace
