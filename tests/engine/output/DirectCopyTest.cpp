#include "engine/render/DirectCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

SDL_Surface* noise(int width, int height, Uint32 format, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = seed;
    }
    return s;
}

std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    const auto* p = static_cast<const Uint32*>(s->pixels);
    return std::vector<Uint32>(p, p + s->w * s->h);
}

// Copied straight into the software renderer's picture, a picture comes out as SDL's own blit of
// it, whatever its size, place and clip.
TEST(DirectCopy, APictureCopiedIntoTheOutputLooksAsSdlsBlitOfIt) {
    struct Case {
        const char* what;
        int width;
        int height;
        SDL_Rect dst;
        SDL_Rect clip;  // an empty one: none
        bool blend;
    };
    const Case cases[] = {
        {"a backdrop inside", 1100, 1000, {30, 40, 0, 0}, {}, false},
        {"a backdrop over the top left", 1100, 1000, {-70, -25, 0, 0}, {}, false},
        {"a backdrop past the bottom right", 1100, 1000, {150, 300, 0, 0}, {}, false},
        {"a backdrop clipped", 1100, 1000, {0, 0, 0, 0}, {100, 200, 640, 333}, false},
        {"a small opaque picture", 64, 48, {10, 990, 0, 0}, {}, false},
        {"a blended picture", 1100, 1000, {-10, 20, 0, 0}, {50, 0, 900, 1200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Uint32 format = c.blend ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
        SDL_Surface* picture = noise(c.width, c.height, format, 7);
        SDL_Surface* copied = noise(1200, 1200, SDL_PIXELFORMAT_RGB888, 3);
        SDL_Surface* blitted = noise(1200, 1200, SDL_PIXELFORMAT_RGB888, 3);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(copied);
        ASSERT_NE(renderer, nullptr);
        const bool clipped = c.clip.w > 0;
        if (clipped) {
            SDL_RenderSetClipRect(renderer, &c.clip);
        }
        ASSERT_TRUE(engine::copyIntoOutput(renderer, copied, picture, c.dst, c.blend));
        SDL_SetSurfaceBlendMode(picture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetClipRect(blitted, clipped ? &c.clip : nullptr);
        SDL_Rect at = c.dst;
        SDL_BlitSurface(picture, nullptr, blitted, &at);
        const std::vector<Uint32> a = pixelsOf(copied);
        const std::vector<Uint32> b = pixelsOf(blitted);
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            differing += a[i] != b[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(picture);
        SDL_FreeSurface(copied);
        SDL_FreeSurface(blitted);
    }
}

}  // namespace
