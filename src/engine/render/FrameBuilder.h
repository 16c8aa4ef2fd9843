#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/ViewLayout.h"

namespace engine {

class Camera;
class World;

// The camera the frame is seen through: the first active one in creation order, or null.
const Camera* mainCamera(const World& world);

// The view of the world's camera in an output of the given size, with the camera's world rectangle
// set; without a camera, the default aspect and a view of 10 units around the origin.
ViewLayout viewLayoutFor(const World& world, float outputWidth, float outputHeight);

// Everything the world shows in an output of the given size. World sprites and particle systems
// are sorted by order, then farther first (larger z), then creation order.
DrawList buildDrawList(const World& world, float outputWidth, float outputHeight);

}  // namespace engine
