#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

class PhysicsWorld;

// The shape through which an object touches others. Size and offset are in the object's local
// units: the object's world scale applies, and a scale change rebuilds the shape before the next
// step.
class Collider2D : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);

    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.0f;
    float bounciness_ = 0.0f;

  protected:
    void markChanged();

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    void* fixture_ = nullptr;
};

class BoxCollider2D final : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float radius_ = 0.5f;
};

// A convex outline of up to eight points.
class PolygonCollider2D final : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    std::vector<Vec2> points_;
};

}  // namespace engine
