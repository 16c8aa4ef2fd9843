#pragma once

// A plain Box2D world doing the very work of a level's physics: it is told of every body the level
// makes or destroys, and before each step it takes over whatever the game changed since the last
// one (velocities, poses, types, layers, triggers), so the two worlds stay the same step by step.
// What it did is kept as a list of operations, which a fresh plain world plays back to be timed.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

// Layer filtering of the plain bodies, with the level's own collision matrix; each fixture holds
// its layer.
class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const engine::PhysicsWorld& physics) {
        for (int a = 0; a < engine::PhysicsWorld::kLayers; ++a) {
            for (int b = 0; b < engine::PhysicsWorld::kLayers; ++b) {
                collide_[a][b] = physics.layersCollide(a, b);
            }
        }
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return collide_[a->GetUserData().pointer][b->GetUserData().pointer];
    }

  private:
    std::array<std::array<bool, engine::PhysicsWorld::kLayers>, engine::PhysicsWorld::kLayers>
        collide_{};
};

inline uintptr_t layerOf(b2Fixture& f) {
    auto* collider = reinterpret_cast<engine::Collider2D*>(f.GetUserData().pointer);
    const int layer = collider != nullptr ? collider->gameObject().layer() : 0;
    return static_cast<uintptr_t>(layer >= 0 && layer < engine::PhysicsWorld::kLayers ? layer : 0);
}

struct FixtureCopy {
    b2FixtureDef def;  // without its shape, which is one of the two below
    b2Shape::Type type = b2Shape::e_polygon;
    b2PolygonShape polygon;
    b2CircleShape circle;
};

struct BodyCopy {
    b2BodyDef def;
    std::vector<FixtureCopy> fixtures;  // in the order they were made
};

struct RawOp {
    enum class Kind {
        Make,
        Refit,
        Destroy,
        Enable,
        Type,
        Pose,
        Velocity,
        Gravity,
        Layer,
        Sensor,
        Step
    };
    Kind kind = Kind::Step;
    int body = -1;     // the body's number, in the order bodies were made
    int index = 0;     // a fixture's place, a type, a flag or a copy's place in the list of copies
    b2Vec2 vector{};   // a position, a velocity, the world's gravity
    float number = 0;  // an angle, an angular velocity, a gravity scale, the step's time
};

// A plain world and its bodies by number, which plays operations. It starts without gravity: the
// first step's operations give it the level's.
class RawWorld {
  public:
    RawWorld(const engine::PhysicsWorld& level, const std::vector<BodyCopy>& copies)
        : world_(b2Vec2(0.0f, 0.0f)), filter_(level), copies_(copies) {
        world_.SetContactFilter(&filter_);
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    void play(const RawOp& op) {
        b2Body* body = op.body >= 0 && op.body < int(bodies_.size()) ? bodies_[op.body] : nullptr;
        switch (op.kind) {
            case RawOp::Kind::Make: {
                const BodyCopy& copy = copies_[op.index];
                body = world_.CreateBody(&copy.def);
                bodies_.resize(std::max<size_t>(bodies_.size(), op.body + 1), nullptr);
                bodies_[op.body] = body;
                makeFixtures(*body, copy);
                break;
            }
            case RawOp::Kind::Refit: {
                // Oldest first, as the level lets go of them.
                std::vector<b2Fixture*> old;
                for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                    old.push_back(f);
                }
                for (auto f = old.rbegin(); f != old.rend(); ++f) {
                    body->DestroyFixture(*f);
                }
                makeFixtures(*body, copies_[op.index]);
                break;
            }
            case RawOp::Kind::Destroy:
                world_.DestroyBody(body);
                bodies_[op.body] = nullptr;
                break;
            case RawOp::Kind::Enable:
                body->SetEnabled(op.index != 0);
                break;
            case RawOp::Kind::Type:
                body->SetType(static_cast<b2BodyType>(op.index));
                break;
            case RawOp::Kind::Pose:
                body->SetTransform(op.vector, op.number);
                break;
            case RawOp::Kind::Velocity:
                body->SetLinearVelocity(op.vector);
                body->SetAngularVelocity(op.number);
                break;
            case RawOp::Kind::Gravity:
                if (body != nullptr) {
                    body->SetGravityScale(op.number);
                } else {
                    world_.SetGravity(op.vector);
                }
                break;
            case RawOp::Kind::Layer:
                fixture(*body, op.index)->GetUserData().pointer =
                    static_cast<uintptr_t>(op.vector.x);
                fixture(*body, op.index)->Refilter();
                break;
            case RawOp::Kind::Sensor:
                fixture(*body, op.index)->SetSensor(op.vector.x != 0.0f);
                break;
            case RawOp::Kind::Step:
                world_.Step(op.number, 8, 3);
                break;
        }
    }

