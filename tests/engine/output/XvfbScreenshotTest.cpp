#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "OutputFixture.h"
#include "Xvfb.h"
#include "engine/app/Application.h"
#include "engine/render/SpriteRenderer.h"

using namespace outputtest;

namespace {

class XvfbWindowTest : public ::testing::Test {
  protected:
    // Both macros return from here when they trigger, and gtest then does not run the test body.
    // The members are constructed earlier, so even a skipped test has started the display.
    void SetUp() override {
        SKIP_REAL_WINDOW_UNDER_SANITIZERS();
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
    }
    engine::WindowOptions options(int width, int height) {
        engine::WindowOptions o;
        o.width = width;
        o.height = height;
        o.realTime = false;
        o.resizable = false;
        return o;
    }

    // The order of these three members matters. The display setting reads its number from the
    // running server, so the server must come first. Destruction runs backwards: the environment
    // is restored before the server is stopped.
    Xvfb xvfb;
    EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    EnvironmentValue display{"DISPLAY", xvfb.display()};
};

struct WindowCase {
    int width;
    int height;
    ViewBox view;
    // A pixel column inside the left bar, or negative when the shape has no bars. The right bar is
    // probed at the mirrored column: for width 1920 and barX 100 that is 1920 - 1 - 100 = 1819,
    // beyond the view's right edge at 656 + 608 = 1264.
    float barX;
    const char* renderDriver;  // empty: what SDL picks for the display
};

TEST_F(XvfbWindowTest, TheProbeSceneKeepsItsAspectWithBarsInEveryWindowShape) {
    const WindowCase cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, -1, ""},
        {1920, 1080, {656, 0, 608, 1080}, 100, ""},
        {1536, 2048, {192, 0, 1152, 2048}, 96, ""},
        {1920, 1080, {656, 0, 608, 1080}, 100, "opengl"},  // llvmpipe without a GPU
    };
    for (const WindowCase& c : cases) {
#if defined(TESSAROLL_SANITIZED)
        // Mesa's software GL keeps allocations past its unloading, which the leak check cannot
        // tell from ours; the sanitizer run covers the SDL renderer paths.
        if (c.renderDriver[0] != '\0') {
            continue;
        }
#endif
        // The driver is part of the name because two cases share the size 1920x1080; without it
        // the second picture would overwrite the first.
        std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                           (c.renderDriver[0] != '\0' ? std::string("-") + c.renderDriver : "");
        SCOPED_TRACE(name);
        // Declared before the application, so the setting is in place while SDL starts and is put
        // back only after the application is gone.
        EnvironmentValue renderer("SDL_RENDER_DRIVER", c.renderDriver);
        engine::World world(probeConfig());
        engine::Application app(world, options(c.width, c.height));
        world.loadSceneNow("Probe Scene");
        ASSERT_TRUE(app.runFrame());
        ASSERT_TRUE(app.runFrame());
        EXPECT_EQ(app.layout().view().width, c.view.width);
        std::string file = screenshotDir() + "/window-probe-" + name + ".png";
        ASSERT_TRUE(app.writeScreenshot(file, 1)) << app.rendererName();
        Picture shot(file);
        ASSERT_TRUE(shot.loaded());
        ASSERT_EQ(shot.width(), c.width);
        ASSERT_EQ(shot.height(), c.height);
        // Same probes as the software picture in memory: what the window shows agrees with it.
        ViewBox v = c.view;
        EXPECT_TRUE(shot.at(v.px(1), v.py(2)).near(kRed)) << describe(shot.at(v.px(1), v.py(2)));
        EXPECT_TRUE(shot.at(v.px(-1.25f), v.py(-2)).near(kBlue));
        EXPECT_TRUE(shot.at(v.px(0), v.py(0)).near(kBackground));
        EXPECT_TRUE(shot.at(v.canvasX(140), v.canvasYFromTop(90)).near(kGreen));
        if (c.barX >= 0) {
            EXPECT_TRUE(shot.at(c.barX, c.height / 2.0f).near(kBlack));
            EXPECT_TRUE(shot.at(c.width - 1 - c.barX, c.height / 3.0f).near(kBlack));
        }
    }
}

