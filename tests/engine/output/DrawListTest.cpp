/*
 * Turns worlds into draw lists and checks the numbers in them, without drawing anything. Most
 * tests load the probe scene, change an object or two and build a list for a given output size;
 * the list shows the world as it is at that call, so a change needs a new list. The particle tests
 * build small worlds of their own and step them through time, since ageing happens in the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OutputFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiElements.h"

using engine::DrawItem;
using engine::DrawList;

namespace {

// Each test gets a freshly loaded scene, so moving or recolouring objects in one cannot disturb
// another.
class DrawListTest : public ::testing::Test {
  protected:
    DrawListTest() : world(outputtest::probeConfig()) { world.loadSceneNow("Probe Scene"); }

    // The world item drawn with the given tint, as an index into the frame's world list.
    static long indexOf(const DrawList& list, engine::Color tint) {
        auto it = std::find_if(list.world.begin(), list.world.end(),
                               [&](const DrawItem& i) { return i.color == tint; });
        // The -1 for a missing tint is below any real index and would pass a less-than check,
        // which is why the sorting test first asserts that green and blue were found.
        return it == list.world.end() ? -1 : static_cast<long>(it - list.world.begin());
    }

    engine::World world;
};

TEST_F(DrawListTest, PlacesSpritesByPixelsPerUnitInTheView) {
    DrawList list = engine::buildDrawList(world, 1080, 1920);
    auto red = std::find_if(list.world.begin(), list.world.end(), [](const DrawItem& i) {
        return i.sprite != nullptr && i.sprite->name == "red";
    });
    ASSERT_NE(red, list.world.end());
    // 2 x 1 units (64 x 32 pixels at 32 per unit) centred on (1, 2); 192 output pixels per unit.
    EXPECT_EQ(red->dst, (engine::PixelRect{540, 480, 384, 192}));
    EXPECT_EQ(list.view, (engine::PixelRect{0, 0, 1080, 1920}));
    EXPECT_EQ(list.background, (engine::Color{0x1a / 255.0f, 0x1a / 255.0f, 0x4d / 255.0f, 1.0f}));

    // A wide output keeps the tall view and centres it: 1080 high gives about 608 across, starting
    // at (1920 - 608) / 2 = 656.
    DrawList wide = engine::buildDrawList(world, 1920, 1080);
    auto redWide = std::find_if(wide.world.begin(), wide.world.end(), [](const DrawItem& i) {
        return i.sprite != nullptr && i.sprite->name == "red";
    });
    ASSERT_NE(redWide, wide.world.end());
    // The view is 5.625 units wide, so x = 1 lies 2.8125 + 1 = 3.8125 units from its left edge.
    EXPECT_NEAR(redWide->dst.x + redWide->dst.width / 2, 656 + 3.8125f / 5.625f * 608, 0.6f);
    // Ten units fill the height, so the sprite's single unit takes 1080 / 10 pixels.
    EXPECT_EQ(redWide->dst.height, 108.0f);
}

TEST_F(DrawListTest, SortsByOrderThenFartherFirstThenCreation) {
    DrawList list = engine::buildDrawList(world, 1080, 1920);
    long green = indexOf(list, {0, 1, 0, 1});
    long blue = indexOf(list, {0, 0, 1, 1});
    long magenta = indexOf(list, {1, 0, 1, 1});
    long yellow = indexOf(list, {1, 1, 0, 1});
    ASSERT_GE(green, 0);
    ASSERT_GE(blue, 0);
    EXPECT_LT(green, blue);      // order 1 under order 2
    EXPECT_LT(yellow, magenta);  // same order: z 5 is farther than z 0, though created later
    EXPECT_LT(magenta, green);   // order 0 under order 1
    EXPECT_EQ(list.world.size(), 5u) << "the inactive sprite is not drawn";

    // Equal order and z: creation order decides.
    world.find("Far")->transform().setPosition({1.5f, -2.0f, 0.0f});
    DrawList same = engine::buildDrawList(world, 1080, 1920);
    // Yellow was under magenta while it was farther away. At the same z it comes out on top, as it
    // was created later.
    EXPECT_LT(indexOf(same, {1, 0, 1, 1}), indexOf(same, {1, 1, 0, 1}));
}

TEST_F(DrawListTest, LeavesOutWhatLiesOutsideTheView) {
    // The view ends 2.8125 units from its centre, so x = 20 is well outside and four of the five
    // sprites remain.
    world.find("Red")->transform().setPosition({20, 2, 0});
    DrawList list = engine::buildDrawList(world, 1080, 1920);
    EXPECT_EQ(list.world.size(), 4u);
}

TEST_F(DrawListTest, LaysOutImagesByAnchorsAndFillsFromTheLeft) {
    DrawList list = engine::buildDrawList(world, 1920, 1080);
    ASSERT_EQ(list.ui.size(), 3u);
    const DrawItem& corner = list.ui[0];
    // The interface is laid out in units of which 1080 span the view, so one unit is about 0.56
    // pixels here. The left edge of the view, 656, is added to positions but not to sizes.
    float s = 608.0f / 1080.0f;
    EXPECT_EQ(corner.kind, DrawItem::Kind::Solid);
    EXPECT_NEAR(corner.dst.x, 656 + 40 * s, 0.6f);
    EXPECT_NEAR(corner.dst.y, 40 * s, 0.6f);
    EXPECT_NEAR(corner.dst.width, 200 * s, 1.0f);
    const DrawItem& bar = list.ui[1];
    EXPECT_FLOAT_EQ(bar.fill, 0.5f);
    EXPECT_EQ(bar.dst.x, 656.0f);
    // The rectangle keeps its full width although the bar is half full; the fill travels beside it
    // as a separate number.
    EXPECT_EQ(bar.dst.width, 608.0f);
    EXPECT_NEAR(bar.dst.y + bar.dst.height, 1080.0f, 0.6f);
    const DrawItem& title = list.ui[2];
    EXPECT_EQ(title.kind, DrawItem::Kind::Text);
    EXPECT_EQ(title.text, "PROBE");
    // 120 * 0.563 is about 67.6, so whole font pixels give 68.
    EXPECT_EQ(title.fontPixels, std::round(120 * s));
}

TEST_F(DrawListTest, GreysOutAButtonThatCannotBePressedAndScalesTextWithItsElement) {
    engine::GameObject* corner = world.find("Corner");
    auto* button = corner->addComponent<engine::Button>();
    button->setInteractable(false);
    world.find("Title")->transform().setLocalScale({0.5f, 0.5f, 1.0f});
    // At 1080 across one interface unit is one pixel, so half scale turns the title's font size of
    // 120 into 60.
    DrawList list = engine::buildDrawList(world, 1080, 1920);
    EXPECT_NEAR(list.ui[0].color.g, 0.78f, 1e-4f);
    EXPECT_NEAR(list.ui[0].color.a, 0.5f, 1e-4f);
    EXPECT_EQ(list.ui[2].fontPixels, 60.0f);
    // Scaled about its pivot at the top middle: the top edge stays.
    EXPECT_NEAR(list.ui[2].dst.y, 300.0f, 0.6f);
    EXPECT_NEAR(list.ui[2].dst.width, 400.0f, 0.6f);
}

TEST_F(DrawListTest, AnUnchangedWorldGivesAnEqualFrame) {
    DrawList a = engine::buildDrawList(world, 1080, 1920);
    // Passing time alone must not alter the list, so steps are taken between the two builds.
    world.stepFrames(3);
    EXPECT_EQ(a, engine::buildDrawList(world, 1080, 1920));
    world.find("Corner")->getComponent<engine::Image>()->setColor({1, 0, 0, 1});
    EXPECT_NE(a, engine::buildDrawList(world, 1080, 1920));
}

TEST(Particles, SizeAndColourChangeOverTheirLife) {
    engine::World world;
    auto& o = world.createObject("Sparks");
    o.transform().setPosition({1, 1, 0});
    auto* ps = o.addComponent<engine::ParticleSystem>();
    ps->burst_ = 5;
    ps->lifetime_ = 1.0f;
    ps->sizeStart_ = 1.0f;
    ps->sizeEnd_ = 0.0f;
    // Equal limits leave no random spread: each particle covers 2 units a second, so 1 unit in the
    // half second below.
    ps->speedMin_ = ps->speedMax_ = 2.0f;
    ps->startColor_ = {1, 0, 0, 1};
    ps->endColor_ = {1, 1, 1, 0};
    ps->loop_ = false;
    ps->play();
    world.stepFrames(30);  // half a second
    ASSERT_EQ(ps->particles().size(), 5u);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(ps->sizeOf(p), 0.5f, 0.02f);
        EXPECT_NEAR(ps->colorOf(p).a, 0.5f, 0.02f);
        EXPECT_FLOAT_EQ(ps->colorOf(p).r, 1.0f);  // the end colour tints; white keeps the hue
        EXPECT_FLOAT_EQ(ps->colorOf(p).g, 0.0f);
        float travelled = (p.position - engine::Vec2{1, 1}).magnitude();
        EXPECT_NEAR(travelled, 1.0f, 0.05f);
    }
    // That makes 62 steps, just past the 60 that one second of life takes. With no loop to start
    // another burst, the system then stops.
    world.stepFrames(32);
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isPlaying());

    // A spent system sits out the frames, and ages its particles again once it plays or emits.
    for (bool replay : {true, false}) {
        world.stepFrames(5);
        // Five are emitted to match the burst, so both ways of restarting can be held to the same
        // checks.
        replay ? ps->play() : ps->emit(5);
        world.stepFrames(30);
        ASSERT_EQ(ps->particles().size(), 5u) << replay;
        // Had the five idle steps counted towards their age, the size would be about 0.5 - 5/60 =
        // 0.42, outside the tolerance.
        EXPECT_NEAR(ps->sizeOf(ps->particles().front()), 0.5f, 0.02f) << replay;
        world.stepFrames(32);
        EXPECT_TRUE(ps->particles().empty()) << replay;
    }
}

TEST(Particles, LocalParticlesFollowTheirEmitter) {
    engine::World world;
    // This world loads no scene, so it needs a camera of its own to give the list a view.
    auto& cam = world.createObject("Main Camera");
    cam.addComponent<engine::Camera>();
    auto& o = world.createObject("Glow");
    auto* ps = o.addComponent<engine::ParticleSystem>();
    ps->burst_ = 1;
    // The particle itself stands still, so only the emitter can shift it.
    ps->speedMin_ = ps->speedMax_ = 0.0f;
    ps->worldSpace_ = false;
    ps->lifetime_ = 10.0f;
    ps->play();
    world.stepFrames(1);
    engine::Vec2 before = {engine::buildDrawList(world, 1080, 1920).world.at(0).dst.x, 0};
    // No step follows the move: the new place has to show as soon as the next list is built.
    o.transform().setPosition({1, 0, 0});
    float after = engine::buildDrawList(world, 1080, 1920).world.at(0).dst.x;
    // One unit to the right is 192 pixels at this output size.
    EXPECT_NEAR(after - before.x, 192.0f, 0.5f);
}

}  // namespace
