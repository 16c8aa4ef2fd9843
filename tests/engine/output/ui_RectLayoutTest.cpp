/*
 * Checks how an element's rectangle follows from its anchors, pivot, position, size and scale, and
 * how a pointer position becomes a canvas position. The first and last tests pass plain numbers to
 * free functions; the middle one builds a small tree of objects in a World and asks for their
 * rectangles. The canvas is 1080 by 1920 with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"

using engine::UiRect;
using engine::Vec2;

namespace {

// The comparisons are non-fatal, so one wrong edge still lets the others report. In a table test
// the caller's SCOPED_TRACE tells which case failed.
void expectRect(const UiRect& got, const UiRect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

engine::WorldConfig emptyConfig() {
    engine::WorldConfig c;
    c.contentDir = std::string(TESSAROLL_TEST_FIXTURES) + "/anim";
    c.assetDir = c.contentDir;
    return c;
}

}  // namespace

TEST(RectLayout, AnchorsPivotPositionAndSizePlaceAChildInItsParent) {
    const UiRect canvas{0, 0, 1080, 1920};
    struct Case {
        const char* name;
        UiRect parent;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect want;
    };
    // The size is added to the span between the anchors, and the pivot is the point of the child
    // that lands on the anchor point plus the position. In the last case the anchors meet at (300,
    // 350), the position moves that to (310, 330), and half of 50 taken off gives (285, 305).
    const Case cases[] = {
        {"centred",
         canvas,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"stretched with a margin",
         canvas,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1040, 1880}},
        {"top-left corner, pivot on the corner",
         canvas,
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {200, 100},
         {20, 1790, 200, 100}},
        {"bar along the bottom",
         canvas,
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 50},
         {0, 120},
         {0, 50, 1080, 120}},
        {"inside a smaller parent",
         {100, 200, 400, 300},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {50, 50},
         {285, 305, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(
            engine::layoutChild(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size),
            c.want);
    }
}

TEST(RectLayout, ScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
    engine::World world(emptyConfig());
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& panel = world.createObject("Panel", &canvas);
    panel.addComponent<engine::RectTransform>()->setSizeDelta({400, 400});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // A plain object in between takes its parent's rectangle.
    auto& group = world.createObject("Group", &panel);
    auto& corner = world.createObject("Corner", &group);
    auto* rt = corner.addComponent<engine::RectTransform>();
    rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = {1, 1};
    rt->setSizeDelta({100, 100});

    // The panel is centred at (540, 960) and 400 * 0.5 = 200 wide, so its top right is (640,
    // 1060). The corner hangs from there by its own top right, and the panel's scale halves its
    // 100 to 50, hence 590 and 1010.
    expectRect(*engine::canvasRect(panel), {440, 860, 200, 200});
    expectRect(*engine::canvasRect(group), {440, 860, 200, 200});
    expectRect(*engine::canvasRect(corner), {590, 1010, 50, 50});
    // A nested canvas lays out like any element; the root canvas is the whole screen.
    corner.addComponent<engine::Canvas>();
    EXPECT_EQ(engine::rootCanvas(corner), &canvas);
    expectRect(*engine::canvasRect(corner), {590, 1010, 50, 50});
    expectRect(*engine::canvasRect(canvas), {0, 0, 1080, 1920});
    EXPECT_FALSE(engine::canvasRect(world.createObject("Loose")).has_value());
}

TEST(RectLayout, PointerPixelsOfTheViewTurnIntoCanvasPixelsWithYUp) {
    struct Case {
        Vec2 pointer;
        float width, height;
        Vec2 want;
    };
    // Both axes are scaled to the canvas, then y is turned over: in a view 540 wide, 270 becomes
    // 540, and the top row 0 becomes 1920.
    const Case cases[] = {
        {{0, 0}, 1080, 1920, {0, 1920}},
        {{540, 960}, 1080, 1920, {540, 960}},
        {{270, 0}, 540, 960, {540, 1920}},
        {{540, 960}, 540, 960, {1080, 0}},
    };
    for (const Case& c : cases) {
        Vec2 got = engine::pointerToCanvas(c.pointer, c.width, c.height);
        EXPECT_FLOAT_EQ(got.x, c.want.x);
        EXPECT_FLOAT_EQ(got.y, c.want.y);
    }
}
