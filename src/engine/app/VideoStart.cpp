#include "engine/app/VideoStart.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

VideoStart::VideoStart() {
    // SDL works out the processor's features once, on first use and without a lock: asked here,
    // before any worker can ask at the same moment (surfaces, SDL_ttf's blitters).
    SDL_HasSSE2();
    SDL_SIMDGetAlignment();
    SDL_GetCPUCount();
    // The window system's own screensaver control does not use D-Bus.
    const char* const kStandIns[][2] = {
        {"XCOMPOSEFILE", "/dev/null"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessaroll-no-input-method"}};
    for (const auto& [name, value] : kStandIns) {
        const char* was = std::getenv(name);
        before_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        setenv(name, value, 1);
    }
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    started_ = true;
    SDL_StopTextInput();
    return true;
}

void VideoStart::restoreEnvironment() {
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
