#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/FramePacer.h"
#include "engine/app/FrameStats.h"
#include "engine/app/InputEvents.h"
#include "engine/app/ScreenCapture.h"
#include "engine/render/ChangedAreas.h"
#include "engine/render/DrawList.h"
#include "engine/render/PagePrefault.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/ViewLayout.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class X11PictureSender;

class SdlRenderer;
class World;

class AppError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    // 0 opens the largest portrait window of the game's shape that fits the screen.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // Told whenever the player turns fullscreen on or off (F11, Alt+Enter), to remember it.
    std::function<void(bool fullscreen)> onFullscreenChanged;
    std::string title = "Tessaroll";
    bool resizable = true;
    // Real time paces frames to the wall clock (at most 60 a second); otherwise every frame is
    // fixedFrameTime long and runs at once, for tests.
    bool realTime = true;
    float fixedFrameTime = 1.0f / 60.0f;
    // Draws every frame even when nothing changed, so measurements see the full cost.
    bool redrawEveryFrame = false;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};
// The largest 9:16 window that fits nine tenths of a screen area of that size.
WindowSize fitPortraitWindow(int usableWidth, int usableHeight);
// The size the window opens at when none is asked for: the screen's own in fullscreen, else the
// largest 9:16 window in nine tenths of the screen's usable area; nothing when the screen's size
// is unknown. Call on the video's thread, once the video has started.
std::optional<WindowSize> defaultWindowSize(bool fullscreen);

// The game's window: opens it with a renderer (accelerated where the machine has one, software
// otherwise), feeds window events to the world's input and runs the frame loop: events, one world
// step, drawing, presenting, then waiting for the next frame.
class Application final : public ScreenCapture {
  public:
    // Throws AppError when no window or renderer can be had. Pictures asked for early (see
    // preloadPictures) are taken over; without them the frame's pictures are asked for here.
    explicit Application(World& world, WindowOptions options = {},
                         std::unique_ptr<PictureLoader> early = nullptr);
    // Starts decoding, on worker threads, the pictures of the frame the world would show in a
    // window of that size, before there is a window; its texts go to the worker opening the
    // fonts (see TextRenderer::openFontsEarly) to be drawn there.
    static std::unique_ptr<PictureLoader> preloadPictures(const World& world, int width,
                                                          int height);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs frames until the window closes or the world asks to quit.
    void run();
    // One frame; false when it is time to stop.
    bool runFrame();

    void captureScreenshot(const std::string& path, int superSize) override;
    // Draws the current frame at superSize times the window's pixels and writes it at once.
    bool writeScreenshot(const std::string& path, int superSize);

    // The view in the window as of the last frame.
    const ViewLayout& layout() const { return layout_; }
    const FrameStats& stats() const { return stats_; }
    bool presentedFrame() const { return framesPresented_ > 0; }
    SDL_Window* window() const { return window_; }
    // Whether the window's picture goes to the X server through the game's own attachment (see
    // X11PictureSender) rather than SDL's.
    bool sendsPictureItself() const { return sender_ != nullptr; }
    bool fullscreen() const;
    void setFullscreen(bool on);
    std::string rendererName() const;

  private:
    struct Shot {
        std::string path;
        int superSize;
    };

    void openWindow();
    void pollEvents(bool& keepRunning);
    void handleEvent(const SDL_Event& event, bool& keepRunning);
    void handleWindowEvent(int event);
    // Desktop shortcuts the game never sees: true when the key was one of them.
    bool handleShortcut(const SDL_Event& event, bool& keepRunning);
    void refreshLayout();
    void waitWhileStill();
    // Hands the world the part of a long still wait beyond one frame; returns what is left.
    double catchUpAfterWait(double elapsed);
    // Shows the frame just drawn: the parts drawn, or the whole window when whole is set.
    void present(bool whole, const std::vector<PixelBox>& boxes);
    void presentWhole();

    World& world_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    PagePrefault windowPages_;
    // Sends the software renderer's window picture to an X server; null elsewhere.
    std::unique_ptr<X11PictureSender> sender_;
    InputEvents inputEvents_;
    FramePacer pacer_;
    FrameStats stats_;
    ViewLayout layout_;
    Vec2 pixelScale_{1.0f, 1.0f};
    bool mustRedraw_ = true;
    // Half a second without a change: the picture is still; it settles and the loop may wait.
    static constexpr int kStillFrames = 30;
    int stillFrames_ = 0;  // frames in a row that drew nothing
    // The longest a still, paused picture sleeps between looks at the world.
    static constexpr double kLongestStillWait = 0.5;
    // Added to the frame's own slot: a still picture with game time running looks 20 times a
    // second.
    static constexpr double kRunningStillWait = 1.0 / 30.0;
    bool waitedStill_ = false;
    bool minimised_ = false;
    // The window's size before it went fullscreen, given back when it leaves fullscreen.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    long framesPresented_ = 0;
    long ranFrames_ = 0;
    std::vector<Shot> shots_;
};

}  // namespace engine
