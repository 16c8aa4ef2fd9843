#include "engine/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/app/VideoStart.h"
#include "engine/app/X11PictureSender.h"
#include "engine/log/Log.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Vsync paces the loop only where the display runs at the game's own rate.
bool displayRunsAt60(SDL_Window* window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return false;
    }
    return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

// Mesa's llvmpipe and its kin draw GL on the processor (no GPU, or a virtual display): slower than
// SDL's own software renderer and some 50 MiB heavier, so the software renderer takes their place.
bool glOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const char* name =
        getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "Software Rasterizer") != nullptr);
}
// Where a desktop has no graphics device node at all, every GL driver would run on the processor;
// knowing it up front spares loading one just to find that out.
bool noGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return false;
        }
    }
    return !std::filesystem::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

}  // namespace

std::unique_ptr<PictureLoader> Application::preloadPictures(const World& world, int width,
                                                            int height) {
    auto loader = std::make_unique<PictureLoader>();
    // Read where SDL reads the hint from, the environment: this runs on a worker while the video
    // starts, and SDL's own list of hints is not safe to read while another thread adds to it.
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    bool software = asked != nullptr && *asked != '\0' ? std::strcmp(asked, "software") == 0
                                                       : noGraphicsDevice();
    DrawList predicted =
        buildDrawList(world, static_cast<float>(width), static_cast<float>(height));
    // Texts are drawn at the window's size; of a window whose size is not known yet they would be
    // drawn for nothing.
    const bool drawTexts = width > 0 && height > 0;
    std::vector<std::pair<std::string, PictureShape>> pictures;
    std::vector<DrawItem> texts;
    for (auto* items : {&predicted.world, &predicted.ui}) {
        for (DrawItem& item : *items) {
            if (item.kind == DrawItem::Kind::Sprite && item.sprite != nullptr) {
                PictureShape shape;
                TextureCache::keyFor(item, software, shape);
                pictures.emplace_back(item.sprite->file, shape);
            } else if (drawTexts && item.kind == DrawItem::Kind::Text) {
                // The predicted frame is not drawn: its texts are handed on, not copied.
                texts.push_back(std::move(item));
            }
        }
    }
    // The texts' worker is made first, before the pictures' workers map memory in.
    if (drawTexts) {
        TextRenderer::prepareEarlyTexts(texts);
    }
    loader->request(pictures);
    return loader;
}

WindowSize fitPortraitWindow(int usableWidth, int usableHeight) {
    const float kShare = 0.9f;
    float height = static_cast<float>(usableHeight) * kShare;
    float width = height * 9.0f / 16.0f;
    if (width > static_cast<float>(usableWidth) * kShare) {
        width = static_cast<float>(usableWidth) * kShare;
        height = width * 16.0f / 9.0f;
    }
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

std::optional<WindowSize> defaultWindowSize(bool fullscreen) {
    SDL_Rect bounds{};
    if ((fullscreen ? SDL_GetDisplayBounds(0, &bounds) : SDL_GetDisplayUsableBounds(0, &bounds)) !=
            0 ||
        bounds.w <= 0 || bounds.h <= 0) {
        return std::nullopt;
    }
    return fullscreen ? WindowSize{bounds.w, bounds.h} : fitPortraitWindow(bounds.w, bounds.h);
}

Application::Application(World& world, WindowOptions options, std::unique_ptr<PictureLoader> early)
    : world_(world), options_(std::move(options)), pacer_(false) {
#ifdef __GLIBC__
    // Pictures and the software renderer's scratch pictures take megabytes each; in mappings of
    // their own their memory goes back to the system when they are freed, where the heap would
    // keep it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // A scene loaded before the window opens starts decoding its pictures while the window opens.
    if (!early) {
        early = preloadPictures(world_, options_.width, options_.height);
    }
    // The program may have started the video already; this window is one more user of it.
    std::optional<VideoStart> ownStart;
    std::string why;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        ownStart.emplace();
        bool started = ownStart->start(why);
        ownStart->restoreEnvironment();
        if (!started) {
            throw AppError("app: no video: " + why);
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw AppError(std::string("app: no video: ") + SDL_GetError());
    }
    // The software renderer shows its picture through the window system directly, not through a GL
    // texture, which would load a whole GL driver for one copy a frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    openWindow();
    bool vsync = options_.realTime && displayRunsAt60(window_);
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool chosenByUser = asked != nullptr && *asked != '\0';
    if (chosenByUser || !noGraphicsDevice()) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
    }
    if (sdlRenderer_ != nullptr && !chosenByUser && glOnTheProcessor(sdlRenderer_)) {
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
        // A fresh window, so that no GL context or driver stays behind.
        SDL_DestroyWindow(window_);
        SDL_GL_UnloadLibrary();
        openWindow();
    }
    if (sdlRenderer_ == nullptr) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdlRenderer_ == nullptr) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw AppError("app: no renderer for the window: " + why);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdlRenderer_, &info);
    pacer_ = FramePacer(vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    // The software renderer draws into the window's picture, megabytes of fresh shared memory;
    // workers map it in while the first frame is prepared. Four of them: the X server maps the
    // same pages in meanwhile, and with fewer the first frame's drawing meets pages not yet in.
    SDL_Surface* picture = renderer_->software() ? SDL_GetWindowSurface(window_) : nullptr;
    if (picture != nullptr) {
        sender_ = X11PictureSender::attach(window_);
        windowPages_.mapIn(picture->pixels,
                           static_cast<size_t>(picture->pitch) * static_cast<size_t>(picture->h),
                           4);
    }
    renderer_->textures().adopt(std::move(early));
    // No placeholder picture: the first frame that runs is drawn and shown at once.
    refreshLayout();
    // Until the player touches, the pointer rests at the bottom middle of the view.
    world_.input().setPointerPosition({layout_.view().width * 0.5f, layout_.view().height});
    ScreenCapture::install(world_, this);
}

