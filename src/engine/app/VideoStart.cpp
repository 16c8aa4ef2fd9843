#include "engine/app/VideoStart.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace engine {

VideoStart::VideoStart() {
    // SDL works out the processor's features once, on first use and without a lock: asked here,
    // before any worker can ask at the same moment (surfaces, SDL_ttf's blitters).
    SDL_HasSSE2();
    SDL_SIMDGetAlignment();
    SDL_GetCPUCount();
    // fontconfig takes its language from the locale's variables when FC_LANG does not name one;
    // with the C locale standing in for them it is handed the user's own, as it would read it.
    std::optional<std::string> fontLanguage;
    if (!isSet("FC_LANG")) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            if (isSet(name)) {
                fontLanguage = std::getenv(name);
                break;
            }
        }
    }
    // The window system's own screensaver control does not use D-Bus.
    standIn("XCOMPOSEFILE", "/dev/null");
    standIn("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessaroll-no-input-method");
    standIn("LC_ALL", "C");
    if (fontLanguage) {
        standIn("FC_LANG", fontLanguage->c_str());
    }
}

bool VideoStart::isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void VideoStart::standIn(const char* name, const char* value) {
    const char* was = std::getenv(name);
    before_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
    setenv(name, value, 1);
}

VideoStart::~VideoStart() {
    restoreEnvironment();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool VideoStart::start(std::string& error) {
    if (started_) {
        return true;
    }
    // The prefetch's answers serve the window's opening and first events too, until the first
    // frame is shown and the environment comes back.
    prefetch_.emplace();
    const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (failed != 0) {
        prefetch_.reset();
        error = SDL_GetError();
        return false;
    }
    // With no window system to reach, SDL falls back to a driver that shows nothing, and the game
    // would run unseen; such a driver is taken only when it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                 std::strcmp(driver, "dummy") == 0);
    if (invisible && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        error =
            "no window system could be reached (set DISPLAY or WAYLAND_DISPLAY, or "
            "SDL_VIDEODRIVER=offscreen to run without a window)";
        prefetch_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    started_ = true;
    SDL_StopTextInput();
    return true;
}

void VideoStart::restoreEnvironment() {
    prefetch_.reset();
    if (restored_) {
        return;
    }
    restored_ = true;
    for (const auto& [name, was] : before_) {
        if (was) {
            setenv(name.c_str(), was->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

}  // namespace engine
