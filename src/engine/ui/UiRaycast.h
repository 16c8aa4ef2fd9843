#pragma once

#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class GameObject;
class World;

// Active root canvases in drawing order, back to front: by their order, then by creation.
std::vector<GameObject*> canvasesBackToFront(World& world);

// Whether an element takes pointer input: a Button, a Slider, a ScrollView or an Image that is a
// raycast target, on an object with a RectTransform.
bool blocksPointer(const GameObject& element);

// The topmost active element under a canvas point that takes pointer input, or null. Within a
// canvas, children lie on top of their parent and later siblings on top of earlier ones.
GameObject* raycastUi(World& world, Vec2 canvasPoint);

// The control a hit element belongs to: the nearest Button or Slider among it and its parents.
GameObject* controlOf(GameObject* element);

}  // namespace engine
