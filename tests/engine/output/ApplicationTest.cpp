/*
 * Drives an Application and its window through SDL and checks what reaches the game and what is
 * drawn. A test puts events in SDL's queue with push() and then calls runFrame(), which takes them
 * in, steps the world and draws if the picture changed; a probe component notes what the game saw
 * in each step. Tests that count frames exactly turn the real clock off, while those about
 * sleeping leave it on and compare the world's clock with the wall clock. Pictures are checked by
 * writing a screenshot to a file and reading its pixels back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "engine/app/Application.h"
#include "engine/app/ScreenCapture.h"
#include "engine/object/Component.h"
#include "engine/render/SpriteRenderer.h"

using namespace outputtest;

namespace {

// What the game saw of the input and of the application's notifications, frame by frame.
class InputProbe : public engine::Component {
  public:
    struct Seen {
        engine::Vec2 pointer;
        float screenWidth;
        float screenHeight;
        bool pressed;
        bool released;
        bool held;
        bool space;
        bool escape;
    };
    void update() override {
        const engine::Input& in = world().input();
        // The values follow the order of Seen's fields; the last ones are all bools, so a swapped
        // pair would compile unnoticed. Each update adds one entry, so a frame that makes several
        // steps adds several.
        seen.push_back({in.pointerPosition(), in.screenWidth(), in.screenHeight(),
                        in.pointerPressedThisFrame(), in.pointerReleasedThisFrame(),
                        in.pointerHeld(), in.keyPressedThisFrame("space"),
                        in.keyPressedThisFrame("escape")});
    }
    void onApplicationFocus(bool focused) override { focus.push_back(focused); }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<Seen> seen;
    // Kept as lists and not as a last state, so that a test sees the order of the notices and any
    // that came twice.
    std::vector<bool> focus;
    std::vector<bool> pauses;
};

class ApplicationTest : public ::testing::Test {
  protected:
    // The final 0 keeps a driver already set in the environment; otherwise the dummy one is used,
    // which needs no display. It must be set before SDL starts its video, hence once for the suite
    // before any window opens.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    ApplicationTest() : world(probeConfig()) {}

    engine::Application& open(int width, int height) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        // Without the wall clock a frame does not depend on how fast the machine is, so the tests
        // can count on one step for each frame run.
        options.realTime = false;
        app = std::make_unique<engine::Application>(world, options);
        world.loadSceneNow("Probe Scene");
        probe = world.createObject("Probe").addComponent<InputProbe>();
        return *app;
    }

    // A 540x960 window on the real clock, showing the probe scene.
    void openOnTheRealClock() {
        // realTime keeps its default here, and no probe is made: a test that needs one adds it
        // after this call.
        engine::WindowOptions options;
        options.width = 540;
        options.height = 960;
        app = std::make_unique<engine::Application>(world, options);
        world.loadSceneNow("Probe Scene");
    }

    struct Run {
        int frames = 0;
        double secondsToLastFrame = 0.0;  // from the start to the start of the last frame
    };
    // Runs frames until the wall-clock span has passed.
    Run runFor(std::chrono::milliseconds span) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point lastFrameStart = start;
        Run run;
        while (Clock::now() - start < span) {
            lastFrameStart = Clock::now();
            EXPECT_TRUE(app->runFrame());
            ++run.frames;
        }
        // Time that passes inside the last frame reaches the world only with a following one, so
        // the span ends where the last frame began.
        run.secondsToLastFrame = std::chrono::duration<double>(lastFrameStart - start).count();
        return run;
    }

    // SDL copies the event into its queue, so the local one may go when this returns.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // The which field tells real mice from SDL_TOUCH_MOUSEID, the mark on mouse events that SDL
    // makes up from touches.
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as shares of the window from 0 to 1, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // No modifier is held; a test of a shortcut sets keysym.mod on the result.
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Declared before the application, which is made from it: members are destroyed in reverse
    // order, so the application goes first.
    engine::World world;
    std::unique_ptr<engine::Application> app;
    // Null until open() or the test itself adds the component.
    InputProbe* probe = nullptr;
};

TEST_F(ApplicationTest, ScreenshotsHaveTheWindowsSizeTimesTheSuperSize) {
    open(540, 960);
    ASSERT_TRUE(app->runFrame());
    EXPECT_TRUE(app->presentedFrame());
    std::string file = screenshotDir() + "/window-super2.png";
    ASSERT_TRUE(app->writeScreenshot(file, 2));
    Picture shot(file);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 1080);
    EXPECT_EQ(shot.height(), 1920);
    // The window has the game's 9:16 shape, so the view fills the whole picture and starts at 0,
    // 0.
    ViewBox v{0, 0, 1080, 1920};
    EXPECT_TRUE(shot.at(v.px(1), v.py(2)).near(kRed));
}

TEST_F(ApplicationTest, AScreenshotAskedForDuringAFrameIsWrittenWhenTheFrameIsDrawn) {
    open(400, 300);
    std::string file = screenshotDir() + "/window-queued.png";
    // A picture left by an earlier run would fail the check that nothing is written yet.
    std::remove(file.c_str());
    engine::captureScreenshot(world, file, 2);
    // With a window open the request only waits; the next frame drawn carries it out.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(app->runFrame());
    Picture shot(file);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 800);
    EXPECT_EQ(shot.height(), 600);
    // Landscape: the 9:16 view in the middle, black at the sides.
    EXPECT_TRUE(shot.at(20, 300).near(kBlack));
    // At 600 pixels high the view is about 338 wide and runs from x = 231 to 569, so 20 lies in a
    // side bar and 400 at the centre.
    EXPECT_TRUE(shot.at(400, 300).near(kBackground));
}

TEST(HeadlessCapture, DrawsAtTheInputsScreenSizeWithoutAWindow) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    // With no window to ask, the picture's size comes from here: 270 x 480, doubled by the super
    // size to 540 x 960.
    world.input().setScreenSize(270, 480);
    std::string file = screenshotDir() + "/headless-super2.png";
    // No frame is run afterwards: without an application the file is written within this call.
    engine::captureScreenshot(world, file, 2);
    Picture shot(file);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 540);
    EXPECT_EQ(shot.height(), 960);
}

TEST_F(ApplicationTest, MouseReachesTheGameInViewPixelsOfALetterboxedWindow) {
    // The view's width is 540 * 9 / 16 = 303.75, rounded to 304, and (960 - 304) / 2 leaves 328 at
    // each side.
    open(960, 540);  // view 304 x 540 at x = 328
    ASSERT_TRUE(app->runFrame());
    // 76 and 135 are a quarter of the view's width and height, and the release below is at three
    // quarters of both. The bar's 328 must be gone from what the game sees.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 328 + 76, 135));
    ASSERT_TRUE(app->runFrame());
    push(mouseButton(SDL_MOUSEBUTTONUP, 328 + 228, 405));
    ASSERT_TRUE(app->runFrame());
    ASSERT_EQ(probe->seen.size(), 3u);
    // Entry 0 belongs to the frame run before the press.
    const auto& down = probe->seen[1];
    EXPECT_EQ(down.screenWidth, 304.0f);
    EXPECT_EQ(down.screenHeight, 540.0f);
    EXPECT_TRUE(down.pressed);
    EXPECT_TRUE(down.held);
    EXPECT_EQ(down.pointer.x, 76.0f);
    EXPECT_EQ(down.pointer.y, 135.0f);
    // The world under the press: a quarter of the way across the view.
    engine::Vec2 world = app->layout().pointerToWorld(down.pointer);
    // The view is 5.625 units wide around x = 0, so a quarter of the way across is -2.8125 +
    // 1.40625 = -1.40625.
    EXPECT_NEAR(world.x, -2.8125f + 5.625f * 0.25f, 1e-3f);
    const auto& up = probe->seen[2];
    EXPECT_TRUE(up.released);
    EXPECT_FALSE(up.held);
    EXPECT_FALSE(up.pressed);
    EXPECT_EQ(up.pointer.x, 228.0f);
}

TEST_F(ApplicationTest, TheFirstFingerIsThePrimaryPointerAndMadeUpMouseEventsAreIgnored) {
    open(540, 960);
    // A quarter of 540 is 135 and half of 960 is 480, the pixels expected below.
    push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    // Stands for the mouse press SDL derives from a touch. Taken as a real one, it would pull the
    // pointer to 500, 10.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 10, SDL_TOUCH_MOUSEID));
    push(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    ASSERT_TRUE(app->runFrame());
    push(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    push(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    ASSERT_TRUE(app->runFrame());
    // The place where the finger lifts still counts: 0.75 of 540 is the 405 expected below.
    push(finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
    ASSERT_TRUE(app->runFrame());
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_TRUE(probe->seen[0].pressed);
    EXPECT_EQ(probe->seen[0].pointer.x, 135.0f);
    EXPECT_EQ(probe->seen[0].pointer.y, 480.0f);
    EXPECT_TRUE(probe->seen[1].held) << "a second finger neither moves nor lifts the pointer";
    EXPECT_FALSE(probe->seen[1].released);
    EXPECT_EQ(probe->seen[1].pointer.x, 135.0f);
    EXPECT_TRUE(probe->seen[2].released);
    EXPECT_EQ(probe->seen[2].pointer.x, 405.0f);
}

TEST_F(ApplicationTest, KeysArriveByLowerCaseNameForOneFrame) {
    open(540, 960);
    // No key release is ever pushed, so space is gone from the second frame because a press lasts
    // one frame, not because the key was let go.
    push(key(SDLK_SPACE));
    ASSERT_TRUE(app->runFrame());
    push(key(SDLK_ESCAPE));
    ASSERT_TRUE(app->runFrame());
    push(key(SDLK_AC_BACK));
    ASSERT_TRUE(app->runFrame());
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_TRUE(probe->seen[0].space);
    EXPECT_FALSE(probe->seen[0].escape);
    EXPECT_FALSE(probe->seen[1].space);
    EXPECT_TRUE(probe->seen[1].escape);
    EXPECT_TRUE(probe->seen[2].escape) << "the back button is escape";
    char name[32];
    // SDL's own name for this key is "Left Shift"; the game gets it in lower case.
    EXPECT_STREQ(engine::InputEvents::keyName(SDLK_LSHIFT, name, sizeof name), "left shift");
}

TEST_F(ApplicationTest, FocusAndMinimisingReachComponentsAndQuitEndsTheLoop) {
    open(540, 960);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(app->runFrame());
    // Counted after the frame that took in the minimising, so it does not matter whether that
    // frame still ran the game.
    size_t framesBefore = probe->seen.size();
    ASSERT_TRUE(app->runFrame());
    EXPECT_EQ(probe->seen.size(), framesBefore) << "a minimised game does not run";
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    ASSERT_TRUE(app->runFrame());
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
    // Losing focus does not pause and minimising does not report a focus change: each list holds
    // only its own two notices.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // A false result is how the caller's loop learns that it should end.
    EXPECT_FALSE(app->runFrame());
}

TEST_F(ApplicationTest, AStillScreenIsNotDrawnAgain) {
    open(540, 960);
    ASSERT_TRUE(app->runFrame());
    ASSERT_TRUE(app->runFrame());
    ASSERT_TRUE(app->runFrame());
    // The frames themselves go on; only the drawing is left out while the picture stays the same.
    EXPECT_EQ(app->stats().frames(), 3u);
    EXPECT_EQ(app->stats().drawnFrames(), 1u);
    world.find("Red")->transform().setPosition({0, 0, 0});
    ASSERT_TRUE(app->runFrame());
    EXPECT_EQ(app->stats().drawnFrames(), 2u);
    // Nothing in the world has changed this time, so the drawing comes from the window event
    // alone.
    push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    ASSERT_TRUE(app->runFrame());
    EXPECT_EQ(app->stats().drawnFrames(), 3u) << "an uncovered window is drawn again";
}

// A paused, still picture sleeps for long stretches; the slept time still reaches the world's
// real-time clock, and a key pressed during a sleep is seen once, after the slept time is stepped.
TEST_F(ApplicationTest, APausedStillScreenSleepsYetKeepsRealTimeAndInputInStep) {
    openOnTheRealClock();
    probe = world.createObject("Probe").addComponent<InputProbe>();
    world.time().setTimeScale(0.0f);
    const double startRealtime = world.time().realtime();
    const Run run = runFor(std::chrono::milliseconds(1500));
    // Frame by frame, 1.5 seconds would take about 90 frames.
    EXPECT_LT(run.frames, 40) << "the loop slept in long stretches instead of frame by frame";
    // The first frame counts one sixtieth; each later one the real time since the one before.
    EXPECT_NEAR(world.time().realtime() - startRealtime, run.secondsToLastFrame + 1.0 / 60.0, 0.05);
    // SDL may hold a pushed event back for one poll, so the press shows in one of the next frames,
    // and there in the frame's last step only, after any steps that made up a sleep.
    push(key(SDLK_SPACE));
    bool pressSeen = false;
    for (int frame = 0; frame < 3 && !pressSeen; ++frame) {
        // Emptied before each frame, so that the last entry is the last step of this one
        // runFrame().
        probe->seen.clear();
        ASSERT_TRUE(app->runFrame());
        if (frame == 0) {
            EXPECT_GT(probe->seen.size(), 1u) << "the last sleep was stepped in frame-long pieces";
        }
        for (size_t i = 0; i < probe->seen.size(); ++i) {
            if (probe->seen[i].space) {
                EXPECT_EQ(i + 1, probe->seen.size()) << "the press came before the slept time";
                pressSeen = true;
            }
        }
    }
    EXPECT_TRUE(pressSeen);
}

// A still picture whose game time runs (a menu) looks at the world less often, and its game
// clock keeps up with the wall clock.
TEST_F(ApplicationTest, AStillRunningScreenLooksLessOftenYetKeepsGameTime) {
    openOnTheRealClock();
    const double startTime = world.time().time();
    const Run run = runFor(std::chrono::milliseconds(1500));
    // The bound is looser than the paused test's 40, since running game time has to be looked at
    // more often; every frame would be about 90.
    EXPECT_LT(run.frames, 75) << "a still screen ran every frame";
    EXPECT_NEAR(world.time().time() - startTime, run.secondsToLastFrame + 1.0 / 60.0, 0.05);
}

}  // namespace

TEST(FitPortraitWindow, TakesNineTenthsOfTheScreenInTheGamesShape) {
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    // Nine tenths of both sides are taken, then the largest 9:16 shape that fits, with fractions
    // cut off. For 1920 x 1080 the height is 972 and the width 972 * 9 / 16 = 546.75, so 546; for
    // 400 x 1920 the width is 360 and the height 640.
    const Case cases[] = {
        {1080, 1920, 972, 1728},  // a portrait monitor: no longer the 540 x 960 of old
        {1920, 1080, 546, 972},   // a landscape one: the height decides
        {1000, 1000, 506, 900},
        {400, 1920, 360, 640},  // a narrow strip: the width decides
    };
    for (const Case& c : cases) {
        engine::WindowSize size = engine::fitPortraitWindow(c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(size.height, c.height) << c.usableWidth << "x" << c.usableHeight;
    }
}

// The desktop's own shortcuts are the window's business: the game never sees them as keys.
TEST_F(ApplicationTest, F11AndAltEnterToggleFullscreenAndCtrlQQuits) {
    std::vector<bool> told;
    // open() cannot be used here, because the callback has to be in the options before the
    // application is made.
    engine::WindowOptions options;
    options.realTime = false;
    options.onFullscreenChanged = [&told](bool on) { told.push_back(on); };
    app = std::make_unique<engine::Application>(world, options);
    world.loadSceneNow("Probe Scene");
    probe = world.createObject("Probe").addComponent<InputProbe>();
    ASSERT_TRUE(app->runFrame());
    // Noted before the switch, to compare with the layout after the way back from fullscreen.
    const float windowedWidth = app->layout().outputWidth();
    const float windowedHeight = app->layout().outputHeight();
    push(key(SDLK_F11));
    ASSERT_TRUE(app->runFrame());
    EXPECT_TRUE(app->fullscreen());
    SDL_Event altEnter = key(SDLK_RETURN);
    // The modifier is what makes Return a shortcut.
    altEnter.key.keysym.mod = KMOD_LALT;
    push(altEnter);
    ASSERT_TRUE(app->runFrame());
    EXPECT_FALSE(app->fullscreen());
    // Here no window manager gives the window its size back: the picture must still fit it.
    EXPECT_EQ(app->layout().outputWidth(), windowedWidth);
    EXPECT_EQ(app->layout().outputHeight(), windowedHeight);
    // One call for each change, carrying the new state.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    SDL_Event ctrlQ = key(SDLK_q);
    ctrlQ.key.keysym.mod = KMOD_LCTRL;
    push(ctrlQ);
    // The shortcut ends the loop in the same way as a quit event.
    EXPECT_FALSE(app->runFrame());
}
