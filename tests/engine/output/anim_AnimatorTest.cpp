#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/output/anim_Probes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"

using animtest::AnimProbe;
using animtest::kFrame;
using animtest::PauseProbe;
using engine::Animator;
using engine::GameObject;
using engine::World;

namespace {
// Neither lookup is checked before it is dereferenced, so both names must exist in the loaded
// scene.
GameObject& child(World& world, const char* object, const char* name) {
    return *world.find(object)->transform().find(name);
}
}  // namespace

TEST(Animator, BooleanParametersDriveTheTransitions) {
    World world(animtest::config());
    world.loadSceneNow("Anim");
    auto* door = world.find("Door")->getComponent<Animator>();
    EXPECT_TRUE(door->isInState("Closed"));
    EXPECT_FALSE(door->getBool("open"));

    // Every condition of a transition must hold.
    door->setBool("open", true);
    // With both flags set the door has to stay closed for five frames. Clearing \"locked\" then
    // lets the next single step take the transition.
    door->setBool("locked", true);
    world.stepFrames(5, kFrame);
    EXPECT_TRUE(door->isInState("Closed"));
    door->setBool("locked", false);
    world.step(kFrame);
    EXPECT_EQ(door->currentState(), "Opening");

    // Leaving on exit time waits for the clip's end.
    world.stepFrames(6, kFrame);
    // Seven steps since the flag was cleared are at most 7 * 0.0625 = 0.4375 s of play, which is
    // short of the clip's end. The three steps that follow carry it past the end.
    EXPECT_TRUE(door->isInState("Opening"));
    world.stepFrames(3, kFrame);
    EXPECT_TRUE(door->isInState("Open"));

    // A transition from any state.
    door->setBool("open", false);
    world.step(kFrame);
    EXPECT_TRUE(door->isInState("Closed"));
    world.stepFrames(3, kFrame);
    // The extra frames show that the state is stable: with \"open\" false nothing leads out of it
    // again.
    EXPECT_TRUE(door->isInState("Closed"));
}

TEST(Animator, ClipsInterpolateEveryKindOfPropertyAndHoldTheirLastKey) {
    World world(animtest::config());
    world.loadSceneNow("Anim");
    GameObject& box = child(world, "Props", "Box");
    GameObject& face = *box.transform().find("Face");
    struct Sample {
        float time;
        engine::Vec3 position;
        float scale, degrees;
        engine::Color boxColor;
        float faceAlpha, fill;
        bool faceActive;
    };
    // Two samples lie inside the clip and the last one after its final key. Position x reads 1, 3
    // and 4, which fits a straight line from 0 to 4 over one second: 4 * 0.25 = 1 and 4 * 0.75 =
    // 3. At 1.25 s it stays at 4 instead of running on to 5.
    const Sample samples[] = {
        {0.25f, {1, -0.5f, 0}, 1.0f, 22.5f, {0.25f, 0.125f, 0, 0.875f}, 1.0f, 0.25f, true},
        {0.75f, {3, -1.5f, 0}, 1.25f, 67.5f, {0.75f, 0.375f, 0, 0.625f}, 0.5f, 0.75f, false},
        {1.25f, {4, -2, 0}, 1.0f, 90.0f, {1, 0.5f, 0, 0.5f}, 0.0f, 1.0f, false},
    };
    float now = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        // This relies on 0.0625 being exact in binary. Four steps add up to exactly 0.25, so the
        // loop stops on the sample time; a frame of 0.1 s would overshoot and the expected values
        // would no longer match.
        while (now < s.time) {
            world.step(kFrame);
            now += kFrame;
        }
        engine::Vec3 p = box.transform().localPosition();
        EXPECT_NEAR(p.x, s.position.x, 1e-4);
        EXPECT_NEAR(p.y, s.position.y, 1e-4);
        EXPECT_NEAR(box.transform().localScale().x, s.scale, 1e-4);
        EXPECT_NEAR(box.transform().localScale().y, s.scale, 1e-4);
        EXPECT_NEAR(box.transform().localRotation().eulerZ(), s.degrees, 1e-3);
        engine::Color c = box.getComponent<engine::SpriteRenderer>()->color();
        EXPECT_NEAR(c.r, s.boxColor.r, 1e-4);
        EXPECT_NEAR(c.g, s.boxColor.g, 1e-4);
        EXPECT_NEAR(c.a, s.boxColor.a, 1e-4);
        auto* image = face.getComponent<engine::Image>();
        EXPECT_NEAR(image->color().a, s.faceAlpha, 1e-4);
        EXPECT_EQ(image->color().r, 1.0f) << "alpha keys leave the colour alone";
        EXPECT_NEAR(image->fillAmount(), s.fill, 1e-4);
        EXPECT_EQ(face.activeSelf(), s.faceActive);
    }
}

