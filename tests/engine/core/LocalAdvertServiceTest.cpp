/*
 * Drives the advert player frame by frame and records the outcomes it reports. A test makes a
 * service over the fixture's world, initialises it, shows an advert and steps the world, since the
 * card lives there as an ordinary object and moves on with its frames. Outcomes are collected in a
 * list instead of a single value, so a second report for the same advert would show.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/AdvertScreen.h"
#include "engine/services/LocalAdvertService.h"
#include "engine/ui/UiElements.h"

// The desktop's advert player: a card that plays five seconds of real time over the open scene,
// can be skipped after two, and reports one outcome.
namespace {

using engine::AdvertAvailability;
using engine::AdvertResult;

class LocalAdvertServiceTest : public ::testing::Test {
  protected:
    engine::LocalAdvertService service(AdvertAvailability availability) {
        return engine::LocalAdvertService(world, availability, engine::AdvertLook{});
    }
    engine::GameObject* screen() { return world.find(engine::LocalAdvertService::kScreenName); }
    engine::GameObject* skipButton() {
        // Null when no advert is open. Otherwise the button is found even while hidden, because a
        // transform's find also sees inactive children.
        engine::GameObject* s = screen();
        return s != nullptr ? s->transform().find("Skip") : nullptr;
    }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a
    // product a hair below 294 for 4.9 s does not lose one.
    void seconds(float s) { world.stepFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::World world;
    std::vector<AdvertResult> results;
    engine::AdvertService::Done record = [this](AdvertResult r) { results.push_back(r); };
};

TEST_F(LocalAdvertServiceTest, ReadyOnlyAfterInitialisingAndOnlyForTheTwoPlacements) {
    auto ads = service(AdvertAvailability::Ready);
    EXPECT_FALSE(ads.isReady("video"));
    ads.initialize("3105716");
    EXPECT_EQ(ads.gameId(), "3105716");
    EXPECT_TRUE(ads.isReady("video"));
    EXPECT_TRUE(ads.isReady("rewardedVideo"));
    EXPECT_FALSE(ads.isReady("banner"));
    auto never = service(AdvertAvailability::Never);
    never.initialize("3105716");
    EXPECT_FALSE(never.isReady("video"));
}

TEST_F(LocalAdvertServiceTest, PlaysFiveSecondsOfRealTimeAndFinishesOnce) {
    auto ads = service(AdvertAvailability::Ready);
    ads.initialize("id");
    world.time().setTimeScale(0.0f);  // a paused level below does not hold the advert
    ads.show("rewardedVideo", record);
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(ads.playing());
    EXPECT_FALSE(ads.isReady("video")) << "one advert at a time";
    // 294 frames leave the card just short of five seconds; the 12 that follow bring it to 306, or
    // 5.1 s.
    seconds(4.9f);
    EXPECT_TRUE(results.empty());
    seconds(0.2f);
    EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Finished});
    EXPECT_EQ(screen(), nullptr);
    // Runs on after the end to show that the outcome is not reported again.
    seconds(2.0f);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(ads.isReady("video"));
}

TEST_F(LocalAdvertServiceTest, TheSkipButtonComesAfterTwoSecondsAndSkips) {
    auto ads = service(AdvertAvailability::Ready);
    ads.initialize("id");
    ads.show("video", record);
    world.step(1.0f / 60.0f);
    ASSERT_NE(skipButton(), nullptr);
    EXPECT_FALSE(skipButton()->activeSelf());
    // Calls the screen directly, past the hidden button, to show that the screen itself turns down
    // an early skip.
    screen()->getComponent<engine::AdvertScreen>()->skip();
    EXPECT_TRUE(results.empty()) << "too early to skip";
    // With the step above this makes 121 frames, just over the two seconds after which the button
    // appears.
    seconds(2.0f);
    ASSERT_TRUE(skipButton()->activeSelf());
    skipButton()->getComponent<engine::Button>()->click();
    EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Skipped});
    // Passes the five-second mark, where a skipped advert must not also report that it finished.
    seconds(4.0f);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(LocalAdvertServiceTest, AFailingServiceReportsAFailureAtOnce) {
    auto ads = service(AdvertAvailability::Failing);
    ads.initialize("id");
    ads.show("video", record);
    // No step lies between show and this check: the failure is reported inside the call and no
    // card is opened.
    EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Failed});
    EXPECT_EQ(screen(), nullptr);
}

TEST(AdvertAvailability, ReadsTheThreeSettings) {
    // Starts as Ready, and "ready" is parsed only after "failing", so each accepted word has to
    // change the value to pass.
    engine::AdvertAvailability a = AdvertAvailability::Ready;
    EXPECT_TRUE(engine::parseAdvertAvailability("never", a));
    EXPECT_EQ(a, AdvertAvailability::Never);
    EXPECT_TRUE(engine::parseAdvertAvailability("failing", a));
    EXPECT_EQ(a, AdvertAvailability::Failing);
    EXPECT_TRUE(engine::parseAdvertAvailability("ready", a));
    EXPECT_EQ(a, AdvertAvailability::Ready);
    EXPECT_FALSE(engine::parseAdvertAvailability("sometimes", a));
}

}  // namespace
