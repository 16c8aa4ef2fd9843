/*
 * Plays named animations on the numbered tracks of a skeleton component and checks the poses,
 * events and track records that result. The fixture loads one scene and keeps pointers to the
 * component and two of its stars. Tests start animations with setAnimation, step the world by
 * exact 0.0625 s frames and read the stars' scale and alpha.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/output/anim_Probes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

using animtest::AnimProbe;
using animtest::kFrame;
using engine::GameObject;
using engine::SkeletonAnimation;
using engine::World;

namespace {
float alphaOf(GameObject& o) {
    return o.getComponent<engine::SpriteRenderer>()->color().a;
}

class Skeleton : public ::testing::Test {
  protected:
    void SetUp() override {
        world.loadSceneNow("Result");
        result = world.find("Result")->getComponent<SkeletonAnimation>();
        star1 = world.find("Result")->transform().find("Star1");
        star3 = world.find("Result")->transform().find("Star3");
    }
    // The world owns the objects behind the pointers below, which are filled in after the scene
    // has loaded. Loading another scene in a test could leave them dangling.
    World world{animtest::config()};
    SkeletonAnimation* result = nullptr;
    GameObject* star1 = nullptr;
    GameObject* star3 = nullptr;
};
}  // namespace

TEST_F(Skeleton, AnAnimationThatDoesNotLoopPlaysOnceAndHoldsItsLastFrame) {
    // No step follows before the first checks: setting an animation applies its first pose
    // immediately, so the star does not show its old pose for a frame.
    result->setAnimation(0, "Result-Three star", false);
    // The first frame shows at once.
    EXPECT_FLOAT_EQ(star3->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(alphaOf(*star3), 0.0f);
    world.stepFrames(4, kFrame);
    EXPECT_NEAR(star3->transform().localScale().x, 1.0f, 1e-4);  // on the way up to 1.2
    EXPECT_FLOAT_EQ(alphaOf(*star3), 1.0f);
    world.stepFrames(30, kFrame);
    // The scale passed 1.0 at 0.25 s on its way up and has settled back to it by the end, so this
    // second check is about the held last frame.
    EXPECT_FLOAT_EQ(star3->transform().localScale().x, 1.0f);
    ASSERT_NE(result->track(0), nullptr);
    EXPECT_EQ(result->track(0)->animation, "Result-Three star");
    EXPECT_FALSE(result->track(0)->loop);
}

TEST_F(Skeleton, TracksPlayIndependentlyAndALoopRepeatsItsEvents) {
    result->setAnimation(0, "Result-One_star", false);
    result->setAnimation(1, "Glow", true);
    world.stepFrames(36, kFrame);  // 2.25 s: the glow has passed its middle twice
    EXPECT_EQ(star1->getComponent<AnimProbe>()->heard, (std::vector<std::string>{"glow", "glow"}));
    // A value part of the way through the glow. The same number is expected after the track is
    // cleared, which shows that the pose is neither reset nor moved on.
    EXPECT_NEAR(alphaOf(*star1), 0.625f, 1e-4);
    EXPECT_FLOAT_EQ(star1->transform().localScale().x, 1.0f);

    // A cleared track stops where it was and leaves its pose.
    result->clearTrack(1);
    EXPECT_EQ(result->track(1), nullptr);
    world.stepFrames(8, kFrame);
    EXPECT_NEAR(alphaOf(*star1), 0.625f, 1e-4);
    EXPECT_EQ(star1->getComponent<AnimProbe>()->heard.size(), 2u);
    ASSERT_NE(result->track(0), nullptr);
}

TEST_F(Skeleton, AnUnknownAnimationIsOneLogLineAndChangesNothing) {
    result->setAnimation(0, "Result-One_star", false);
    // Capturing starts after the valid call, so the exact comparison of lines sees only what the
    // unknown name produces.
    engine::LogCapture log;
    result->setAnimation(0, "Result-Four star", false);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"anim: \"Result\" has no animation \"Result-Four star\""});
    EXPECT_EQ(result->track(0)->animation, "Result-One_star");
    EXPECT_FALSE(result->hasAnimation("Result-Four star"));
    world.step(kFrame);
}

TEST_F(Skeleton, NamesListedWithoutAFilePlayOnTheirTracks) {
    auto* heart = world.find("Hearth")->getComponent<SkeletonAnimation>();
    heart->setAnimation(0, "animation", false);
    world.stepFrames(4, kFrame);
    ASSERT_NE(heart->track(0), nullptr);
    EXPECT_EQ(heart->track(0)->animation, "animation");
    // The track's clock runs even though no file gives the animation any content: four frames of
    // 0.0625 s make 0.25.
    EXPECT_FLOAT_EQ(heart->track(0)->time, 0.25f);
    engine::LogCapture log;
    heart->setAnimation(0, "beat", true);
    EXPECT_TRUE(log.contains("has no animation \"beat\""));
    EXPECT_EQ(heart->track(0)->animation, "animation");
}