// A clip whose keys start from "current" begins each property where code left it, whatever the
// kind, and ends at its own last key.
TEST(Animator, AClipFromTheCurrentValueStartsEachPropertyWhereItStands) {
    World world(animtest::config());
    world.loadSceneNow("Anim");
    GameObject& piece = child(world, "Glider", "Piece");
    GameObject& face = *piece.transform().find("Face");
    auto& sprite = *piece.getComponent<engine::SpriteRenderer>();
    auto& image = *face.getComponent<engine::Image>();
    auto& rect = *face.getComponent<engine::RectTransform>();
    piece.transform().setLocalPosition({2, -2, 0.5f});
    piece.transform().setLocalRotation(engine::Quat::fromEulerZ(30));
    sprite.setColor({0, 0, 0, 1});
    image.setColor({1, 1, 1, 0});
    image.setFillAmount(0.5f);
    world.step(kFrame);
    world.find("Glider")->getComponent<Animator>()->setBool("go", true);
    struct Sample {
        int frames;  // after the flag
        engine::Vec3 position;
        float scale, degrees, grey, faceAlpha, fill;
        engine::Vec2 anchored;
    };
    const Sample samples[] = {
        {8, {3, 0, 0.5f}, 2, 60, 0.5f, 0.5f, 0.75f, {5, 10}},
        {16, {4, 2, 0.5f}, 3, 90, 1, 1, 1, {10, 20}},
    };
    int stepped = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frames);
        world.stepFrames(s.frames - stepped, kFrame);
        stepped = s.frames;
        const engine::Vec3 p = piece.transform().localPosition();
        EXPECT_NEAR(p.x, s.position.x, 1e-4);
        EXPECT_NEAR(p.y, s.position.y, 1e-4);
        EXPECT_EQ(p.z, s.position.z) << "a track of x and y keeps z";
        EXPECT_NEAR(piece.transform().localScale().y, s.scale, 1e-4);
        EXPECT_NEAR(piece.transform().localRotation().eulerZ(), s.degrees, 1e-3);
        EXPECT_NEAR(sprite.color().g, s.grey, 1e-4);
        EXPECT_NEAR(sprite.color().a, 1, 1e-4);
        EXPECT_NEAR(image.color().a, s.faceAlpha, 1e-4);
        EXPECT_NEAR(image.fillAmount(), s.fill, 1e-4);
        EXPECT_NEAR(rect.anchoredPosition().x, s.anchored.x, 1e-4);
        EXPECT_NEAR(rect.anchoredPosition().y, s.anchored.y, 1e-4);
    }
}

TEST(Animator, EventsCallOperationsOnceInTimeOrderEvenWhenAFrameSkipsSeveral) {
    World world(animtest::config());
    world.loadSceneNow("Anim");
    auto* target = world.find("Target")->getComponent<AnimProbe>();
    auto* door = world.find("Door")->getComponent<Animator>();
    door->setBool("open", true);
    world.stepFrames(4, kFrame);  // 0.25 s into the opening
    EXPECT_EQ(target->heard, std::vector<std::string>{"half"});
    world.stepFrames(30, kFrame);
    // The 30 further frames add one word only, so \"half\" is not heard again while the door stays
    // open.
    EXPECT_EQ(target->heard, (std::vector<std::string>{"half", "opened"}));

    // One long frame runs through a whole clip: its events still come one by one, in order.
    World fresh(animtest::config());
    fresh.loadSceneNow("Anim");
    fresh.step(0.1f);
    auto* burst = fresh.find("Burst")->getComponent<AnimProbe>();
    EXPECT_EQ(burst->heard, (std::vector<std::string>{"a", "b", "c"}));

    // A looping clip fires its event once per pass, also over passes a single frame jumps.
    auto* ticker = fresh.find("Ticker")->getComponent<AnimProbe>();
    EXPECT_EQ(ticker->heard.size(), 3u);
    fresh.step(0.1f);
    // The second frame adds four events where the first added three, because the part of a pass
    // left over at the end of a frame counts towards the next. A loop that started afresh each
    // frame would give 3 + 3 = 6.
    EXPECT_EQ(ticker->heard.size(), 7u);
}

