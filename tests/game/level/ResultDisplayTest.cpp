/*
 * Wins a level by destroying the Sentinel object, then checks the result display that follows: the
 * score texts in order, the timing of stars, count and removal, and what remains afterwards. Most
 * tests run the win through playWin, which samples the world after every frame and returns a
 * Display. The last one steps the world itself, because playWin returns only once the display has
 * finished and the star track is gone.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/UiElements.h"
#include "game/progress/Helper.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::LevelWorld;

// Plays a won level to the end of its result display, noting each new text of "scoreText" and the
// game time at which the star animation and the removal happened.
struct Display {
    std::vector<std::string> texts;
    // Times are seconds since the win; -1 means not seen yet, and playWin relies on that to record
    // only the first sighting.
    double starsAt = -1.0;
    double firstCountAt = -1.0;
    double lastCountAt = -1.0;
    double removedAt = -1.0;
};

Display playWin(LevelWorld& lw, int32_t score) {
    lw.step();
    lw.counter().increaseHighScore(score);
    lw.world().destroy(lw.obj("Sentinel"));
    lw.step();
    Display d;
    const double wonAt = lw.world().time().time();
    auto& text = lw.comp<engine::Text>("scoreText");
    std::string last = text.text();
    // 1200 frames, or 20 seconds of game time, bound the wait, so a display that never finishes
    // cannot hang the test.
    for (int frame = 0; frame < 60 * 20 && !lw.counter().isFinn(); ++frame) {
        lw.step();
        const double t = lw.world().time().time() - wonAt;
        if (auto* result = lw.world().find("Result");
            d.starsAt < 0.0 && result != nullptr &&
            result->getComponent<engine::SkeletonAnimation>()->track(0)) {
            d.starsAt = t;
        }
        if (text.text() != last) {
            last = text.text();
            // A single space is the blanked text. Skipping it keeps lastCountAt at the last number
            // shown.
            if (last != " ") {
                d.texts.push_back(last);
                d.firstCountAt = d.firstCountAt < 0.0 ? t : d.firstCountAt;
                d.lastCountAt = t;
            }
        }
    }
    d.removedAt = lw.world().time().time() - wonAt;
    return d;
}

TEST(ResultDisplay, AScoreOfZeroShowsOneHundredOnly) {
    LevelWorld lw;
    EXPECT_EQ(playWin(lw, 0).texts, (std::vector<std::string>{" 100 "}));
}

TEST(ResultDisplay, FourHundredFiftyCountsInHundreds) {
    LevelWorld lw;
    EXPECT_EQ(playWin(lw, 450).texts,
              (std::vector<std::string>{" 100 ", " 200 ", " 300 ", " 400 "}));
}

TEST(ResultDisplay, LargeScoresCountInFiveHundredsUntilAThousandShort) {
    LevelWorld lw;
    // Steps are 500 while more than 1000 points remain: 1100 is 1250 short and jumps to 1600,
    // which is 750 short and goes on by 100. The count ends at 2300, since 2400 would pass the
    // score.
    EXPECT_EQ(playWin(lw, 2350).texts,
              (std::vector<std::string>{" 100 ", " 600 ", " 1100 ", " 1600 ", " 1700 ", " 1800 ",
                                        " 1900 ", " 2000 ", " 2100 ", " 2200 ", " 2300 "}));
}

TEST(ResultDisplay, StarsAtTwoSecondsCountFromTwoAndAHalfRemovalTwoSecondsAfterTheCount) {
    LevelWorld lw;
    const Display d = playWin(lw, 450);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(d.starsAt, 2.0, 1.5 * frame);
    EXPECT_NEAR(d.firstCountAt, 2.5, 1.5 * frame);
    EXPECT_NEAR(d.removedAt - d.lastCountAt, 2.0, 1.5 * frame);
}

TEST(ResultDisplay, TheEndRemovesTheStarsBlanksTheTextDimsTheBackdropAndSaves) {
    LevelWorld lw;
    playWin(lw, 450);
    EXPECT_TRUE(lw.counter().isFinn());
    EXPECT_EQ(lw.world().find("Result"), nullptr);
    EXPECT_EQ(lw.comp<engine::Text>("scoreText").text(), " ");
    const engine::Color dim = lw.comp<engine::Image>("Holder").color();
    EXPECT_EQ(dim, (engine::Color{0.0f, 0.0f, 0.0f, 0.4f}));
    EXPECT_EQ(lw.storedRecord().scorePerLevel[6], 450);
    // Later runs of the end find no stars and do no harm.
    lw.step(240);
    EXPECT_TRUE(lw.counter().isFinn());
}

TEST(ResultDisplay, TheStarAnimationIsTheRatingsAndDoesNotLoop) {
    LevelWorld lw;
    lw.step();
    lw.counter().reduceLives();
    lw.world().destroy(lw.obj("Sentinel"));
    // 2.2 seconds falls after the stars start at 2.0 and well before their removal.
    lw.stepSeconds(2.2f);
    const auto* track = lw.comp<engine::SkeletonAnimation>("Result").track(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animation, "Result-Two_star");
    EXPECT_FALSE(track->loop);
}

}  // namespace
