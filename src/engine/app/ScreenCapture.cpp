/*
 * Takes screenshots of a world, either through the capture registered for it or by drawing it in
 * memory. captureScreenshot() looks the world up in a map shared by the whole process and hands
 * the request on; with no entry it calls renderWorldToPng(), which draws and writes the file
 * before it returns. The map owns neither worlds nor captures, so a capture must be uninstalled
 * before it is destroyed.
 */
#include "engine/app/ScreenCapture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/log/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Built on first use, so it is ready even for a call made during static initialisation.
std::map<const World*, ScreenCapture*>& captures() {
    static std::map<const World*, ScreenCapture*> map;
    return map;
}
}  // namespace

ScreenCapture* ScreenCapture::of(const World& world) {
    auto it = captures().find(&world);
    return it == captures().end() ? nullptr : it->second;
}

// A second capture for the same world replaces the first.
void ScreenCapture::install(const World& world, ScreenCapture* capture) {
    captures()[&world] = capture;
}

// Removes the entry only if it still names this capture: one that has been replaced cannot take
// its successor's entry away.
void ScreenCapture::uninstall(const World& world, const ScreenCapture* capture) {
    auto it = captures().find(&world);
    if (it != captures().end() && it->second == capture) {
        captures().erase(it);
    }
}

bool renderWorldToPng(const World& world, int width, int height, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::warn(std::string("app: no picture of ") + std::to_string(width) + "x" +
                  std::to_string(height) + " for the screenshot: " + SDL_GetError());
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface)) {
        {
            // The wrapper's scope ends before SDL_DestroyRenderer(), so it is gone while the SDL
            // renderer it was given still exists.
            SdlRenderer renderer(sdl);
            renderer.render(world);
        }
        // SDL may queue drawing commands; presenting carries them out, so the surface holds the
        // finished picture before it is saved.
        SDL_RenderPresent(sdl);
        SDL_DestroyRenderer(sdl);
        std::string error;
        ok = savePng(surface, path, error);
        if (!ok) {
            Log::warn("app: cannot write the screenshot " + path + ": " + error);
        }
    } else {
        Log::warn(std::string("app: no software renderer for the screenshot: ") + SDL_GetError());
    }
    // Freed last, since the software renderer draws straight into this surface.
    SDL_FreeSurface(surface);
    return ok;
}

void captureScreenshot(World& world, const std::string& path, int superSize) {
    superSize = std::max(1, superSize);
    if (ScreenCapture* capture = ScreenCapture::of(world)) {
        capture->captureScreenshot(path, superSize);
        return;
    }
    // Rounded before scaling, so the picture is an exact multiple of the whole-pixel screen: 540.4
    // at superSize 2 gives 1080, not 1081.
    int width = static_cast<int>(std::lround(world.input().screenWidth())) * superSize;
    int height = static_cast<int>(std::lround(world.input().screenHeight())) * superSize;
    // A screen size of zero still gives a picture of at least 1x1.
    renderWorldToPng(world, std::max(1, width), std::max(1, height), path);
}

}  // namespace engine
