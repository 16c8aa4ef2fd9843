#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"

namespace engine {

namespace {
GameObject* topmostIn(GameObject& element, const UiPlacement& parent, Vec2 point, bool isRoot) {
    // An inactive element takes its whole subtree out of the search.
    if (!element.activeSelf()) {
        return nullptr;
    }
    UiPlacement here = isRoot ? parent : placeChild(parent, element);
    const auto& children = element.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = topmostIn(**it, here, point, false)) {
            return hit;
        }
    }
    // Tested after the children, which may lie outside this rectangle and still be hit. The root
    // itself is never a hit.
    if (!isRoot && blocksPointer(element) && here.rect().contains(point)) {
        return &element;
    }
    return nullptr;
}
}  // namespace

std::vector<GameObject*> canvasesBackToFront(World& world) {
    std::vector<GameObject*> out;
    for (const auto& o : world.objects()) {
        if (o->getComponent<Canvas>() != nullptr && o->activeInHierarchy() &&
            rootCanvas(*o) == o.get()) {
            out.push_back(o.get());
        }
    }
    // Stable, so equal orders keep the world's object order: A, B, C with orders 1, 0, 1 become B,
    // A, C, and C is tried first for clicks.
    std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        return a->getComponent<Canvas>()->order_ < b->getComponent<Canvas>()->order_;
    });
    return out;
}

bool blocksPointer(const GameObject& element) {
    if (element.getComponent<RectTransform>() == nullptr) {
        return false;
    }
    const Image* image = element.getComponent<Image>();
    return element.getComponent<Button>() != nullptr || element.getComponent<Slider>() != nullptr ||
           element.getComponent<ScrollView>() != nullptr ||
           (image != nullptr && image->raycastTarget_);
}

GameObject* raycastUi(World& world, Vec2 canvasPoint) {
    // Beyond the canvas lie the black bars, which show nothing of the interface, so nothing there
    // can be pressed: not the rows of a scrolled list that reach past the edge.
    const UiPlacement canvas = canvasPlacement();
    if (!canvas.rect().contains(canvasPoint)) {
        return nullptr;
    }
    std::vector<GameObject*> canvases = canvasesBackToFront(world);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (GameObject* hit = topmostIn(**it, canvas, canvasPoint, true)) {
            return hit;
        }
    }
    return nullptr;
}

GameObject* controlOf(GameObject* element) {
    for (GameObject* o = element; o != nullptr; o = o->transform().parent()) {
        if (o->getComponent<Button>() != nullptr || o->getComponent<Slider>() != nullptr) {
            return o;
        }
        // Nested canvases do not end the climb; only the root does.
        if (o->getComponent<Canvas>() != nullptr && rootCanvas(*o) == o) {
            break;
        }
    }
    return nullptr;
}

}  // namespace engine