void Application::openWindow() {
    if (options_.width <= 0 || options_.height <= 0) {
        std::optional<WindowSize> size = defaultWindowSize(false);
        if (!size) {
            Log::write(std::string("app: the screen's size is unknown (") + SDL_GetError() +
                       "); the window opens as on a 540x960 screen");
            size = fitPortraitWindow(540, 960);
        }
        options_.width = size->width;
        options_.height = size->height;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options_.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    windowedWidth_ = options_.width;
    windowedHeight_ = options_.height;
    if (window_ == nullptr) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw AppError("app: cannot open a window: " + why);
    }
}

Application::~Application() {
    ScreenCapture::uninstall(world_, this);
    sender_.reset();
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string Application::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0) {
        return "unknown";
    }
    return info.name;
}

void Application::refreshLayout() {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth, &outputHeight);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    pixelScale_ = {windowWidth > 0 ? float(outputWidth) / float(windowWidth) : 1.0f,
                   windowHeight > 0 ? float(outputHeight) / float(windowHeight) : 1.0f};
    layout_ =
        viewLayoutFor(world_, static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    world_.input().setScreenSize(layout_.view().width, layout_.view().height);
}

void Application::handleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
            mustRedraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world_.applicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world_.applicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
                minimised_ = true;
                world_.applicationPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) {
                minimised_ = false;
                mustRedraw_ = true;
                pacer_.resume();
                world_.applicationPause(false);
            }
            break;
        default:
            break;
    }
}

bool Application::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Application::setFullscreen(bool on) {
    if (on == fullscreen()) {
        return;
    }
    if (on) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::write(std::string("app: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    if (!on && windowedWidth_ > 0 && windowedHeight_ > 0) {
        // SDL takes the window to be the screen's size from the switch on, and only a window
        // manager gives the window its old size back; without one the game would go on drawing
        // at the screen's size into the small window. Asking for the old size keeps both alike.
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    }
    mustRedraw_ = true;
    refreshLayout();
    if (options_.onFullscreenChanged) {
        options_.onFullscreenChanged(on);
    }
}

bool Application::handleShortcut(const SDL_Event& event, bool& keepRunning) {
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    if (key == SDLK_q && (mod & KMOD_CTRL) != 0) {
        keepRunning = false;
        return true;
    }
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (enter && (mod & KMOD_ALT) != 0)) {
        if (event.key.repeat == 0) {
            setFullscreen(!fullscreen());
        }
        return true;
    }
    return false;
}

void Application::handleEvent(const SDL_Event& event, bool& keepRunning) {
    if (handleShortcut(event, keepRunning)) {
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            keepRunning = false;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window.event);
            refreshLayout();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            handleWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            handleWindowEvent(SDL_WINDOWEVENT_RESTORED);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderer_->textures().clear();
            mustRedraw_ = true;
            break;
        default:
            inputEvents_.apply(event, world_.input(), layout_, pixelScale_);
            break;
    }
}

void Application::pollEvents(bool& keepRunning) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event, keepRunning);
    }
}

