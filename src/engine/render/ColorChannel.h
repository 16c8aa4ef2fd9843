#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// A colour channel in [0, 1] as the byte SDL takes.
inline Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace engine
