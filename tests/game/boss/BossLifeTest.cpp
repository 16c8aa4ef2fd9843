/*
 * Plays boss fights in a test level, from the first strike to the win. A strike reaches two
 * components that keep separate counts: Boss loses hit points and scores, while BossAnimation
 * plays the hits and starts the explosion once its own count is reached. The health bar and the
 * win follow from the hit points of the bosses still there, so a boss that has gone adds nothing.
 * Strikes are delivered by direct calls, and the tests then step the world so that their effects
 * can show.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/boss/BossFixture.h"
#include "game/services/GPGSIds.h"

namespace {

using testboss::boss;
using testboss::bossLevel;
using testboss::healthBarImage;
using testlevel::LevelWorld;

// A strike of `by` as the physics delivers it, to both of the boss's contact hooks.
void strike(LevelWorld& lw, const std::string& bossName, engine::GameObject& by) {
    engine::GameObject& b = lw.obj(bossName);
    // Both hooks are needed: with only the first the boss would never explode, with only the
    // second it would neither score nor lose hit points.
    b.getComponent<Boss>()->onCollisionEnter({&by});
    b.getComponent<BossAnimation>()->onCollisionEnter({&by});
}

// The tests find hits on track 1 and the explosion on track 0; null means that nothing plays on
// that track.
const engine::SkeletonAnimation::Track* track(LevelWorld& lw, int index) {
    return lw.comp<engine::SkeletonAnimation>("Boss").track(index);
}

TEST(BossAnimation, TwentyHitsExplodeTheBossWhichFightsOnForThreeSecondsThenGoes) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f)}));
    lw.step();
    auto& slider = lw.comp<engine::AudioSource>("Slider");
    auto& musicHandler = lw.comp<engine::AudioSource>("MusicHandler");
    for (int hit = 1; hit <= 19; ++hit) {
        strike(lw, "Boss", lw.ballObject());
        // One step per strike, because strikes within the same frame share one hit animation and
        // one sound.
        lw.step();
        ASSERT_NE(track(lw, 1), nullptr);
        EXPECT_EQ(track(lw, 1)->animation, "Hit");
    }
    EXPECT_EQ(slider.playCount(), 19);
    EXPECT_EQ(slider.clip()->path, "Sounds/Sfx/bossHit");
    // Kept to show that neither the exploding strike nor later ones play the hit sound.
    const int hitSounds = slider.playCount();

    strike(lw, "Boss", lw.ballObject());
    lw.step();
    EXPECT_TRUE(lw.comp<BossAnimation>("Boss").getHasExploded());
    EXPECT_EQ(track(lw, 0)->animation, "Explosion");
    EXPECT_FALSE(track(lw, 0)->loop);
    EXPECT_EQ(track(lw, 1), nullptr) << "the explosion takes the last hit's place";
    EXPECT_EQ(slider.playCount(), hitSounds);
    // The explosion sounds through the other audio source, so the hit source's count stays as it
    // is.
    EXPECT_EQ(musicHandler.clip()->path, "Sounds/Sfx/bossExp");
    EXPECT_EQ(musicHandler.playCount(), 1);
    // The boss has 30 hit points and explodes at the 20th strike, so 10 are left and the bar shows
    // a third.
    EXPECT_EQ(lw.comp<Boss>("Boss").getNumOfHits(), 10);
    EXPECT_NEAR(healthBarImage(lw).fillAmount(), 10.0f / 30.0f, 1e-5f);

    // Still moving and scoring while it explodes.
    const float x = lw.obj("Boss").transform().position().x;
    const int32_t score = lw.counter().getHighScore();
    strike(lw, "Boss", lw.ballObject());
    // Stays short of the three seconds after which the boss goes.
    lw.stepSeconds(2.5f);
    EXPECT_NE(lw.obj("Boss").transform().position().x, x);
    EXPECT_EQ(lw.counter().getHighScore(), score + 100);
    EXPECT_EQ(slider.playCount(), hitSounds) << "no hit animation or sound after the explosion";
    EXPECT_FALSE(lw.counter().hasWon());

    // Together with the 2.5 seconds before, this passes the three-second mark.
    lw.stepSeconds(0.6f);
    EXPECT_EQ(lw.world().find("Boss"), nullptr);
    // The boss goes with 9 of its 30 hit points left after 21 strikes, yet the bar drops to empty,
    // since a removed boss no longer counts.
    EXPECT_EQ(healthBarImage(lw).fillAmount(), 0.0f);
    EXPECT_TRUE(lw.counter().hasWon());
}

TEST(BossAnimation, ABossWithoutItsSkeletonStillGoesAndTheLevelCanBeWon) {
    // Built by hand instead of from a boss kind, to leave the skeleton out. A count of 1 in both
    // components makes a single strike enough.
    const testlevel::json bare = {{"name", "Boss"},
                                  {"tag", "Boss"},
                                  {"layer", "Wall"},
                                  {"position", {3.0, 13.0}},
                                  {"components",
                                   {{{"type", "BoxCollider2D"}, {"size", {2.0, 1.0}}},
                                    {{"type", "Boss"}, {"numOfHits", 1}},
                                    {{"type", "BossShooting"}, {"bullet", "BossBullet Volt"}},
                                    {{"type", "BossAnimation"}, {"numOfHits", 1}}}}};
    LevelWorld lw(bossLevel({bare}));
    // Created before the first step, during which the missing skeleton is logged.
    engine::LogCapture log;
    lw.step();
    EXPECT_TRUE(log.contains("has no")) << "the missing skeleton is named";
    strike(lw, "Boss", lw.ballObject());
    // The boss must go by elapsed time, as there is no explosion animation whose end could remove
    // it.
    lw.stepSeconds(3.1f);
    EXPECT_EQ(lw.world().find("Boss"), nullptr);
    EXPECT_TRUE(lw.counter().hasWon());
}

TEST(BossAnimation, StrikesWithinOneFrameGiveOneHitAndOneSound) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f)}));
    lw.step();
    for (int i = 0; i < 3; ++i) {
        strike(lw, "Boss", lw.ballObject());
    }
    lw.step();
    EXPECT_EQ(lw.comp<engine::AudioSource>("Slider").playCount(), 1);
    // Each of the three strikes costs a hit point, 30 - 3 = 27, although only one is heard.
    EXPECT_EQ(lw.comp<Boss>("Boss").getNumOfHits(), 27);
}

TEST(Boss, KeepsLosingHitPointsBelowZeroAndScoringUntilItExplodes) {
    // The animation's count of 5 is above the four strikes, so the boss does not explode while its
    // hit points fall from 2 to -2.
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f, {{"numOfHits", 2}}, {{"numOfHits", 5}})}));
    lw.step();
    for (int i = 0; i < 4; ++i) {
        strike(lw, "Boss", lw.ballObject());
    }
    lw.step();
    EXPECT_EQ(lw.comp<Boss>("Boss").getNumOfHits(), -2);
    // Four strikes at 100 each; those below zero still score.
    EXPECT_EQ(lw.counter().getHighScore(), 400);
    EXPECT_EQ(healthBarImage(lw).fillAmount(), 0.0f) << "a negative share shows an empty bar";
}

struct StrikeCase {
    const char* tag;
    int32_t scoreFactor;
    int32_t score;
    // Also the number of hit sounds expected, as a single strike that counts gives one sound.
    int32_t hitsLost;
};

// GoogleTest finds this by its name and argument type and uses it to describe the case in failure
// messages.
void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.tag << " with score factor " << c.scoreFactor;
}

class BossStrike : public testing::TestWithParam<StrikeCase> {};

TEST_P(BossStrike, ScoresAndCountsByWhatStruckIt) {
    const StrikeCase c = GetParam();
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f)}));
    lw.step();
    // The ball's factor starts at 1, so a factor of 3 takes two increases.
    for (int i = 1; i < c.scoreFactor; ++i) {
        lw.ball().increaseScoreFactor();
    }
    engine::GameObject* by = &lw.ballObject();
    // Other strikers are bare objects, so the tag alone decides how the strike counts.
    if (std::string(c.tag) != "Ball") {
        by = &lw.world().createObject("Striker");
        by->setTag(c.tag);
    }
    strike(lw, "Boss", *by);
    lw.step();
    EXPECT_EQ(lw.counter().getHighScore(), c.score);
    EXPECT_EQ(lw.comp<Boss>("Boss").getNumOfHits(), 30 - c.hitsLost);
    EXPECT_EQ(lw.comp<engine::AudioSource>("Slider").playCount(), c.hitsLost);
}

// The ball's score is 100 times its factor. The bullet case raises the factor to 3 as well and
// still expects 100, so the factor must apply to the ball only.
INSTANTIATE_TEST_SUITE_P(Strikers, BossStrike,
                         testing::Values(StrikeCase{"Ball", 1, 100, 1},
                                         StrikeCase{"Ball", 3, 300, 1},
                                         StrikeCase{"BulletCopy", 3, 100, 1},
                                         StrikeCase{"Wall", 1, 0, 0}, StrikeCase{"Brick", 1, 0, 0},
                                         StrikeCase{"Paddle", 1, 0, 0}));

TEST(HealthBar, TwoBossesShowTheirSumAsOneBar) {
    // An animation count of 30 keeps both bosses from exploding under the 7 or 8 strikes each
    // gets.
    LevelWorld lw(bossLevel({boss("Left", 0.0f, 14.0f, {}, {{"numOfHits", 30}}),
                             boss("Right", 5.0f, 12.0f, {}, {{"numOfHits", 30}})},
                            "Level 25 Boss", 2));
    engine::LogCapture log;
    lw.step();
    EXPECT_EQ(healthBarImage(lw).fillAmount(), 1.0f);
    EXPECT_TRUE(log.contains("starting num  of hits : 60"));
    // Even turns strike Left, 8 times, and odd turns Right, 7 times; 60 - 15 leaves 45, so the bar
    // shows 0.75.
    for (int i = 0; i < 15; ++i) {
        strike(lw, i % 2 == 0 ? "Left" : "Right", lw.ballObject());
    }
    lw.step();
    EXPECT_NEAR(healthBarImage(lw).fillAmount(), 45.0f / 60.0f, 1e-5f);
    EXPECT_TRUE(log.contains("num Of hits : 45"));
}

TEST(HealthBar, BossesWithoutHitPointsShowAnEmptyBar) {
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f, {{"numOfHits", 0}})}));
    lw.step(2);
    EXPECT_EQ(healthBarImage(lw).gameObject().getComponent<HealthBar>()->getStartNumOfHits(), 0);
    // With a starting total of 0 the share would be 0 / 0, so the bar needs a defined result here:
    // empty.
    EXPECT_EQ(healthBarImage(lw).fillAmount(), 0.0f);
}

// An exploding boss hit past zero can pay for the other boss's last hit points; once that has won
// the level (and removed the ball), the exploding boss's removal must not take the win back.
TEST(BossWin, StaysWonWhenAnExplodingBossHitPastZeroGoes) {
    LevelWorld lw(bossLevel({boss("Left", 0.0f, 14.0f, {{"numOfHits", 3}}, {{"numOfHits", 3}}),
                             boss("Right", 5.0f, 12.0f, {{"numOfHits", 2}}, {{"numOfHits", 2}})},
                            "Level 25 Boss", 2));
    lw.step();
    // Three strikes bring Left to 0 hit points and reach its animation count, so it starts to
    // explode. Right still has 2, so the level is not won yet.
    for (int i = 0; i < 3; ++i) {
        strike(lw, "Left", lw.ballObject());
    }
    lw.step();
    ASSERT_TRUE(lw.comp<BossAnimation>("Left").getHasExploded());
    // Just short of three seconds, so Left is still there to be struck again.
    lw.stepSeconds(2.8f);
    strike(lw, "Left", lw.ballObject());
    strike(lw, "Left", lw.ballObject());
    lw.step();
    ASSERT_TRUE(lw.counter().hasWon()) << "-2 and 2 add up to less than 1";
    // Takes Left past its three seconds. Without its -2 the sum is back at Right's 2, which must
    // not undo the win.
    lw.stepSeconds(0.5f);
    EXPECT_EQ(lw.world().find("Left"), nullptr);
    EXPECT_EQ(lw.comp<Boss>("Right").getNumOfHits(), 2);
    // Long enough for the result display to finish.
    lw.stepSeconds(15.0f);
    EXPECT_TRUE(lw.counter().isFinn()) << "the result display runs to its end";
}

struct AchievementCase {
    const char* scene;
    // In the order in which they are reported; empty when the level has none.
    std::vector<std::string> unlocked;
};

void PrintTo(const AchievementCase& c, std::ostream* os) {
    *os << c.scene;
}

class BossWin : public testing::TestWithParam<AchievementCase> {};

// The whole road: the real boss is worn down, explodes, goes, and the level state's boss win
// reports the level's achievements once however many frames it runs.
TEST_P(BossWin, UnlocksTheLevelsAchievementsOnceInOrder) {
    const AchievementCase c = GetParam();
    LevelWorld lw(bossLevel({boss("Boss", 3.0f, 13.0f)}, c.scene));
    lw.step();
    // All 20 strikes fall in one frame. They still count one by one, so the boss explodes even
    // though 10 hit points are left, and the win has to come from its removal.
    for (int i = 0; i < 20; ++i) {
        strike(lw, "Boss", lw.ballObject());
    }
    // Three seconds until the boss goes, then about one more in which the won level keeps running
    // and a repeated report would show.
    lw.stepSeconds(4.0f);
    ASSERT_TRUE(lw.counter().hasWon());
    std::vector<std::string> unlocked;
    for (const auto& r :
         lw.games.reportsOf(engine::MemoryGamesService::Kind::AchievementProgress)) {
        unlocked.push_back(r.id);
    }
    // Comparing whole lists checks the ids, their order and that none appears twice.
    EXPECT_EQ(unlocked, c.unlocked);
}

// "Level 500 Boss" begins with "Level 50" but must not unlock that level's achievement, so the
// whole number has to match. Level 25 shows that a boss win without achievements reports none.
INSTANTIATE_TEST_SUITE_P(
    Levels, BossWin,
    testing::Values(AchievementCase{"Level 50 Boss",
                                    {GPGSIds::achievement_what_a_pain_in_the_neck}},
                    AchievementCase{"Level 500 Boss",
                                    {GPGSIds::achievement_youve_just_been_erased,
                                     GPGSIds::achievement_the_world_is_yours}},
                    AchievementCase{"Level 25 Boss", {}}));

}  // namespace
