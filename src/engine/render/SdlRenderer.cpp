#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ColorChannel.h"
#include "engine/render/DirectCopy.h"
#include "engine/render/FrameBuilder.h"

namespace engine {

namespace {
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
    SDL_Color color{channel(item.color.r), channel(item.color.g), channel(item.color.b),
                    channel(item.color.a)};
    float left = item.dst.x - cx;
    float top = item.dst.y - cy;
    const float corners[4][2] = {{left, top},
                                 {left + width, top},
                                 {left + width, top + item.dst.height},
                                 {left, top + item.dst.height}};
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* picture)
    : renderer_(renderer), picture_(picture), textures_(renderer), text_(renderer) {
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    textures_.keepPicturesAsPixels(software_);
    if (software_) {
        text_.copyDirectly(picture_);
    }
}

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

// Paints the bars black and the view with the camera's background, each pixel once: a full clear
// and a fill on top would cost the software renderer a second pass over the whole picture.
void SdlRenderer::clearOutside(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect view = toRect(list.view);
    int width = static_cast<int>(std::lround(list.outputWidth));
    int height = static_cast<int>(std::lround(list.outputHeight));
    SDL_Rect bars[4] = {{0, 0, view.x, height},
                        {view.x + view.w, 0, width - view.x - view.w, height},
                        {view.x, 0, view.w, view.y},
                        {view.x, view.y + view.h, view.w, height - view.y - view.h}};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer_, &bar);
        }
    }
    // A backdrop that covers the whole view opaquely hides the background colour anyway.
    if (!list.world.empty()) {
        const DrawItem& first = list.world.front();
        if (first.kind == DrawItem::Kind::Sprite && first.sprite != nullptr &&
            first.angle == 0.0f && first.fill >= 1.0f && first.color.a >= 1.0f &&
            first.dst.x <= list.view.x && first.dst.y <= list.view.y &&
            first.dst.x + first.dst.width >= list.view.x + list.view.width &&
            first.dst.y + first.dst.height >= list.view.y + list.view.height) {
            const TextureCache::Entry* entry = entryFor(first);
            if (entry != nullptr && entry->opaque) {
                return;
            }
        }
    }
    SDL_SetRenderDrawColor(renderer_, channel(list.background.r), channel(list.background.g),
                           channel(list.background.b), 255);
    SDL_RenderFillRect(renderer_, &view);
}

const TextureCache::Entry* SdlRenderer::entryFor(const DrawItem& item) {
    PictureShape shape;
    TextureCache::keyFor(item, software_, shape);
    bool copy = !shape.ownSize() && textures_.steadyShape(item.sprite->file, shape);
    return copy ? textures_.shaped(item.sprite->file, shape) : textures_.get(item.sprite->file);
}

void SdlRenderer::draw(const DrawList& list) {
    // Every picture the frame lacks starts loading at once, on worker threads.
    textures_.preload(list, software_);
    drawWhole(list);
    text_.endFrame();
    textures_.endFrame();
    if (SDL_GetRenderTarget(renderer_) == nullptr) {
        last_.reset();
    }
}

bool SdlRenderer::drawChanges(DrawList list, std::vector<PixelBox>& boxes) {
    boxes.clear();
    textures_.preload(list, software_);
    DrawnFrame now = measure(std::move(list));
    bool keepsPicture = software_ && SDL_GetRenderTarget(renderer_) == nullptr;
    bool whole = !keepsPicture || !last_ || !changedAreas(*last_, now, boxes);
    if (whole) {
        boxes.clear();
        drawWhole(now.list);
    } else {
        for (const PixelBox& box : boxes) {
            drawInside(now, box);
        }
    }
    text_.endFrame();
    textures_.endFrame();
    last_ = std::move(now);
    return whole;
}

bool SdlRenderer::settle(DrawList list) {
    if (!software_ || !textures_.settle()) {
        return false;
    }
    last_.reset();
    std::vector<PixelBox> boxes;
    drawChanges(std::move(list), boxes);
    textures_.releaseUndrawn();
    return true;
}

