/*
 * Checks how a level is counted, won, rated, recorded and reported, for brick, diamond, switch and
 * boss levels. Each test builds a level world, often with a saved record or changed counter
 * fields, brings about the win and steps on through the result. It then compares the counter, the
 * record in memory, the stored record and the reports received by the in-memory games service.
 * Many tests run far past the win, so that something repeated in each frame would show up.
 * Per-level arrays are indexed by level number minus one, so index 6 is level 7.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/LevelTargets.h"
#include "game/progress/Helper.h"
#include "game/services/GPGSIds.h"
#include "game/support/LevelWorld.h"

namespace {

using testlevel::brick;
using testlevel::LevelWorld;
using testlevel::SceneSpec;
using Kind = engine::MemoryGamesService::Kind;

// Gives the scores sent to one leaderboard in the order they were reported. Repeats are kept, so
// comparing the whole list also proves that nothing was sent twice.
std::vector<int64_t> leaderboard(const LevelWorld& lw, const char* id) {
    std::vector<int64_t> out;
    for (const auto& r : lw.games.reportsOf(Kind::LeaderboardScore)) {
        if (r.id == id) {
            out.push_back(r.score);
        }
    }
    return out;
}

// Gives the achievement ids in report order with repeats kept, so tests can check both the order
// and that each was sent once.
std::vector<std::string> achievements(const LevelWorld& lw) {
    std::vector<std::string> out;
    for (const auto& r : lw.games.reportsOf(Kind::AchievementProgress)) {
        out.push_back(r.id);
    }
    return out;
}

// Breaks the last brick of a brick level, leaving the level's score at `score`; the brick goes at
// the end of that frame, and the next frame is the first won frame.
void winWithScore(LevelWorld& lw, int32_t score) {
    // increaseHighScore takes an amount to add, so the difference from the present score is
    // passed.
    lw.counter().increaseHighScore(score - lw.counter().getHighScore());
    lw.world().destroy(lw.obj("Sentinel"));
    lw.step(2);
}

// The stars held before, the play time, the lives left and the stars expected after rating.
struct StarCase {
    int32_t before;
    float seconds;
    int32_t lives;
    int32_t after;
};

class StarRating : public testing::TestWithParam<StarCase> {};

// A play earns one star, one more for under 300 seconds and one more for keeping both lives. The
// result is the higher of that and the stars already held: 2 stars with 10 seconds and one life
// left stay 2, and 3 stars survive a slow play.
TEST_P(StarRating, RaisesByPlayTimeAndLivesLost) {
    const StarCase c = GetParam();
    EXPECT_EQ(Counter::rateStars(c.before, c.seconds, c.lives), c.after)
        << c.before << " stars, " << c.seconds << " s, " << c.lives << " lives";
}

INSTANTIATE_TEST_SUITE_P(Table, StarRating,
                         testing::Values(StarCase{1, 299.9f, 2, 3}, StarCase{1, 300.0f, 2, 2},
                                         StarCase{1, 300.0f, 1, 1}, StarCase{1, 299.9f, 1, 2},
                                         StarCase{2, 10.0f, 2, 3}, StarCase{2, 10.0f, 1, 2},
                                         StarCase{3, 900.0f, 1, 3}));

// Four of the five bricks are breakable, one of each kind, so the count is 4. An unbreakable brick
// in the count would make the level impossible to clear by breaking bricks.
TEST(Counter, StartCountsTheBreakableBricksOnly) {
    SceneSpec spec;
    spec.objects = {brick("brick", 1, 15), brick("brick2", 2, 15), brick("brick3", 3, 15),
                    brick("brick4", 4, 15), brick("unbreakable", 5, 15)};
    LevelWorld lw(spec);
    lw.step();
    EXPECT_EQ(lw.counter().getCounter(), 4);
    EXPECT_EQ(lw.counter().getLives(), 2);
    EXPECT_EQ(lw.counter().getStartPosition(), lw.ballObject().transform().position().xy());
}

// Sixty steps are one second of play. After the win the clock has to stand still, since the star
// rating depends on it.
TEST(Counter, PlayTimeRunsOnlyWhileTargetsRemain) {
    LevelWorld lw;
    lw.step(60);
    EXPECT_NEAR(lw.counter().getTime(), 1.0f, 0.02f);
    winWithScore(lw, 100);
    const float before = lw.counter().getTime();
    lw.step(60);
    EXPECT_FLOAT_EQ(lw.counter().getTime(), before);
}

// The play time and lives at the win, with the stars and the name of the result animation they
// lead to.
struct WinCase {
    float seconds;
    int32_t lives;
    int32_t stars;
    const char* animation;
};

class WinRating : public testing::TestWithParam<WinCase> {};

// The play time is written directly rather than simulated. The two frames of the win add at most
// about 0.03 seconds, so 299.9 stays below the limit of 300.
TEST_P(WinRating, IsStoredAndChoosesTheResultAnimation) {
    const WinCase c = GetParam();
    LevelWorld lw;
    lw.step();
    CounterTestAccess::time(lw.counter()) = c.seconds;
    while (lw.counter().getLives() > c.lives) {
        lw.counter().reduceLives();
    }
    winWithScore(lw, 500);
    EXPECT_EQ(lw.counter().getNumOfStarsPerLevel(), c.stars);
    EXPECT_EQ(CounterTestAccess::resultStars(lw.counter()), c.animation);
    EXPECT_EQ(lw.record().numOfStarsPerLevel[6], c.stars);
}

INSTANTIATE_TEST_SUITE_P(Boundary, WinRating,
                         testing::Values(WinCase{299.9f, 2, 3, "Result-Three star"},
                                         WinCase{300.0f, 2, 2, "Result-Two_star"},
                                         WinCase{299.9f, 1, 2, "Result-Two_star"},
                                         WinCase{300.0f, 1, 1, "Result-One_star"}));

// The 400 extra frames show that each leaderboard gets a single report although the result stays
// up. Level 7 has no achievement, and the stored record proves that the win was saved and not
// merely held in memory.
TEST(Counter, AFirstWinRecordsScoreStarsAndLevelAndReportsBothLeaderboardsOnce) {
    LevelWorld lw;
    lw.step();
    winWithScore(lw, 1200);
    lw.step(400);
    EXPECT_EQ(lw.record().scorePerLevel[6], 1200);
    EXPECT_EQ(lw.record().overallScore, 1200);
    EXPECT_EQ(lw.record().numOfCompLevels, 7);
    EXPECT_EQ(leaderboard(lw, GPGSIds::leaderboard_highest_level), (std::vector<int64_t>{7}));
    EXPECT_EQ(leaderboard(lw, GPGSIds::leaderboard_highest_score), (std::vector<int64_t>{1200}));
    EXPECT_TRUE(achievements(lw).empty());
    // The result display saved what the win recorded.
    EXPECT_EQ(lw.storedRecord().scorePerLevel[6], 1200);
    EXPECT_EQ(lw.storedRecord().numOfCompLevels, 7);
}

// The counter shows this play's own rating of 1 star, from 400 seconds and a lost life. The record
// keeps the better value of each entry: 5000 points, 3 stars, a total of 9000 and 12 completed
// levels.
TEST(Counter, AReplayBelowTheBestKeepsScoreTotalAndTheHigherStars) {
    LevelWorld lw;
    lw.saveRecord([](SaveState& s) {
        s.scorePerLevel[6] = 5000;
        s.numOfStarsPerLevel[6] = 3;
        s.overallScore = 9000;
        s.numOfCompLevels = 12;
    });
    lw.step();
    CounterTestAccess::time(lw.counter()) = 400.0f;
    lw.counter().reduceLives();
    winWithScore(lw, 800);
    lw.step(30);
    EXPECT_EQ(lw.counter().getNumOfStarsPerLevel(), 1);
    EXPECT_EQ(lw.record().scorePerLevel[6], 5000);
    EXPECT_EQ(lw.record().overallScore, 9000);
    EXPECT_EQ(lw.record().numOfStarsPerLevel[6], 3);
    EXPECT_EQ(lw.record().numOfCompLevels, 12);
}

// 2147483000 + 1200 is 2147484200, above the int32_t limit of 2147483647, so the total stops at
// that limit. A wrapped sum would turn negative and be stored as the player's total.
TEST(Counter, ScoreSumsStopAtTheEdgeOfTheirRangeInsteadOfWrapping) {
    LevelWorld lw;
    lw.saveRecord([](SaveState& s) { s.overallScore = 2147483000; });
    lw.step();
    winWithScore(lw, 1200);
    lw.step(400);
    EXPECT_EQ(lw.record().scorePerLevel[6], 1200);
    EXPECT_EQ(lw.record().overallScore, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(lw.storedRecord().overallScore, std::numeric_limits<int32_t>::max());

    // A level score that is already at the top stays there.
    lw.counter().increaseHighScore(std::numeric_limits<int32_t>::max());
    lw.counter().increaseHighScore(100);
    EXPECT_EQ(lw.counter().getHighScore(), std::numeric_limits<int32_t>::max());
}

// With no diamonds left to collect the level is won in the first frame. Each won frame clears one
// brick per tag at 100 points each, so the score goes 200, 400, 500. The total rises only by what
// exceeds the old best of 300: 1000, then 1100, then 1200.
TEST(Counter, DiamondWinClearsOneBrickPerTagPerFrameAndTheTotalRisesByExactlyTheDifference) {
    SceneSpec spec;
    spec.objects = {brick("brick", 0, 15), brick("brick", 1, 15), brick("brick", 2, 15),
                    brick("brick2", 3, 15), brick("brick2", 4, 15)};
    spec.overrides = testlevel::counterFields({{"typeOfGame", "Diamonds"}, {"numOfDiamonds", 0}});
    LevelWorld lw(spec);
    lw.saveRecord([](SaveState& s) {
        s.scorePerLevel[6] = 300;
        s.overallScore = 1000;
    });
    lw.step();
    EXPECT_EQ(lw.counter().getHighScore(), 200);
    EXPECT_EQ(lw.world().countWithTag("Brick") + lw.world().countWithTag("Brick2"), 3);
    lw.step();
    EXPECT_EQ(lw.counter().getHighScore(), 400);
    lw.step(300);
    EXPECT_EQ(lw.counter().getHighScore(), 500);
    EXPECT_EQ(lw.world().countWithTag("Brick") + lw.world().countWithTag("Brick2"), 0);
    EXPECT_EQ(lw.record().scorePerLevel[6], 500);
    EXPECT_EQ(lw.record().overallScore, 1200);
    // One report per new value, not one per frame.
    EXPECT_EQ(leaderboard(lw, GPGSIds::leaderboard_highest_score),
              (std::vector<int64_t>{1000, 1100, 1200}));
    EXPECT_EQ(leaderboard(lw, GPGSIds::leaderboard_highest_level), (std::vector<int64_t>{7}));
}

// The first won frame removes the ball, ends the paddle's bonus and starts the fade, while the
// pickup is checked one frame later. The volume falls by 0.005 a frame to about 0.1, and the
// tolerance of 0.006 allows for one fade step.
TEST(Counter, TheWinForbidsPausingFadesTheMusicAndClearsPickupsAndEffects) {
    LevelWorld lw;
    lw.step();
    lw.obj("Sentinel").getComponent<Box>()->createPowerUp("Magnet");
    lw.paddle().setBigPaddle(true);
    engine::Ref<engine::GameObject> ball = lw.ballObject().ref();
    winWithScore(lw, 100);
    EXPECT_FALSE(ball) << "a ball leaves once the result shows";
    EXPECT_FALSE(lw.pause().getCanBePaused());
    EXPECT_FALSE(lw.comp<engine::Animator>("GameOver").getBool("watchedAd"));
    // The paddle's own timers ran out in that same frame.
    EXPECT_FALSE(lw.paddle().getBigPaddle());
    EXPECT_FALSE(lw.paddle().getIsGun());
    auto& music = lw.comp<engine::AudioSource>("pozadina1");
    EXPECT_FLOAT_EQ(music.volume(), 0.995f);
    EXPECT_EQ(lw.comp<engine::AudioSource>("Slider").clip()->path, "Sounds/win");
    lw.step();
    EXPECT_EQ(lw.world().countWithTag("PowerUpCopy"), 0);
    lw.step(600);
    EXPECT_NEAR(music.volume(), 0.1f, 0.006f);
}

// One name has no number and the other is just past the last level, 500. Both levels still finish,
// but nothing is recorded or reported, and the warning is logged once despite the hundreds of
// frames after the win.
TEST(Counter, ASceneNameWithoutALevelNumberIsShownButNotRecordedOrReported) {
    for (const char* name : {"Bonus Round", "Level 501"}) {
        SceneSpec spec;
        spec.name = name;
        LevelWorld lw(spec);
        engine::LogCapture log;
        lw.step();
        winWithScore(lw, 700);
        lw.step(600);
        EXPECT_TRUE(lw.counter().isFinn()) << name;
        EXPECT_EQ(lw.record().overallScore, 0) << name;
        EXPECT_EQ(lw.record().numOfCompLevels, 0) << name;
        EXPECT_TRUE(lw.games.reports().empty()) << name;
        EXPECT_EQ(log.count("names no level from 1 to 500"), 1) << name;
    }
}

// Stands in for a switch, with a state the test sets directly. The counter finds it through the
// tag on its object and reads it through SwitchTarget.
class FakeSwitch final : public engine::Component, public SwitchTarget {
  public:
    int32_t getOnOff() const override { return on; }
    int32_t on = 0;
};

// The level's target count is the number of switches still off, so it falls from 2 to 1 as the
// first goes on. The two bricks are no targets here: they remain until the win and then give 100
// points each.
TEST(Counter, ASwitchLevelCountsTheSwitchesStillOffAndClearsItsBricksWhenWon) {
    SceneSpec spec;
    spec.objects = {brick("brick", 0, 15), brick("brick3", 1, 15)};
    spec.overrides = testlevel::counterFields({{"typeOfGame", "Switch"}, {"numOfSwitches", 2}});
    LevelWorld lw(spec);
    std::vector<FakeSwitch*> switches;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& o = lw.world().createObject("Switch");
        o.setTag("Switch");
        switches.push_back(o.addComponent<FakeSwitch>());
    }
    lw.step();
    EXPECT_EQ(lw.counter().getCounter(), 2);
    switches[0]->on = 1;
    lw.step();
    EXPECT_EQ(lw.counter().getCounter(), 1);
    EXPECT_FALSE(lw.counter().hasWon());
    switches[1]->on = 1;
    lw.step();
    EXPECT_TRUE(lw.counter().hasWon());
    EXPECT_EQ(lw.counter().getHighScore(), 200)
        << "one brick of each tag goes in the first won frame";
    lw.step();
    EXPECT_EQ(lw.world().countWithTag("Brick") + lw.world().countWithTag("Brick3"), 0);
}

// A boss whose remaining hits the test sets directly. It starts with 3, so the level is not won at
// once.
class FakeBoss final : public engine::Component, public BossTarget {
  public:
    int32_t getNumOfHits() const override { return hits; }
    int32_t hits = 3;
};

// Builds a boss level without a boss object. A test that adds none has no hits left to wait for,
// so its level is won as soon as it runs.
SceneSpec bossLevel(const std::string& name) {
    SceneSpec spec;
    spec.name = name;
    spec.overrides = testlevel::counterFields({{"typeOfGame", "Boss"}});
    return spec;
}

// Ten frames with 3 hits left must not win the level. Setting the hits to 0 wins it in the next
// frame, which also removes the ball.
TEST(Counter, ABossLevelIsWonWhenTheBossesHaveNoHitsLeft) {
    LevelWorld lw(bossLevel("Level 50 Boss"));
    auto* boss = lw.world().createObject("Boss").addComponent<FakeBoss>();
    boss->gameObject().setTag("Boss");
    lw.step(10);
    EXPECT_FALSE(lw.counter().hasWon());
    boss->hits = 0;
    engine::Ref<engine::GameObject> ball = lw.ballObject().ref();
    lw.step();
    EXPECT_TRUE(lw.counter().hasWon());
    EXPECT_FALSE(ball) << "the boss win removes the ball";
}

// The record starts at 49 completed levels, so this win is a first one and raises it to 50. The
// win sends the level number but no score, and 300 frames don't repeat the achievement.
TEST(Counter, TheFirstWinOfBossLevelFiftyUnlocksItsAchievementOnce) {
    LevelWorld lw(bossLevel("Level 50 Boss"));
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 49; });
    lw.step(300);
    EXPECT_EQ(achievements(lw),
              (std::vector<std::string>{GPGSIds::achievement_what_a_pain_in_the_neck}));
    EXPECT_EQ(leaderboard(lw, GPGSIds::leaderboard_highest_level), (std::vector<int64_t>{50}));
    EXPECT_TRUE(leaderboard(lw, GPGSIds::leaderboard_highest_score).empty());
    EXPECT_EQ(lw.storedRecord().numOfCompLevels, 50);
}

// With 20 levels completed, level 15 is a replay. Its number is still sent to the leaderboard, but
// the record keeps 20 and no achievement is unlocked.
TEST(Counter, ReplayingABossLevelUnlocksNothing) {
    LevelWorld lw(bossLevel("Level 15 Boss"));
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 20; });
    lw.step(30);
    EXPECT_TRUE(achievements(lw).empty());
    EXPECT_EQ(leaderboard(lw, GPGSIds::leaderboard_highest_level), (std::vector<int64_t>{15}));
    EXPECT_EQ(lw.storedRecord().numOfCompLevels, 20);
}

// The lists are compared in order, so the achievement for the boss has to be reported before the
// one for finishing the last level.
TEST(Counter, BossLevelFiveHundredUnlocksTwoAchievementsInOrder) {
    LevelWorld lw(bossLevel("Level 500 Boss"));
    lw.step(30);
    EXPECT_EQ(achievements(lw),
              (std::vector<std::string>{GPGSIds::achievement_youve_just_been_erased,
                                        GPGSIds::achievement_the_world_is_yours}));
}

// The ball is already moving up after its bounce, so its former motion was downwards and the
// bricks go down first. They are 0.30 lower after five frames and back in place after ten. Brick B
// was not hit itself, which shows that the shake moves the other bricks too.
TEST(Counter, ABigBallShakesTheBricksThreeTenthsAlongItsFormerMotionAndBack) {
    SceneSpec spec;
    spec.objects = {brick("brick", 2, 15, "A"), brick("brick2", 3, 14, "B")};
    LevelWorld lw(spec);
    lw.step();
    lw.ball().setBigBall(true);
    lw.ballBody().setVelocity({1.0f, 5.0f});
    lw.ball().onCollisionEnter({&lw.obj("A")});
    EXPECT_TRUE(lw.counter().getIsMoving());
    std::vector<float> ys;
    for (int f = 0; f < 10; ++f) {
        lw.step();
        ys.push_back(lw.obj("B").transform().position().y);
        if (f == 2) {
            // A second big hit during the shake starts nothing new.
            lw.ball().onCollisionEnter({&lw.obj("A")});
            // Three frames of the shake have passed and the count still says 3, so the second hit
            // did not restart it.
            EXPECT_EQ(CounterTestAccess::shakeUp(lw.counter()), 3);
        }
    }
    EXPECT_NEAR(ys[4], 14.0f - 0.30f, 1e-4f);
    EXPECT_NEAR(ys[9], 14.0f, 1e-4f);
    EXPECT_FALSE(lw.counter().getIsMoving());
}

// The same contact without the big ball flag leaves the bricks still, so the shake depends on that
// flag and not on the hit alone.
TEST(Counter, ANormalBallStartsNoShake) {
    LevelWorld lw;
    lw.step();
    lw.ball().onCollisionEnter({&lw.obj("Sentinel")});
    EXPECT_FALSE(lw.counter().getIsMoving());
}

}  // namespace
