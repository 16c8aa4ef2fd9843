#pragma once

#include "engine/math/Vec.h"

namespace core {

// The space play happens in, with a wide margin around the board (walls at x -0.8 and 9.2, the
// top wall at y 17.5, the losing line at y -0.3). Templates that the level copies wait far
// outside it, and a pickup that falls past its bottom can no longer be caught.
inline constexpr float kPlayfieldLeft = -10.0f;
inline constexpr float kPlayfieldRight = 20.0f;
inline constexpr float kPlayfieldBottom = -5.0f;
inline constexpr float kPlayfieldTop = 30.0f;

inline bool insidePlayfield(engine::Vec3 p) {
    return p.x >= kPlayfieldLeft && p.x <= kPlayfieldRight && p.y >= kPlayfieldBottom &&
           p.y <= kPlayfieldTop;
}

}  // namespace core