void SdlRenderer::drawWhole(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearOutside(list);
    // The world and the interface stay inside the view; the bars show nothing of what lies beyond
    // it, such as the rows of a scrolled list.
    SDL_Rect view = toRect(list.view);
    SDL_RenderSetClipRect(renderer_, &view);
    for (const DrawItem& item : list.world) {
        drawItem(item);
    }
    for (const DrawItem& item : list.ui) {
        drawItem(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The part of the frame inside the box, drawn as the whole frame would draw it there: only items
// that reach into the box, each clipped to it.
void SdlRenderer::drawInside(const DrawnFrame& frame, const PixelBox& box) {
    const DrawList& list = frame.list;
    SDL_Rect clip{box.x, box.y, box.width, box.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    clearOutside(list);
    SDL_Rect view = toRect(list.view);
    PixelBox inView = box.intersected({view.x, view.y, view.w, view.h});
    if (!inView.empty()) {
        SDL_Rect viewClip{inView.x, inView.y, inView.width, inView.height};
        SDL_RenderSetClipRect(renderer_, &viewClip);
        for (size_t i = 0; i < list.world.size(); ++i) {
            if (frame.world[i].box.overlaps(inView)) {
                drawItem(list.world[i]);
            }
        }
        for (size_t i = 0; i < list.ui.size(); ++i) {
            if (frame.ui[i].box.overlaps(inView)) {
                drawItem(list.ui[i]);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

DrawnFrame SdlRenderer::measure(DrawList list) {
    DrawnFrame frame;
    frame.world.reserve(list.world.size());
    for (const DrawItem& item : list.world) {
        frame.world.push_back(areaOf(item));
    }
    frame.ui.reserve(list.ui.size());
    for (const DrawItem& item : list.ui) {
        frame.ui.push_back(areaOf(item));
    }
    frame.list = std::move(list);
    return frame;
}

DrawnItem SdlRenderer::areaOf(const DrawItem& item) {
    DrawnItem drawn;
    switch (item.kind) {
        case DrawItem::Kind::Text:
            return text_.area(item);
        case DrawItem::Kind::Solid:
            drawn.box = coveringBox(item.dst, item.angle);
            return drawn;
        case DrawItem::Kind::Sprite:
            break;
    }
    const TextureCache::Entry* entry = item.sprite != nullptr ? entryFor(item) : nullptr;
    if (entry == nullptr) {
        return drawn;
    }
    drawn.box = coveringBox(item.dst, item.angle);
    drawn.picture = entry->picture();
    // Turned and mirrored pictures are drawn as triangles, sampled the same however clipped.
    drawn.stretched = !entry->shaped && !entry->uniform && item.angle == 0.0f && !item.flipX &&
                      !item.flipY &&
                      (std::lround(item.dst.width) != entry->width ||
                       std::lround(item.dst.height) != entry->height);
    return drawn;
}

void SdlRenderer::drawItem(const DrawItem& item) {
    float fill = std::clamp(item.fill, 0.0f, 1.0f);
    switch (item.kind) {
        case DrawItem::Kind::Text:
            text_.draw(item);
            return;
        case DrawItem::Kind::Solid: {
            SDL_SetRenderDrawBlendMode(
                renderer_, item.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (item.angle != 0.0f) {
                fillRotated(renderer_, item, item.dst.width * fill);
                return;
            }
            SDL_SetRenderDrawColor(renderer_, channel(item.color.r), channel(item.color.g),
                                   channel(item.color.b), channel(item.color.a));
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
    const TextureCache::Entry* entry = entryFor(item);
    if (entry == nullptr) {
        return;
    }
    if (entry->uniform && item.angle == 0.0f) {
        // A plain picture, however stretched, is a fill of its colour: a fraction of the work.
        DrawItem solid = item;
        solid.kind = DrawItem::Kind::Solid;
        solid.color = {item.color.r * entry->fill.r, item.color.g * entry->fill.g,
                       item.color.b * entry->fill.b, item.color.a * entry->fill.a};
        drawItem(solid);
        return;
    }
    int flip = entry->shaped
                   ? 0
                   : (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    // A shaped copy holds its tint already; without colour modulation the software renderer
    // takes its fast copying and blending paths.
    Color tint = entry->shaped ? Color::white() : item.color;
    if (entry->pixels != nullptr && flip == 0 && copyPixels(*entry, item, tint, fill)) {
        return;
    }
    SDL_Texture* texture = textures_.textureOf(*entry, item.sprite->file);
    if (texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(tint.a));
    // Copying an opaque picture without blending is much cheaper for the software renderer.
    SDL_SetTextureBlendMode(
        texture, entry->opaque && tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(entry->width * fill))),
                 entry->height};
    SDL_FRect dst{item.dst.x, item.dst.y, item.dst.width * fill, item.dst.height};
    if (item.angle == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, fill < 1.0f ? &src : nullptr, &dst);
    } else {
        drawTurned(texture, item, fill);
    }
}

// A picture kept as pixels, copied into the window's picture exactly as the software renderer
// copies a texture of the same size: false where that copy would not be the same (a target
// texture is set, or the picture would be scaled, turned, cut or tinted).
bool SdlRenderer::copyPixels(const TextureCache::Entry& entry, const DrawItem& item, Color tint,
                             float fill) {
    // The software renderer places a copy at whole pixels by dropping the fractions.
    SDL_Rect dst{static_cast<int>(item.dst.x), static_cast<int>(item.dst.y),
                 static_cast<int>(item.dst.width), static_cast<int>(item.dst.height)};
    if (item.angle != 0.0f || fill < 1.0f || tint != Color::white() || dst.w != entry.pixels->w ||
        dst.h != entry.pixels->h) {
        return false;
    }
    return copyIntoOutput(renderer_, softwareOutput(renderer_, picture_), entry.pixels, dst,
                          !entry.opaque);
}

// A turned or mirrored picture as two textured triangles: the software renderer fills them
// directly, where a turned copy would make and rotate a whole new picture for every draw.
void SdlRenderer::drawTurned(SDL_Texture* texture, const DrawItem& item, float fill) {
    float cx = item.dst.x + item.dst.width * 0.5f;
    float cy = item.dst.y + item.dst.height * 0.5f;
    float radians = item.angle * 0.017453292f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    float left = -item.dst.width * 0.5f;
    float top = -item.dst.height * 0.5f;
    float right = left + item.dst.width * fill;
    float bottom = -top;
    float u0 = item.flipX ? fill : 0.0f;
    float u1 = item.flipX ? 0.0f : fill;
    float v0 = item.flipY ? 1.0f : 0.0f;
    float v1 = item.flipY ? 0.0f : 1.0f;
    const float corners[4][4] = {
        {left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
    SDL_Color color{channel(item.color.r), channel(item.color.g), channel(item.color.b),
                    channel(item.color.a)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0];
        float y = corners[i][1];
        v[i].position = {cx + x * c - y * s, cy + x * s + y * c};
        v[i].color = color;
        v[i].tex_coord = {corners[i][2], corners[i][3]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

}  // namespace engine
