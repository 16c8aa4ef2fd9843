#include "engine/render/DirectCopy.h"

#include <SDL.h>

namespace engine {

SDL_Surface* softwareOutput(SDL_Renderer* renderer, SDL_Surface* given) {
    if (given != nullptr) {
        return given;
    }
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool copyIntoOutput(SDL_Renderer* renderer, SDL_Surface* output, SDL_Surface* picture,
                    const SDL_Rect& dst, bool blend) {
    if (output == nullptr || picture == nullptr || SDL_GetRenderTarget(renderer) != nullptr) {
        return false;
    }
    // What was asked for before this picture is drawn first, as it would be in order.
    SDL_RenderFlush(renderer);
    SDL_Rect clip{0, 0, output->w, output->h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect asked{};
        SDL_RenderGetClipRect(renderer, &asked);
        SDL_IntersectRect(&asked, &clip, &clip);
    }
    SDL_SetClipRect(output, &clip);
    SDL_SetSurfaceColorMod(picture, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(picture, 255);
    SDL_SetSurfaceBlendMode(picture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect at = dst;
    bool copied = SDL_BlitSurface(picture, nullptr, output, &at) == 0;
    SDL_SetClipRect(output, nullptr);
    return copied;
}

}  // namespace engine
