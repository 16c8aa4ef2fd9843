#pragma once

#include "engine/math/Vec.h"

namespace engine {

// A rectangle of output pixels, origin at the top left, y downwards (as the window has it).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

// Where the camera's fixed-aspect view sits in an output of any shape, and how output pixels, the
// game's pointer, the world and the user-interface canvas map onto each other.
//
// The game's pointer is measured inside the view, in pixels, from its top-left corner (y downwards,
// as the user interface reads it), and the screen it reports is the view; so a rule that turns
// pointer x / screen width into a world x holds exactly, whatever bars the window adds.
class ViewLayout {
  public:
    ViewLayout() = default;
    // The view is the largest rectangle of the given aspect (width / height) centred in the output,
    // snapped to whole pixels so the bars have crisp edges.
    ViewLayout(float outputWidth, float outputHeight, float aspect);

    const PixelRect& view() const { return view_; }
    float outputWidth() const { return outputWidth_; }
    float outputHeight() const { return outputHeight_; }

    // The world rectangle the camera shows (left, bottom, width, height).
    void setWorldRect(float left, float bottom, float width, float height);
    // Output pixels per world unit.
    float pixelsPerUnit() const { return worldHeight_ > 0.0f ? view_.height / worldHeight_ : 0.0f; }

    Vec2 worldToPixel(Vec2 world) const;
    Vec2 pixelToWorld(Vec2 pixel) const;
    Vec2 pixelToPointer(Vec2 pixel) const;
    Vec2 pointerToPixel(Vec2 pointer) const;
    Vec2 pointerToWorld(Vec2 pointer) const { return pixelToWorld(pointerToPixel(pointer)); }

    // Canvas reference pixels (1080 x 1920, origin bottom left, y up) to output pixels.
    float canvasScale() const;
    Vec2 canvasToPixel(Vec2 canvas) const;
    Vec2 pixelToCanvas(Vec2 pixel) const;

  private:
    float outputWidth_ = 0.0f;
    float outputHeight_ = 0.0f;
    PixelRect view_;
    float worldLeft_ = 0.0f;
    float worldBottom_ = 0.0f;
    float worldWidth_ = 0.0f;
    float worldHeight_ = 0.0f;
};

}  // namespace engine