bool Application::runFrame() {
    double elapsed = pacer_.beginFrame();
    if (waitedStill_) {
        waitedStill_ = false;
        elapsed = catchUpAfterWait(elapsed);
    }
    bool keepRunning = true;
    // The first frame is drawn before the window's first events are read: reading them waits for
    // the X server, which meanwhile maps the window's picture in for the sender. They are read by
    // the next frame, which redraws whatever they change.
    if (sender_ == nullptr || ranFrames_ > 0) {
        pollEvents(keepRunning);
    }
    ++ranFrames_;
    if (!keepRunning || world_.quitRequested()) {
        return false;
    }
    if (minimised_) {
        // Nothing to show and nothing to play: wait for the window to come back.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 0) {
            handleEvent(event, keepRunning);
        }
        pacer_.resume();
        return keepRunning;
    }
    auto workStart = std::chrono::steady_clock::now();
    refreshLayout();
    world_.step(options_.realTime ? static_cast<float>(elapsed) : options_.fixedFrameTime);
    if (world_.quitRequested()) {
        return false;
    }
    // The frame is drawn with the layout the step may have changed (a camera's aspect).
    refreshLayout();
    DrawList list = buildDrawList(world_, layout_.outputWidth(), layout_.outputHeight());
    bool draw = mustRedraw_ || options_.redrawEveryFrame || renderer_->changedSince(list);
    if (draw) {
        if (mustRedraw_ || options_.redrawEveryFrame) {
            renderer_->forgetLastFrame();
        }
        std::vector<PixelBox> boxes;
        bool whole = renderer_->drawChanges(std::move(list), boxes);
        present(whole, boxes);
        mustRedraw_ = false;
        ++framesPresented_;
    } else if (stillFrames_ + 1 == kStillFrames && renderer_->settle(std::move(list))) {
        presentWhole();
        draw = true;
    }
    stats_.add(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
            .count(),
        draw);
    // Pictures asked for during the frame show the frame as drawn.
    std::vector<Shot> shots;
    shots.swap(shots_);
    for (const Shot& shot : shots) {
        writeScreenshot(shot.path, shot.superSize);
    }
    stillFrames_ = draw ? 0 : stillFrames_ + 1;
    if (options_.realTime) {
        pacer_.endFrame(draw);
        waitWhileStill();
    }
    return true;
}

void Application::presentWhole() {
    // The software renderer's present sends the window's picture SDL's way; the sender does the
    // same through its own attachment.
    if (sender_ != nullptr) {
        SDL_RenderFlush(sdlRenderer_);
        if (sender_->sendWhole()) {
            return;
        }
    }
    SDL_RenderPresent(sdlRenderer_);
}

void Application::present(bool whole, const std::vector<PixelBox>& boxes) {
    if (whole) {
        presentWhole();
        return;
    }
    // The software renderer draws into the window's own picture; sending only the parts that
    // changed to the display spares copying, and waiting for, the whole window.
    SDL_RenderFlush(sdlRenderer_);
    if (boxes.empty()) {
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const PixelBox& b : boxes) {
        rects.push_back({b.x, b.y, b.width, b.height});
    }
    if (sender_ != nullptr && sender_->send(rects.data(), static_cast<int>(rects.size()))) {
        return;
    }
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
        SDL_RenderPresent(sdlRenderer_);
    }
}

// A paused game on a picture that has stood still for half a second has nothing to do until an
// event comes or a routine's real-time wait ends; it waits for either instead of running 60
// frames a second. A still picture whose game time runs (a menu) looks at the world 20 times a
// second, unless a routine is due; events still wake it at once.
void Application::waitWhileStill() {
    if (stillFrames_ < kStillFrames) {
        return;
    }
    const bool running = world_.time().timeScale() > 0.0f;
    double wake = std::min(world_.realSecondsUntilNextWake(),
                           running ? kRunningStillWait : kLongestStillWait);
    int ms = static_cast<int>(wake * 1000.0);
    if (ms > 0) {
        SDL_WaitEventTimeout(nullptr, ms);
        waitedStill_ = true;
    }
}

// The world steps at most one longest frame at a time, so the rest of a long wait is stepped
// first, before the events that ended it are seen: real-time clocks stay true, and a click that
// resumes the game does not find the time it slept added to its play.
double Application::catchUpAfterWait(double elapsed) {
    const double piece = static_cast<double>(Time::kMaxFrameTime);
    while (elapsed > piece && !world_.quitRequested()) {
        world_.step(static_cast<float>(piece));
        elapsed -= piece;
    }
    return elapsed;
}

void Application::run() {
    while (runFrame()) {
    }
}

void Application::captureScreenshot(const std::string& path, int superSize) {
    shots_.push_back({path, std::max(1, superSize)});
}

bool Application::writeScreenshot(const std::string& path, int superSize) {
    superSize = std::max(1, superSize);
    int width = static_cast<int>(layout_.outputWidth()) * superSize;
    int height = static_cast<int>(layout_.outputHeight()) * superSize;
    DrawList list = buildDrawList(world_, static_cast<float>(width), static_cast<float>(height));
    SDL_Texture* target = nullptr;
    if (SDL_RenderTargetSupported(sdlRenderer_)) {
        target = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
    }
    if (target == nullptr && superSize > 1) {
        Log::warn("app: no picture of " + std::to_string(width) + "x" + std::to_string(height) +
                  " for the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    if (target != nullptr) {
        SDL_SetRenderTarget(sdlRenderer_, target);
    }
    renderer_->draw(list);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        surface != nullptr && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                   surface->pixels, surface->pitch) == 0;
    if (target != nullptr) {
        SDL_SetRenderTarget(sdlRenderer_, nullptr);
        SDL_DestroyTexture(target);
    } else {
        // The window's own picture was drawn over, so present it as the frame it is.
        presentWhole();
        mustRedraw_ = true;
    }
    std::string error = SDL_GetError();
    if (ok) {
        ok = savePng(surface, path, error);
    }
    if (!ok) {
        Log::warn("app: cannot write the screenshot " + path + ": " + error);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    return ok;
}

}  // namespace engine
