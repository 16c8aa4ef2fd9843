#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World values follow the parent
// chain; scale is applied without shear, which is all a 2D scene needs.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    // The product of the scales along the parent chain.
    Vec3 lossyScale() const;

    // Moves along the object's own axes (rotation only, not scale).
    void translate(Vec3 delta);
    // Moves in world axes.
    void translateWorld(Vec3 delta) { setPosition(position() + delta); }
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    GameObject* parent() const { return parent_; }
    // Keeps the world pose when asked, as scene editors do when an object changes parent.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    const std::vector<GameObject*>& children() const { return children_; }
    // A direct child by name, active or not.
    GameObject* find(std::string_view name) const;

    // Grows whenever this transform or one of its parents changes; lets the physics skip bodies
    // whose objects did not move.
    uint64_t poseStamp() const;

  private:
    friend class World;
    friend class GameObject;
    friend class PhysicsWorld;
    void touch() {
        stamp_ = ++counter_;
        if (bodiesBelow_ != 0) {
            tellPhysicsMoved();
        }
    }
    // The physics wrote this pose from the object's own body: only bodies below it need telling.
    void touchFromBody() {
        stamp_ = ++counter_;
        if (bodiesBelow_ > (hasBody_ ? 1u : 0u)) {
            tellPhysicsMoved();
        }
    }
    // Tells the physics about every body in this subtree, whose pose just changed.
    void tellPhysicsMoved();
    // Adds n to the count of bodies below this transform and up its parent chain.
    void countBodies(int n);
    static inline uint64_t counter_ = 0;
    uint64_t stamp_ = 0;
    // Physics bodies on this object and its descendants, so that a move of a subtree without any
    // costs nothing more than the stamp.
    uint32_t bodiesBelow_ = 0;
    bool hasBody_ = false;
    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

}  // namespace engine