// The game's art in the same three window shapes, for people to look at; only the bars are checked.
TEST_F(XvfbWindowTest, TheShowcaseSceneInEveryWindowShape) {
    if (!haveGameArt()) {
        GTEST_SKIP() << "the build has not made the art yet";
    }
    const WindowCase cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, -1, ""},
        {1920, 1080, {656, 0, 608, 1080}, 100, ""},
        {1536, 2048, {192, 0, 1152, 2048}, 96, ""},
    };
    for (const WindowCase& c : cases) {
        std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        engine::World world(showcaseConfig());
        engine::Application app(world, options(c.width, c.height));
        world.loadSceneNow("Showcase");
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(app.runFrame());
        }
        std::string file = screenshotDir() + "/window-showcase-" + name + ".png";
        ASSERT_TRUE(app.writeScreenshot(file, 1));
        Picture shot(file);
        ASSERT_EQ(shot.width(), c.width);
        if (c.barX >= 0) {
            EXPECT_TRUE(shot.at(c.barX, c.height / 2.0f).near(kBlack));
        }
        // The middle of the view must differ from the bars' black. This is the only colour check
        // for the portrait shape, which has no bars.
        EXPECT_FALSE(shot.at(c.view.x + c.view.width / 2, c.height / 2.0f).near(kBlack, 2));
    }
}

TEST_F(XvfbWindowTest, ThePointerOverASpriteMapsToThatSpritesWorldX) {
    engine::World world(probeConfig());
    engine::Application app(world, options(1920, 1080));
    world.loadSceneNow("Probe Scene");
    ASSERT_TRUE(app.runFrame());
    ViewBox v{656, 0, 608, 1080};
    // The warp takes whole pixels, so the position is cut down to integers and can miss the
    // sprite's exact centre by a fraction of a pixel. That is why the world comparison at the end
    // allows one pixel's width.
    int x = static_cast<int>(v.px(1.0f));
    int y = static_cast<int>(v.py(2.0f));
    SDL_WarpMouseInWindow(app.window(), x, y);
    // The move goes through the X server and comes back as an event.
    for (int i = 0; i < 100 && world.input().pointerPosition().x != static_cast<float>(x) - 656;
         ++i) {
        // Each try runs a frame so that the event can be picked up, then waits 5 ms. After 100
        // tries the loop gives up without failing, and the checks below report the wrong position.
        ASSERT_TRUE(app.runFrame());
        SDL_Delay(5);
    }
    engine::Vec2 pointer = world.input().pointerPosition();
    // The pointer is measured from the view's left edge, so the 656 pixels of bar are taken off x.
    // The bars are only at the sides, so y is unchanged.
    EXPECT_EQ(pointer.x, static_cast<float>(x) - 656);
    EXPECT_EQ(pointer.y, static_cast<float>(y));
    EXPECT_EQ(world.input().screenWidth(), 608.0f);
    engine::Vec2 underPointer = app.layout().pointerToWorld(pointer);
    float onePixel = 1.0f / app.layout().pixelsPerUnit();
    EXPECT_NEAR(underPointer.x, world.find("Red")->transform().position().x, onePixel);
    EXPECT_NEAR(underPointer.y, world.find("Red")->transform().position().y, onePixel);
}

// The window's size when none is asked for is known as soon as the video starts, before the
// window opens, so the first frame's pictures can be made at the size they are drawn at; the
// window then opens at that size.
TEST_F(XvfbWindowTest, TheDefaultWindowSizeIsKnownBeforeTheWindowOpens) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::optional<engine::WindowSize> windowed = engine::defaultWindowSize(false);
    std::optional<engine::WindowSize> whole = engine::defaultWindowSize(true);
    ASSERT_TRUE(windowed.has_value());
    ASSERT_TRUE(whole.has_value());
    // The test display is 1920 x 2048 with no panels: nine tenths of its height, in 9:16.
    engine::WindowSize fitted = engine::fitPortraitWindow(1920, 2048);
    EXPECT_EQ(windowed->width, fitted.width);
    EXPECT_EQ(windowed->height, fitted.height);
    EXPECT_EQ(whole->width, 1920);
    EXPECT_EQ(whole->height, 2048);
    {
        engine::World world(probeConfig());
        engine::WindowOptions o = options(0, 0);
        engine::Application app(world, o);
        world.loadSceneNow("Probe Scene");
        ASSERT_TRUE(app.runFrame());
        EXPECT_EQ(app.layout().outputWidth(), static_cast<float>(windowed->width));
        EXPECT_EQ(app.layout().outputHeight(), static_cast<float>(windowed->height));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
