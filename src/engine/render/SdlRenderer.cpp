#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FrameBuilder.h"

namespace engine {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect toRect(const PixelRect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

// A rotated solid rectangle as two triangles, which SDL's rectangle fill cannot turn.
void fillRotated(SDL_Renderer* renderer, const DrawItem& item, float width) {
    float cx = item.dst.x + item.dst.width * 0.5f;
    float cy = item.dst.y + item.dst.height * 0.5f;
    float radians = item.angle * 0.017453292f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    SDL_Color color{channel(item.color.r), channel(item.color.g), channel(item.color.b), channel(item.color.a)};
    float left = item.dst.x - cx;
    float top = item.dst.y - cy;
    const float corners[4][2] = {
        {left, top}, {left + width, top}, {left + width, top + item.dst.height}, {left, top + item.dst.height}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0];
        float y = corners[i][1];
        v[i].position = {cx + x * c - y * s, cy + x * s + y * c};
        v[i].color = color;
        v[i].tex_coord = {0, 0};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer), text_(renderer) {}

void SdlRenderer::outputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
}

void SdlRenderer::render(const World& world) {
    int width = 0;
    int height = 0;
    outputSize(width, height);
    draw(buildDrawList(world, static_cast<float>(width), static_cast<float>(height)));
}

void SdlRenderer::draw(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect view = toRect(list.view);
    SDL_SetRenderDrawColor(renderer_, channel(list.background.r), channel(list.background.g),
                           channel(list.background.b), 255);
    SDL_RenderFillRect(renderer_, &view);
    // The world stays inside the view; the bars show nothing of what lies beyond it.
    SDL_RenderSetClipRect(renderer_, &view);
    for (const DrawItem& item : list.world) {
        drawItem(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawItem& item : list.ui) {
        drawItem(item);
    }
    text_.endFrame();
}

void SdlRenderer::drawItem(const DrawItem& item) {
    float fill = std::clamp(item.fill, 0.0f, 1.0f);
    switch (item.kind) {
        case DrawItem::Kind::Text:
            text_.draw(item);
            return;
        case DrawItem::Kind::Solid: {
            SDL_SetRenderDrawBlendMode(renderer_, item.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (item.angle != 0.0f) {
                fillRotated(renderer_, item, item.dst.width * fill);
                return;
            }
            SDL_SetRenderDrawColor(renderer_, channel(item.color.r), channel(item.color.g), channel(item.color.b),
                                   channel(item.color.a));
            SDL_FRect r{item.dst.x, item.dst.y, item.dst.width * fill, item.dst.height};
            SDL_RenderFillRectF(renderer_, &r);
            return;
        }
        case DrawItem::Kind::Sprite:
            break;
    }
    if (item.sprite == nullptr) {
        return;
    }
    const TextureCache::Entry* entry = textures_.get(item.sprite->file);
    if (entry == nullptr) {
        return;
    }
    SDL_Texture* texture = entry->texture;
    SDL_SetTextureColorMod(texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, channel(item.color.a));
    // Copying an opaque picture without blending is much cheaper for the software renderer.
    SDL_SetTextureBlendMode(texture,
                            entry->opaque && item.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(entry->width * fill))), entry->height};
    SDL_FRect dst{item.dst.x, item.dst.y, item.dst.width * fill, item.dst.height};
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    if (item.angle == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, fill < 1.0f ? &src : nullptr, &dst);
    } else {
        SDL_FPoint centre{item.dst.width * 0.5f, item.dst.height * 0.5f};
        SDL_RenderCopyExF(renderer_, texture, fill < 1.0f ? &src : nullptr, &dst, item.angle, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

}  // namespace engine
