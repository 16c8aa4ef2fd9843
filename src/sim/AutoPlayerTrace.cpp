#include "sim/AutoPlayerTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/object/GameObject.h"
#include "sim/AutoPlayerTargets.h"

namespace sim {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();
constexpr float kMaxDistance = 90.0f;

// Narrows [tMin, tMax] to the stretch of a unit ray that lies inside the box from lo to hi; false
// when the ray never enters it there.
bool clipToBox(engine::Vec2 from, engine::Vec2 dir, engine::Vec2 lo, engine::Vec2 hi, float& tMin,
               float& tMax) {
    const float o[2] = {from.x, from.y};
    const float d[2] = {dir.x, dir.y};
    const float l[2] = {lo.x, lo.y};
    const float h[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) {
                return false;
            }
            continue;
        }
        float t1 = (l[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return false;
        }
    }
    return true;
}

// Distance along a unit ray to a box grown by the ball's radius; kFar when it misses.
float entryDistance(engine::Vec2 from, engine::Vec2 dir, engine::Vec2 centre, engine::Vec2 half) {
    float tMin = 0.0f;
    float tMax = kFar;
    if (!clipToBox(from, dir, {centre.x - half.x, centre.y - half.y},
                   {centre.x + half.x, centre.y + half.y}, tMin, tMax)) {
        return kFar;
    }
    // A box the ray starts inside does not stop it: the ball is leaving it.
    return tMin > 1e-4f ? tMin : kFar;
}

// Distance along a unit ray to a circle; kFar when it misses or starts inside.
float circleEntry(engine::Vec2 from, engine::Vec2 dir, engine::Vec2 centre, float radius) {
    const engine::Vec2 m = from - centre;
    const float b = m.x * dir.x + m.y * dir.y;
    const float c = m.x * m.x + m.y * m.y - radius * radius;
    if (c <= 0.0f || b > 0.0f) {
        return kFar;
    }
    const float disc = b * b - c;
    if (disc < 0.0f) {
        return kFar;
    }
    return -b - std::sqrt(disc);
}

// Where a ball of that radius first touches a box: the box grown by the radius, with its corners
// rounded, as the real contact is.
float ballEntry(engine::Vec2 from, engine::Vec2 dir, engine::Vec2 centre, engine::Vec2 half,
                float radius) {
    float t = std::min(entryDistance(from, dir, centre, {half.x + radius, half.y}),
                       entryDistance(from, dir, centre, {half.x, half.y + radius}));
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            t = std::min(t, circleEntry(from, dir, {centre.x + sx * half.x, centre.y + sy * half.y},
                                        radius));
        }
    }
    return t;
}

// Whether the ray can reach the box grown by the ball's radius, and a margin that float rounding
// cannot cross, before `limit`: a cheap test that every shape ballEntry measures lies inside, so a
// box it rules out is one ballEntry would find at `limit` or beyond.
bool mayReach(engine::Vec2 from, engine::Vec2 dir, engine::Vec2 centre, engine::Vec2 half,
              float radius, float limit) {
    constexpr float kSlack = 1e-3f;
    const float grow = radius + kSlack;
    float tMin = 0.0f;
    float tMax = limit + kSlack;
    return clipToBox(from, dir, {centre.x - half.x - grow, centre.y - half.y - grow},
                     {centre.x + half.x + grow, centre.y + half.y + grow}, tMin, tMax);
}

// Calls f on the still boxes that the ray may reach before `limit`. Rows the ray does not cross
// are passed over whole; in a row it crosses, only the boxes beside the stretch it crosses there
// are measured. Every bound is widened by a margin float rounding cannot cross. Where no box lets
// the ball through, the rows are taken nearest first and the walk stops at the first row that
// lies wholly beyond `nearest`, the nearest strike found so far: nothing there could beat it.
template <class F>
void forEachStillInReach(const TargetCache::StillLayout& layout, engine::Vec2 from,
                         engine::Vec2 dir, float limit, float radius, const float& nearest, F&& f) {
    constexpr float kSlack = 2e-3f;
    // No box lies anywhere near this far off in a level.
    const float reach = std::min(limit, 1e4f);
    const engine::Vec2 to = from + dir * reach;
    const float grow = radius + kSlack;
    const float yLo = std::min(from.y, to.y);
    const float yHi = std::max(from.y, to.y);
    // Only a ray that is steep enough has its sideways stretch in a row worked out; a flat one
    // is given its whole width.
    const bool steep = std::fabs(dir.y) >= 0.05f;
    const float slope = steep ? dir.x / dir.y : 0.0f;
    const bool nearestFirst = steep && !layout.anyPassable;
    const bool down = dir.y < 0.0f;
    const size_t bands = layout.bands.size();
    for (size_t k = 0; k < bands; ++k) {
        const TargetCache::Band& band = layout.bands[nearestFirst && down ? bands - 1 - k : k];
        if (nearestFirst) {
            // How far the ray runs before the ball can touch this row at all.
            const float toRow =
                down ? (from.y - band.hi - grow) / -dir.y : (band.lo - grow - from.y) / dir.y;
            if (toRow > nearest + kSlack) {
                break;
            }
        }
        const float y0 = std::max(yLo, band.lo - grow);
        const float y1 = std::min(yHi, band.hi + grow);
        if (y0 > y1) {
            continue;
        }
        float x0 = std::min(from.x, to.x);
        float x1 = std::max(from.x, to.x);
        if (steep) {
            const float xa = from.x + (y0 - from.y) * slope;
            const float xb = from.x + (y1 - from.y) * slope;
            x0 = std::max(x0, std::min(xa, xb));
            x1 = std::min(x1, std::max(xa, xb));
        }
        x0 -= grow;
        x1 += grow;
        for (uint32_t i = band.first; i < band.end; ++i) {
            const TargetCache::StillBox& box = layout.boxes[i];
            if (box.centre.x + box.half.x < x0 || box.centre.x - box.half.x > x1) {
                continue;
            }
            if (mayReach(from, dir, box.centre, box.half, radius, limit)) {
                f(box);
            }
        }
    }
}

