#pragma once

#include "engine/math/Vec.h"

namespace sim {

class TargetCache;
struct Target;

// The inner edges of the walls, as the level template places them.
struct Playfield {
    float left = -0.6f;
    float right = 9.0f;
    float top = 17.3f;
};

struct Shot {
    engine::Vec2 from;
    engine::Vec2 velocity;  // its length is the ball's speed, which sizes the walls' nudges
    float radius = 0.15f;
    float floorY = 1.925f;  // where the ball's centre meets the paddle
    int legs = 10;          // straight stretches followed, wall to wall, before it gives up
};

// Where a shot goes: off the walls (with the nudges the ball gets from them) until it strikes
// something or comes back down to the paddle's height.
struct ShotPath {
    enum class End { Target, Obstacle, Floor, TooLong };
    End end = End::TooLong;
    const Target* struck = nullptr;
    float distance = 0.0f;
    int sideBounces = 0;
    bool overTheTop = false;  // came off the top wall before it struck: behind the wall of bricks
    int passedThrough = 0;    // targets crossed that let the ball through (fire mode)
    engine::Vec2 at;          // where it ended
    engine::Vec2 velocity;    // and how it moved then
};

// With targets null, only the walls and the floor count (the path of a falling ball).
ShotPath traceShot(const Shot& shot, const TargetCache* targets, Playfield field = {});

}  // namespace sim