TEST(Animator, UnscaledModeRunsWhileTheTimeScaleIsZeroAndNormalModeWaits) {
    World world(animtest::config());
    world.loadSceneNow("Pause");
    auto* menu = world.find("PauseMenu")->getComponent<Animator>();
    auto* clock = world.find("Clock")->getComponent<Animator>();
    // Only the menu is switched to unscaled time; the clock keeps the default mode and serves as
    // the comparison.
    menu->setUpdateMode(Animator::UpdateMode::UnscaledTime);
    clock->setBool("open", true);
    menu->setBool("isPaused", true);
    world.time().setTimeScale(0);
    world.stepFrames(8, kFrame);
    EXPECT_TRUE(menu->isInState("Paused"));
    // The normal animator takes its transition but its clip does not move.
    EXPECT_TRUE(clock->isInState("Opening"));
    EXPECT_EQ(clock->stateTime(), 0.0f);
    EXPECT_EQ(
        child(world, "Clock", "Panel").getComponent<engine::RectTransform>()->anchoredPosition().y,
        0.0f);
    world.time().setTimeScale(1);
    world.stepFrames(4, kFrame);
    // Four frames of 0.0625 s give 0.25 s, counted from the zero where the clip had been waiting.
    // The frames spent at time scale zero are not made up afterwards.
    EXPECT_NEAR(clock->stateTime(), 0.25f, 1e-5);
}

// The shape the level's pause panel relies on: the camera sets the flags every paused frame, the
// resume flips them, and the closing clip's last event restores the time scale.
TEST(Animator, PausePanelOpensInRealTimeAndItsClosingClipRestoresTheTimeScale) {
    World world(animtest::config());
    world.loadSceneNow("Pause");
    auto* menu = world.find("PauseMenu")->getComponent<Animator>();
    auto* pause = world.find("Pause")->getComponent<PauseProbe>();
    GameObject& panel = child(world, "PauseMenu", "Panel");
    world.step(kFrame);
    EXPECT_TRUE(menu->isInState("Hidden"));
    EXPECT_FALSE(panel.activeSelf());

    // Repeats the same settings before every step. Setting a flag to the value it already has, or
    // the mode again, must not restart the opening clip; otherwise the panel would never get to
    // \"Paused\" in the loop below.
    auto pausedFrame = [&] {
        menu->setUpdateMode(Animator::UpdateMode::UnscaledTime);
        world.time().setTimeScale(0);
        menu->setBool("isUnPaused", false);
        menu->setBool("isPaused", true);
        world.step(kFrame);
    };
    pausedFrame();
    EXPECT_TRUE(menu->isInState("Opening"));
    EXPECT_TRUE(panel.activeSelf());
    for (int i = 0; i < 10; ++i) {
        pausedFrame();
    }
    EXPECT_TRUE(menu->isInState("Paused"));
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(panel.getComponent<engine::Image>()->color().a, 1.0f);

    menu->setBool("isUnPaused", true);
    menu->setBool("isPaused", false);
    // The time scale is still zero here, so the closing clip moves only because the last paused
    // frame left the menu on unscaled time. After 3 * 0.0625 = 0.1875 s it is still running and
    // its final event has not been called.
    world.stepFrames(3, kFrame);
    EXPECT_TRUE(menu->isInState("Closing"));
    EXPECT_EQ(world.time().timeScale(), 0.0f) << "the game stays frozen while the panel closes";
    EXPECT_EQ(pause->calls, 0);
    world.stepFrames(3, kFrame);
    EXPECT_EQ(pause->calls, 1);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(panel.activeSelf());
    world.stepFrames(20, kFrame);
    EXPECT_TRUE(menu->isInState("Hidden"));
    // The count stays at one through 20 more frames, so the closing event does not repeat once the
    // panel is hidden.
    EXPECT_EQ(pause->calls, 1);
}

TEST(Animator, ReactivationRestartsAtTheDefaultStateAndKeepsParameters) {
    World world(animtest::config());
    world.loadSceneNow("Anim");
    GameObject& object = *world.find("Door");
    auto* door = object.getComponent<Animator>();
    door->setBool("open", true);
    world.stepFrames(20, kFrame);
    ASSERT_TRUE(door->isInState("Open"));
    object.setActive(false);
    object.setActive(true);
    // Checked without a step in between: the reset happens during the reactivation itself. Since
    // \"open\" kept its value, the next step takes the same transition as the first time.
    EXPECT_TRUE(door->isInState("Closed"));
    EXPECT_TRUE(door->getBool("open"));
    world.step(kFrame);
    EXPECT_TRUE(door->isInState("Opening"));
}
