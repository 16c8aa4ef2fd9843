#pragma once

#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

// A 2D rigid body. Values set before the body exists in the physics world (right after a copy is
// made, say) are kept and applied when it is created before the next step.
class Rigidbody2D final : public Component {
  public:
    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    bool freezeRotation() const { return freezeRotation_; }
    bool continuous() const { return continuous_; }
    // A body that is not simulated takes no part in the physics: it neither moves nor touches
    // anything, and costs the physics nothing, until it is simulated again.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated) { simulated_ = simulated; }

    // Scene fields.
    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = true;
    bool continuous_ = false;
    bool simulated_ = true;
    Vec2 velocity_{};

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    void* body_ = nullptr;
};

}  // namespace engine