float length(engine::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

ShotPath traceShot(const Shot& shot, const TargetCache* targets, Playfield field) {
    ShotPath path;
    engine::Vec2 p = shot.from;
    engine::Vec2 v = shot.velocity;
    const float speed = std::max(length(v), 1e-3f);
    const float left = field.left + shot.radius;
    const float right = field.right - shot.radius;
    const float top = field.top - shot.radius;
    for (int leg = 0; leg < shot.legs && path.distance < kMaxDistance; ++leg) {
        const float len = std::max(length(v), 1e-6f);
        const engine::Vec2 dir = v / len;
        // The nearest wall or the floor.
        float tWall = kFar;
        int wall = -1;  // 0 side, 1 top, 2 floor
        if (dir.x > 1e-6f) {
            tWall = (right - p.x) / dir.x;
            wall = 0;
        } else if (dir.x < -1e-6f) {
            tWall = (left - p.x) / dir.x;
            wall = 0;
        }
        if (dir.y > 1e-6f && (top - p.y) / dir.y < tWall) {
            tWall = (top - p.y) / dir.y;
            wall = 1;
        } else if (dir.y < -1e-6f && (shot.floorY - p.y) / dir.y < tWall) {
            tWall = (shot.floorY - p.y) / dir.y;
            wall = 2;
        }
        tWall = std::max(tWall, 0.0f);
        // The nearest solid target before it; targets that let the ball through are counted.
        float tHit = tWall;
        const Target* hit = nullptr;
        if (targets != nullptr) {
            const float travelled = path.distance;
            // Of two equally near solid targets the one listed first is struck.
            uint32_t hitOrder = UINT32_MAX;
            auto consider = [&](const Target& t, float d, uint32_t order) {
                if (d >= tWall) {
                    return;
                }
                if (t.passable()) {
                    path.passedThrough += t.wanted() ? 1 : 0;
                } else if (d < tHit || (d == tHit && order < hitOrder)) {
                    tHit = d;
                    hit = &t;
                    hitOrder = order;
                }
            };
            forEachStillInReach(targets->stillLayout(), p, dir, tWall, shot.radius, tHit,
                                [&](const TargetCache::StillBox& box) {
                                    consider(*box.target,
                                             ballEntry(p, dir, box.centre, box.half, shot.radius),
                                             box.order);
                                });
            targets->forEachMoving([&](const Target& t) {
                const engine::GameObject* o = t.object.get();
                if (o == nullptr || o->isBeingRemoved()) {
                    return;
                }
                const engine::Vec3 at = o->transform().position();
                engine::Vec2 centre{at.x + t.offset.x, at.y + t.offset.y};
                float d = ballEntry(p, dir, centre, t.half, shot.radius);
                if (d < kFar) {
                    // Where it will be by the time the ball gets there.
                    centre += t.velocity * ((travelled + d) / speed);
                    d = ballEntry(p, dir, centre, t.half, shot.radius);
                }
                consider(t, d, UINT32_MAX);
            });
        }
        if (hit != nullptr) {
            path.distance += tHit;
            path.at = p + dir * tHit;
            path.velocity = v;
            path.struck = hit;
            path.end = hit->wanted() ? ShotPath::End::Target : ShotPath::End::Obstacle;
            return path;
        }
        path.distance += tWall;
        p = p + dir * tWall;
        if (wall == 2 || wall < 0) {
            path.at = p;
            path.velocity = v;
            path.end = ShotPath::End::Floor;
            return path;
        }
        if (wall == 0) {
            // Off a side wall the ball turns back and gets a push along its vertical motion.
            v.x = -v.x;
            v.y += v.y >= 1.0f ? 2.0f : -2.0f;
            ++path.sideBounces;
        } else {
            v.y = -v.y;
            if (v.x >= 0.0f && v.x < 1.0f) {
                v.x += 1.0f;
            } else if (v.x > -1.0f && v.x <= 0.0f) {
                v.x -= 1.0f;
            }
            path.overTheTop = true;
        }
        // Every physics step puts the ball back to its speed; only the direction is kept.
        v = v / std::max(length(v), 1e-6f) * speed;
    }
    path.at = p;
    path.velocity = v;
    path.end = ShotPath::End::TooLong;
    return path;
}

}  // namespace sim
