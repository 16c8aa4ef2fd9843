#include "engine/app/WindowPages.h"

#include <SDL.h>

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

WindowPages::~WindowPages() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void WindowPages::mapIn(SDL_Window* window) {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older systems refuse it harmlessly
#endif
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->pixels == nullptr || worker_.joinable()) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto pixels = reinterpret_cast<std::uintptr_t>(surface->pixels);
    const std::uintptr_t start = pixels & ~(page - 1);
    const std::uintptr_t end = pixels + static_cast<std::uintptr_t>(surface->pitch) *
                                            static_cast<std::uintptr_t>(surface->h);
    // Mapping in pages writes nothing, so a picture freed meanwhile (a resize) only makes the
    // call fail.
    worker_ = std::thread([start, end] {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    });
#else
    (void)window;
#endif
}

}  // namespace engine
