#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/ViewLayout.h"
#include "engine/scene/World.h"

using engine::PixelRect;
using engine::Vec2;
using engine::ViewLayout;

namespace {

struct LetterboxCase {
    float outputWidth;
    float outputHeight;
    PixelRect view;
};

TEST(ViewLayout, KeepsNineBySixteenWithCentredBars) {
    const LetterboxCase cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},    // the reference shape: no bars
        {540, 960, {0, 0, 540, 960}},        // the default window
        {1920, 1080, {656, 0, 608, 1080}},   // landscape: bars left and right
        {1536, 2048, {192, 0, 1152, 2048}},  // a tablet: bars left and right
        {1000, 1000, {218, 0, 563, 1000}},   // square; the odd pixel goes to the right bar
        {800, 2000, {0, 289, 800, 1422}},    // taller than the game: bars above and below
        {1, 1, {0, 0, 1, 1}},                // a degenerate window still shows a pixel
    };
    for (const auto& c : cases) {
        ViewLayout layout(c.outputWidth, c.outputHeight, 0.5625f);
        SCOPED_TRACE(std::to_string(int(c.outputWidth)) + "x" +
                     std::to_string(int(c.outputHeight)));
        EXPECT_EQ(layout.view().x, c.view.x);
        EXPECT_EQ(layout.view().y, c.view.y);
        EXPECT_EQ(layout.view().width, c.view.width);
        EXPECT_EQ(layout.view().height, c.view.height);
    }
}

struct PointerCase {
    float outputWidth;
    float outputHeight;
    Vec2 windowPixel;
    Vec2 pointer;  // inside the view, from its top-left corner
    float worldX;  // under the pointer, for a view 16 units wide starting at x = -1
};

// The paddle's rule is x = 16 * (pointer x / screen width) - 1; with the view as the screen it
// lands exactly under the finger whatever the bars.
TEST(ViewLayout, PointerIsMeasuredInTheViewSoFingerAndWorldAgree) {
    const PointerCase cases[] = {
        {1080, 1920, {540, 960}, {540, 960}, 7.0f},
        {1920, 1080, {656, 0}, {0, 0}, -1.0f},
        {1920, 1080, {656 + 608, 1080}, {608, 1080}, 15.0f},
        {1920, 1080, {656 + 152, 270}, {152, 270}, 3.0f},
        {800, 2000, {400, 289}, {400, 0}, 7.0f},
        {1920,
         1080,
         {100, 500},
         {-556, 500},
         -1.0f - 16.0f * 556.0f / 608.0f},  // in a bar: beyond the edge
    };
    for (const auto& c : cases) {
        ViewLayout layout(c.outputWidth, c.outputHeight, 0.5625f);
        float height = 16.0f / 0.5625f;
        layout.setWorldRect(-1.0f, -height * 0.5f, 16.0f, height);
        Vec2 p = layout.pixelToPointer(c.windowPixel);
        EXPECT_FLOAT_EQ(p.x, c.pointer.x);
        EXPECT_FLOAT_EQ(p.y, c.pointer.y);
        float ruleX = 16.0f * (p.x / layout.view().width) - 1.0f;
        EXPECT_NEAR(ruleX, c.worldX, 1e-4f);
        EXPECT_NEAR(layout.pointerToWorld(p).x, c.worldX, 1e-4f);
        Vec2 back = layout.pointerToPixel(p);
        EXPECT_FLOAT_EQ(back.x, c.windowPixel.x);
        EXPECT_FLOAT_EQ(back.y, c.windowPixel.y);
    }
}

TEST(ViewLayout, WorldAndCanvasMapToTheViewRectangle) {
    ViewLayout layout(1920, 1080, 0.5625f);
    layout.setWorldRect(-2.8125f, -5.0f, 5.625f, 10.0f);
    Vec2 topLeft = layout.worldToPixel({-2.8125f, 5.0f});
    Vec2 bottomRight = layout.worldToPixel({2.8125f, -5.0f});
    EXPECT_FLOAT_EQ(topLeft.x, 656.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1264.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1080.0f);
    EXPECT_FLOAT_EQ(layout.pixelsPerUnit(), 108.0f);
    Vec2 w = layout.pixelToWorld({960, 540});
    EXPECT_NEAR(w.x, 0.0f, 1e-4f);
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    // The canvas's origin is the view's bottom-left corner, y up.
    Vec2 canvasOrigin = layout.canvasToPixel({0, 0});
    EXPECT_FLOAT_EQ(canvasOrigin.x, 656.0f);
    EXPECT_FLOAT_EQ(canvasOrigin.y, 1080.0f);
    Vec2 c = layout.pixelToCanvas({656 + 304, 270});
    EXPECT_NEAR(c.x, 540.0f, 1e-3f);
    EXPECT_NEAR(c.y, 1440.0f, 1e-3f);
}

TEST(ViewLayout, FollowsTheCameraAspectAndFallsBackWithoutCamera) {
    engine::World world;
    ViewLayout none = engine::viewLayoutFor(world, 1920, 1080);
    EXPECT_EQ(none.view().width, 608.0f);
    EXPECT_FLOAT_EQ(none.pixelsPerUnit(), 108.0f);

    auto& cam = world.createObject("Main Camera");
    auto* camera = cam.addComponent<engine::Camera>();
    camera->setAspect(1.0f);
    camera->orthographicSize_ = 2.0f;
    cam.transform().setPosition({3, 1, -10});
    ViewLayout square = engine::viewLayoutFor(world, 1920, 1080);
    EXPECT_EQ(square.view().x, 420.0f);
    EXPECT_EQ(square.view().width, 1080.0f);
    Vec2 centre = square.worldToPixel({3, 1});
    EXPECT_FLOAT_EQ(centre.x, 960.0f);
    EXPECT_FLOAT_EQ(centre.y, 540.0f);
}

}  // namespace
