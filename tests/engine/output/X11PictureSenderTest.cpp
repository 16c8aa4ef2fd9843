#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "OutputFixture.h"
#include "Xvfb.h"
#include "engine/app/Application.h"
#include "engine/render/SpriteRenderer.h"

// Last: Xlib's macros (None, Bool, Status) would break the engine's headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace outputtest;

namespace {

// What the X server shows of the window, against what the game drew, pixel for pixel.
class X11PictureSenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_REAL_WINDOW_UNDER_SANITIZERS();
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
        server_ = XOpenDisplay(xvfb.display().c_str());
        ASSERT_NE(server_, nullptr);
    }
    void TearDown() override {
        if (server_ != nullptr) {
            XCloseDisplay(server_);
        }
    }

    // Pixels of the window as the server has them that differ from the game's own picture of
    // the frame; -1 when either cannot be had.
    long differences(engine::Application& app, const std::string& name) {
        std::string file = screenshotDir() + "/sender-" + name + ".png";
        if (!app.writeScreenshot(file, 1)) {
            return -1;
        }
        Picture drawn(file);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!drawn.loaded() || SDL_GetWindowWMInfo(app.window(), &info) != SDL_TRUE) {
            return -1;
        }
        XImage* shown =
            XGetImage(server_, info.info.x11.window, 0, 0, static_cast<unsigned>(drawn.width()),
                      static_cast<unsigned>(drawn.height()), AllPlanes, ZPixmap);
        if (shown == nullptr) {
            return -1;
        }
        long differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const unsigned long p = XGetPixel(shown, x, y);
                const Rgb want = drawn.at(static_cast<float>(x), static_cast<float>(y));
                differing += (int((p >> 16) & 0xff) != want.r || int((p >> 8) & 0xff) != want.g ||
                              int(p & 0xff) != want.b)
                                 ? 1
                                 : 0;
            }
        }
        XDestroyImage(shown);
        return differing;
    }

    Xvfb xvfb;
    EnvironmentValue driver{"SDL_VIDEODRIVER", "x11"};
    EnvironmentValue display{"DISPLAY", xvfb.display()};
    EnvironmentValue renderer{"SDL_RENDER_DRIVER", "software"};
    Display* server_ = nullptr;
};

TEST_F(X11PictureSenderTest, TheServerShowsEveryFrameAsDrawnThroughTheGamesOwnAttachment) {
    engine::World world(probeConfig());
    engine::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.realTime = false;
    engine::Application app(world, options);
    world.loadSceneNow("Probe Scene");
    ASSERT_TRUE(app.sendsPictureItself());
    struct Step {
        const char* what;
        void (*change)(engine::World& world, engine::Application& app);
    };
    const Step steps[] = {
        {"the first frame", [](engine::World&, engine::Application&) {}},
        {"a sprite moves, sent in part",
         [](engine::World& w, engine::Application&) {
             w.find("Red")->transform().setPosition({-0.5f, 1.0f, 0});
         }},
        {"the window grows, its picture made anew",
         [](engine::World&, engine::Application& a) { SDL_SetWindowSize(a.window(), 600, 1000); }},
        {"a sprite moves in the grown window",
         [](engine::World& w, engine::Application&) {
             w.find("Red")->transform().setPosition({0.8f, -1.5f, 0});
         }},
        {"the window grows and shrinks back at once, its picture made anew at its old size",
         [](engine::World& w, engine::Application& a) {
             SDL_SetWindowSize(a.window(), 640, 1040);
             SDL_SetWindowSize(a.window(), 600, 1000);
             w.find("Red")->transform().setPosition({-0.8f, 1.5f, 0});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(world, app);
        // A few frames: a new size comes back from the server as an event.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(app.runFrame());
            SDL_Delay(5);
        }
        EXPECT_EQ(differences(app, std::to_string(&step - steps)), 0);
    }
    EXPECT_TRUE(app.sendsPictureItself());
}

}  // namespace
