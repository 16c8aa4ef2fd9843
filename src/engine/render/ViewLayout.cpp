/*
 * Fits a fixed-aspect view into the output and converts points between output pixels, pointer,
 * world and canvas by their place within that view. The constructor settles the view and
 * setWorldRect the world's part; until the world has a size, worldToPixel answers with the view's
 * corner. Pixels and pointer count y downwards, world and canvas upwards, so crossing between the
 * two pairs flips y.
 */
#include "engine/render/ViewLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiElements.h"

namespace engine {

ViewLayout::ViewLayout(float outputWidth, float outputHeight, float aspect)
    : outputWidth_(std::max(outputWidth, 0.0f)), outputHeight_(std::max(outputHeight, 0.0f)) {
    // Without a positive aspect and output the view fills the whole output, and the division by
    // aspect below is never reached.
    if (aspect <= 0.0f || outputWidth_ <= 0.0f || outputHeight_ <= 0.0f) {
        view_ = {0.0f, 0.0f, outputWidth_, outputHeight_};
        return;
    }
    float width = outputWidth_;
    float height = outputHeight_;
    // An output too wide gets bars at the sides: 1000 x 800 at aspect 0.5 gives a width of 400 and
    // x = 300. The minimum of 1 keeps a thin view from rounding away.
    if (outputWidth_ > outputHeight_ * aspect) {
        width = std::max(1.0f, std::round(outputHeight_ * aspect));
    } else {
        height = std::max(1.0f, std::round(outputWidth_ / aspect));
    }
    view_ = {std::floor((outputWidth_ - width) * 0.5f), std::floor((outputHeight_ - height) * 0.5f),
             width, height};
}

void ViewLayout::setWorldRect(float left, float bottom, float width, float height) {
    worldLeft_ = left;
    worldBottom_ = bottom;
    worldWidth_ = width;
    worldHeight_ = height;
}

Vec2 ViewLayout::worldToPixel(Vec2 world) const {
    if (worldWidth_ <= 0.0f || worldHeight_ <= 0.0f) {
        return {view_.x, view_.y};
    }
    float u = (world.x - worldLeft_) / worldWidth_;
    float v = (world.y - worldBottom_) / worldHeight_;
    // The bottom edge of the world has v = 0 and lands at view_.y + view_.height, the lowest row.
    return {view_.x + u * view_.width, view_.y + (1.0f - v) * view_.height};
}

Vec2 ViewLayout::pixelToWorld(Vec2 pixel) const {
    if (view_.width <= 0.0f || view_.height <= 0.0f) {
        return {worldLeft_, worldBottom_};
    }
    float u = (pixel.x - view_.x) / view_.width;
    float v = 1.0f - (pixel.y - view_.y) / view_.height;
    return {worldLeft_ + u * worldWidth_, worldBottom_ + v * worldHeight_};
}

Vec2 ViewLayout::pixelToPointer(Vec2 pixel) const {
    return {pixel.x - view_.x, pixel.y - view_.y};
}

Vec2 ViewLayout::pointerToPixel(Vec2 pointer) const {
    return {pointer.x + view_.x, pointer.y + view_.y};
}

float ViewLayout::canvasScale() const {
    return view_.width / Canvas::kReferenceWidth;
}

Vec2 ViewLayout::canvasToPixel(Vec2 canvas) const {
    // Each axis has its own scale, since rounding or another aspect can leave the view off the
    // canvas's proportions.
    float sx = view_.width / Canvas::kReferenceWidth;
    float sy = view_.height / Canvas::kReferenceHeight;
    return {view_.x + canvas.x * sx, view_.y + (Canvas::kReferenceHeight - canvas.y) * sy};
}

Vec2 ViewLayout::pixelToCanvas(Vec2 pixel) const {
    if (view_.width <= 0.0f || view_.height <= 0.0f) {
        return {};
    }
    return {
        (pixel.x - view_.x) * Canvas::kReferenceWidth / view_.width,
        Canvas::kReferenceHeight - (pixel.y - view_.y) * Canvas::kReferenceHeight / view_.height};
}

}  // namespace engine