    b2Body* body(int n) const { return bodies_[n]; }
    b2World& world() { return world_; }
    int bodyCount() const { return world_.GetBodyCount(); }

    // The fixture at a place of a body's list, which Box2D keeps newest first.
    static b2Fixture* fixture(b2Body& body, int place) {
        b2Fixture* f = body.GetFixtureList();
        for (int i = 0; i < place && f != nullptr; ++i) {
            f = f->GetNext();
        }
        return f;
    }

  private:
    static void makeFixtures(b2Body& body, const BodyCopy& copy) {
        for (const FixtureCopy& f : copy.fixtures) {
            b2FixtureDef def = f.def;
            def.shape = f.type == b2Shape::e_circle ? static_cast<const b2Shape*>(&f.circle)
                                                    : static_cast<const b2Shape*>(&f.polygon);
            body.CreateFixture(&def);
        }
        if (body.GetType() == b2_dynamicBody) {
            body.ResetMassData();
        }
    }

    b2World world_;
    LayerFilter filter_;
    const std::vector<BodyCopy>& copies_;
    std::vector<b2Body*> bodies_;
};

// Follows a level's physics from its first step, writing down what a plain world must do to stay
// the same, and doing it to a plain world of its own as it goes.
class RawMirror : public engine::PhysicsWatcher {
  public:
    explicit RawMirror(engine::PhysicsWorld& level) : level_(level) { level.setWatcher(this); }
    ~RawMirror() override { level_.setWatcher(nullptr); }
    RawMirror(const RawMirror&) = delete;
    RawMirror& operator=(const RawMirror&) = delete;

    void fixturesBuilt(b2Body& body) override {
        auto it = numbers_.find(&body);
        if (it == numbers_.end()) {
            const int n = nextNumber_++;
            numbers_.emplace(&body, n);
            record({RawOp::Kind::Make, n, copyOf(body)});
        } else {
            record({RawOp::Kind::Refit, it->second, copyOf(body)});
        }
    }

    void destroying(b2Body& body) override {
        auto it = numbers_.find(&body);
        if (it != numbers_.end()) {
            record({RawOp::Kind::Destroy, it->second});
            numbers_.erase(it);
        }
    }

    void stepping(b2World& world, float dt) override {
        if (!(world.GetGravity() == shadow().world().GetGravity())) {
            RawOp op{RawOp::Kind::Gravity};
            op.vector = world.GetGravity();
            record(op);
        }
        // In the order the bodies were made, as the level brings them up to date.
        order_.clear();
        for (const auto& [body, n] : numbers_) {
            order_.emplace_back(n, body);
        }
        std::sort(order_.begin(), order_.end());
        for (const auto& [n, body] : order_) {
            follow(n, *body);
        }
        RawOp step{RawOp::Kind::Step};
        step.number = dt;
        record(step);
    }

    const std::vector<RawOp>& ops() const { return ops_; }
    const std::vector<BodyCopy>& copies() const { return copies_; }
    RawWorld& shadow() {
        if (!shadow_) {
            shadow_ = std::make_unique<RawWorld>(level_, copies_);
        }
        return *shadow_;
    }

