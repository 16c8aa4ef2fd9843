/*
 * Turns anchors, pivots and local scales into rectangles on the canvas. canvasPlacementOf climbs
 * from an element to its root canvas and then runs placeChild on the way back down, since a
 * placement needs its parent's first. Layout rectangles stay unscaled; scale and offset travel
 * beside them and are applied only by toCanvas and rect. Nothing is cached, so a query follows the
 * current transforms.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/UiElements.h"

namespace engine {

UiRect UiPlacement::rect() const {
    Vec2 a = toCanvas(layout.min());
    Vec2 b = toCanvas(layout.max());
    // A negative scale mirrors the rectangle; it still covers the same pixels.
    float left = std::min(a.x, b.x);
    float bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.x, b.x) - left, std::max(a.y, b.y) - bottom};
}

UiRect layoutChild(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 anchoredPosition, Vec2 sizeDelta) {
    // In a parent 1080 wide at x 0, anchors 0.5 and 0.5, pivot 0.5 and size delta 100 give pivot
    // 540, left 490. Anchors 0 and 1 with delta -40 give width 1040, left 20.
    Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    Vec2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                 lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

UiRect layoutChild(const UiRect& parent, const RectTransform& rect) {
    return layoutChild(parent, rect.anchorMin_, rect.anchorMax_, rect.pivot_,
                       rect.anchoredPosition_, rect.sizeDelta_);
}

UiPlacement canvasPlacement() {
    UiPlacement p;
    p.layout = {0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return p;
}

UiPlacement placeChild(const UiPlacement& parent, const GameObject& child) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (rt == nullptr) {
        return parent;
    }
    UiPlacement p;
    p.layout = layoutChild(parent.layout, *rt);
    Vec3 s = child.transform().localScale();
    Vec2 pivot{p.layout.x + p.layout.width * rt->pivot_.x,
               p.layout.y + p.layout.height * rt->pivot_.y};
    // Scaling about the pivot, then the parent's own mapping.
    p.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Keeps the pivot in place: with pivot 540, scale 0.5 and an unscaled parent the offset is
    // 270, and 540 * 0.5 + 270 is 540 again.
    p.offset = {pivot.x * (1.0f - s.x) * parent.scale.x + parent.offset.x,
                pivot.y * (1.0f - s.y) * parent.scale.y + parent.offset.y};
    return p;
}

const GameObject* rootCanvas(const GameObject& element) {
    const GameObject* root = nullptr;
    for (const GameObject* o = &element; o != nullptr; o = o->transform().parent()) {
        if (o->getComponent<Canvas>() != nullptr) {
            root = o;
        }
    }
    return root;
}

std::optional<UiPlacement> canvasPlacementOf(const GameObject& element) {
    const GameObject* root = rootCanvas(element);
    if (root == nullptr) {
        return std::nullopt;
    }
    std::vector<const GameObject*> chain;
    // The root stays out of the chain, so its own RectTransform and scale do not count; it always
    // fills the canvas.
    for (const GameObject* o = &element; o != root; o = o->transform().parent()) {
        chain.push_back(o);
    }
    UiPlacement p = canvasPlacement();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = placeChild(p, **it);
    }
    return p;
}

std::optional<UiRect> canvasRect(const GameObject& element) {
    auto p = canvasPlacementOf(element);
    return p ? std::optional<UiRect>(p->rect()) : std::nullopt;
}

Vec2 pointerToCanvas(Vec2 pointer, float viewWidth, float viewHeight) {
    // A view without a size falls back to factor 1 instead of dividing by zero. In a view of 540 x
    // 960, pointer (270, 240) becomes (540, 1440).
    float sx = viewWidth > 0.0f ? Canvas::kReferenceWidth / viewWidth : 1.0f;
    float sy = viewHeight > 0.0f ? Canvas::kReferenceHeight / viewHeight : 1.0f;
    return {pointer.x * sx, Canvas::kReferenceHeight - pointer.y * sy};
}

}  // namespace engine
