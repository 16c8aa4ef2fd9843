#pragma once

#include <cstdint>

#include "engine/math/Vec.h"

union SDL_Event;

namespace engine {

class Input;
class ViewLayout;

// Turns window events into the game's input: the mouse and the first finger down are the primary
// pointer, measured in the letterboxed view; keys arrive by lower-case name ("space", "escape").
class InputEvents {
  public:
    // pixelScale: output pixels per window coordinate (above 1 on high-density screens).
    void apply(const SDL_Event& event, Input& input, const ViewLayout& layout, Vec2 pixelScale);
    // The name the game knows a key by, from SDL's name for it.
    static const char* keyName(int32_t sdlKeycode, char* buffer, int size);

  private:
    bool fingerDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace engine
