#pragma once

#include <optional>

#include "engine/math/Vec.h"

namespace engine {

class GameObject;
class RectTransform;

// Canvas pixels: x to the right from the canvas's left edge, y UP from its bottom edge (as in world
// space), on a canvas of 1080 x 1920 that fills the camera's view. Every rectangle here uses them.
struct UiRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// Where an element lies: its rectangle in its own layout space (children are laid out in it) and
// the scale and offset that take that space to canvas pixels (the scales of it and its parents).
struct UiPlacement {
    UiRect layout;
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};

    Vec2 toCanvas(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // The element's rectangle in canvas pixels, with every scale applied.
    UiRect rect() const;
};

// The rectangle of a child in its parent's rectangle: anchors are fractions of the parent, the
// anchored position places the pivot relative to the anchors' reference point, and the size
// delta is added to the span between the anchors.
UiRect layoutChild(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 anchoredPosition, Vec2 sizeDelta);
UiRect layoutChild(const UiRect& parent, const RectTransform& rect);

// The whole canvas, where a root canvas's children are laid out.
UiPlacement canvasPlacement();
// A child's placement from its parent's: laid out by its RectTransform and scaled about its pivot
// by its local scale (x, y; rotation is not part of the layout). An object without a
// RectTransform takes its parent's placement.
UiPlacement placeChild(const UiPlacement& parent, const GameObject& child);

// The highest object carrying a Canvas among the element and its parents; null outside a canvas.
// Nested canvases lay out like any other element.
const GameObject* rootCanvas(const GameObject& element);
// The element's placement, walking down from its root canvas; nothing outside a canvas.
std::optional<UiPlacement> canvasPlacementOf(const GameObject& element);
std::optional<UiRect> canvasRect(const GameObject& element);

// Pointer pixels relative to the view (x from its left edge, y down from its top) to canvas pixels.
Vec2 pointerToCanvas(Vec2 pointer, float viewWidth, float viewHeight);

}  // namespace engine
