/*
 * Carries component settings over to the running simulation and registers the fields that are read
 * from JSON. Gravity scale, trigger state and velocity reach an existing Box2D object at once,
 * while shape changes only mark the object so that PhysicsWorld rebuilds its fixtures when it next
 * syncs it. While the component has no physics, body or fixture pointer, the value just waits in
 * its field for the build.
 */
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/FieldValues.h"

namespace engine {

// Only stored here: syncRecord compares it with the type the body was built with and switches the
// body before the next step.
void Rigidbody2D::setBodyType(BodyType type) {
    bodyType_ = type;
}

Vec2 Rigidbody2D::velocity() const {
    return physics_ != nullptr ? physics_->bodyVelocity(*this) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (physics_ != nullptr) {
        physics_->setBodyVelocity(*this, v);
    } else {
        velocity_ = v;
    }
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale_ = g;
    // Without a body nothing is lost, since buildBody copies gravityScale_ into the new one.
    if (body_ != nullptr) {
        static_cast<b2Body*>(body_)->SetGravityScale(g);
    }
}

void Collider2D::markChanged() {
    if (physics_ != nullptr) {
        physics_->markDirty(gameObject());
    }
}

void Collider2D::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (fixture_ != nullptr) {
        // The sensor flag can change on a live fixture, so no rebuild is asked for.
        static_cast<b2Fixture*>(fixture_)->SetSensor(trigger);
    }
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    markChanged();
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    markChanged();
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    markChanged();
}

void PolygonCollider2D::setPoints(std::vector<Vec2> p) {
    // The outline is not checked here; buildFixtures does that after scaling, and a rejected one
    // logs a warning and gets no fixture.
    points_ = std::move(p);
    markChanged();
}

namespace {
void readBodyType(Rigidbody2D& rb, const nlohmann::json& v, FieldReader&) {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (s == "dynamic") {
        rb.bodyType_ = BodyType::Dynamic;
    } else if (s == "kinematic") {
        rb.bodyType_ = BodyType::Kinematic;
    } else if (s == "static") {
        rb.bodyType_ = BodyType::Static;
    } else {
        // Any other value, a non-string included, ends here with bodyType_ unchanged.
        throw FieldError("expected \"dynamic\", \"kinematic\" or \"static\", found " + v.dump());
    }
}

template <class T>
void colliderFields(ComponentBuilder<T>& b) {
    b.field("isTrigger", &T::isTrigger_)
        .field("offset", &T::offset_)
        .field("friction", &T::friction_);
    b.field("bounciness", &T::bounciness_);
}
}  // namespace

}  // namespace engine

namespace engine {

void registerPhysicsComponents() {
    {
        ComponentBuilder<Rigidbody2D> b("Rigidbody2D");
        b.custom("bodyType", readBodyType,
                 [](const Rigidbody2D& from, Rigidbody2D& to) { to.bodyType_ = from.bodyType_; });
        b.field("gravityScale", &Rigidbody2D::gravityScale_)
            .field("freezeRotation", &Rigidbody2D::freezeRotation_)
            .field("continuous", &Rigidbody2D::continuous_)
            .field("simulated", &Rigidbody2D::simulated_);
        b.custom(
            "velocity",
            [](Rigidbody2D& rb, const nlohmann::json& v, FieldReader& r) {
                fields::read(v, rb.velocity_, r);
            },
            [](const Rigidbody2D& from, Rigidbody2D& to) { to.velocity_ = from.velocity(); });
        // The velocity copier above calls velocity() rather than reading the field, because
        // velocity_ can lag behind a body that is being simulated.
        b.registerType();
    }
    {
        ComponentBuilder<BoxCollider2D> b("BoxCollider2D");
        colliderFields(b);
        b.field("size", &BoxCollider2D::size_);
        b.registerType();
    }
    {
        ComponentBuilder<CircleCollider2D> b("CircleCollider2D");
        colliderFields(b);
        b.field("radius", &CircleCollider2D::radius_);
        b.registerType();
    }
    {
        ComponentBuilder<PolygonCollider2D> b("PolygonCollider2D");
        colliderFields(b);
        b.field("points", &PolygonCollider2D::points_);
        b.registerType();
    }
}

}  // namespace engine
