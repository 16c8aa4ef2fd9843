#pragma once

namespace engine {

class World;

// Draws a world's current frame into some target (a window, a texture, a picture in memory).
class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the whole frame: bars, the camera's view of the world and the user interface.
    virtual void render(const World& world) = 0;
};

}  // namespace engine