  private:
    void follow(int n, b2Body& from) {
        b2Body& to = *shadow().body(n);
        if (from.IsEnabled() != to.IsEnabled()) {
            record({RawOp::Kind::Enable, n, from.IsEnabled() ? 1 : 0});
        }
        if (from.GetType() != to.GetType()) {
            record({RawOp::Kind::Type, n, int(from.GetType())});
        }
        if (!(from.GetPosition() == to.GetPosition()) || from.GetAngle() != to.GetAngle()) {
            RawOp op{RawOp::Kind::Pose, n};
            op.vector = from.GetPosition();
            op.number = from.GetAngle();
            record(op);
        }
        int place = 0;
        for (b2Fixture *f = from.GetFixtureList(), *g = to.GetFixtureList();
             f != nullptr && g != nullptr; f = f->GetNext(), g = g->GetNext(), ++place) {
            if (layerOf(*f) != g->GetUserData().pointer) {
                RawOp op{RawOp::Kind::Layer, n, place};
                op.vector.x = float(layerOf(*f));
                record(op);
            }
            if (f->IsSensor() != g->IsSensor()) {
                RawOp op{RawOp::Kind::Sensor, n, place};
                op.vector.x = f->IsSensor() ? 1.0f : 0.0f;
                record(op);
            }
        }
        if (!(from.GetLinearVelocity() == to.GetLinearVelocity()) ||
            from.GetAngularVelocity() != to.GetAngularVelocity()) {
            RawOp op{RawOp::Kind::Velocity, n};
            op.vector = from.GetLinearVelocity();
            op.number = from.GetAngularVelocity();
            record(op);
        }
        if (from.GetGravityScale() != to.GetGravityScale()) {
            RawOp op{RawOp::Kind::Gravity, n};
            op.number = from.GetGravityScale();
            record(op);
        }
    }

    int copyOf(b2Body& body) {
        BodyCopy copy;
        copy.def.type = body.GetType();
        copy.def.position = body.GetPosition();
        copy.def.angle = body.GetAngle();
        copy.def.linearVelocity = body.GetLinearVelocity();
        copy.def.angularVelocity = body.GetAngularVelocity();
        copy.def.linearDamping = body.GetLinearDamping();
        copy.def.angularDamping = body.GetAngularDamping();
        copy.def.gravityScale = body.GetGravityScale();
        copy.def.bullet = body.IsBullet();
        copy.def.fixedRotation = body.IsFixedRotation();
        copy.def.allowSleep = body.IsSleepingAllowed();
        copy.def.awake = body.IsAwake();
        copy.def.enabled = body.IsEnabled();
        for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            FixtureCopy fc;
            fc.def.density = f->GetDensity();
            fc.def.friction = f->GetFriction();
            fc.def.restitution = f->GetRestitution();
            fc.def.restitutionThreshold = f->GetRestitutionThreshold();
            fc.def.isSensor = f->IsSensor();
            fc.def.userData.pointer = layerOf(*f);
            fc.type = f->GetType();
            if (fc.type == b2Shape::e_circle) {
                fc.circle = *static_cast<b2CircleShape*>(f->GetShape());
            } else {
                fc.polygon = *static_cast<b2PolygonShape*>(f->GetShape());
            }
            copy.fixtures.push_back(fc);
        }
        // Box2D lists a body's fixtures newest first; the copy makes them oldest first.
        std::reverse(copy.fixtures.begin(), copy.fixtures.end());
        copies_.push_back(std::move(copy));
        return int(copies_.size()) - 1;
    }

    void record(const RawOp& op) {
        ops_.push_back(op);
        shadow().play(op);
    }

    engine::PhysicsWorld& level_;
    std::unique_ptr<RawWorld> shadow_;
    std::unordered_map<b2Body*, int> numbers_;
    std::vector<std::pair<int, b2Body*>> order_;
    std::vector<RawOp> ops_;
    std::vector<BodyCopy> copies_;
    int nextNumber_ = 0;
};

}  // namespace bench
