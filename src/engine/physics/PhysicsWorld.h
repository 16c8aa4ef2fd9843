#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vec.h"
#include "engine/object/Ref.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;

// A contact that began during a step, handed to both objects' components after the step.
struct ContactEvent {
    Ref<GameObject> a;
    Ref<GameObject> b;
    bool trigger = false;
    Vec2 point{};
    Vec2 normal{};  // from a towards b
};

// Told what the physics world does to its Box2D world, for tools that follow it step by step (the
// level benchmark keeps a plain Box2D world doing the same work). Watching costs one test per call.
class PhysicsWatcher {
  public:
    virtual ~PhysicsWatcher() = default;
    // A body's fixtures were made, as they are right after the body itself is made.
    virtual void fixturesBuilt(b2Body& body) = 0;
    virtual void destroying(b2Body& body) = 0;
    // Every change of this step is made; Box2D steps by dt next.
    virtual void stepping(b2World& world, float dt) = 0;
};

// The 2D physics behind the engine's API: bodies follow the scene's objects, contacts are collected
// while the world is locked and delivered after the step.
class PhysicsWorld {
  public:
    static constexpr int kLayers = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(Vec2 g);
    Vec2 gravity() const;

    // Layer names and the pairs of layers that never touch, from a settings document:
    // {"layers": {"Ball": 8, ...}, "ignore": [["Ball", "Ball"], [11, 8]]}.
    void loadLayerSettings(const nlohmann::json& settings);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    int layerByName(const std::string& name) const;

    void addComponent(Component& c);
    void removeComponent(Component& c);
    void objectRemoved(GameObject& o);

    // Brings bodies and fixtures up to date with the objects, steps, writes dynamic bodies back.
    void step(float dt);
    // Hands over the contacts of the last step; the two lists trade their storage, so steps
    // allocate nothing once both have grown.
    void takeContacts(std::vector<ContactEvent>& into);

    // Used by the components.
    Vec2 bodyVelocity(const Rigidbody2D& rb) const;
    void setBodyVelocity(Rigidbody2D& rb, Vec2 v);
    void markDirty(GameObject& o);
    // The object's pose, activity or layer changed: its body is brought up to date before the next
    // step. Bodies nobody changes are not looked at.
    void objectChanged(GameObject& o);

    size_t bodyCount() const;
    b2World& box2d() { return *world_; }
    void setWatcher(PhysicsWatcher* watcher) { watcher_ = watcher; }

  private:
    struct Record;
    class Listener;
    class Filter;

    enum class Role { None, Body, Collider };
    Role roleOf(Component& c);
    Record& recordFor(GameObject& o);
    void syncRecord(Record& r);
    void buildBody(Record& r);
    void buildFixtures(Record& r);
    void destroyBody(Record& r);
    void queue(Record& r);
    void syncChanged();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unordered_map<GameObject*, std::unique_ptr<Record>> records_;
    uint64_t nextSeq_ = 0;  // creation order, so stepping is reproducible
    // Records with a rigid body, in creation order: checked every step and written back after it.
    std::vector<Record*> moving_;
    // Records without one that changed since the last step.
    std::vector<Record*> changed_;
    std::array<uint32_t, kLayers> collideMask_;
    std::unordered_map<std::string, int> layerNames_;
    std::vector<ContactEvent> contacts_;
    std::unordered_map<const void*, Role> roles_;  // by the key of a component's own class
    const GameObject* writingBack_ = nullptr;  // the object whose body's pose is being written back
    PhysicsWatcher* watcher_ = nullptr;
};

}  // namespace engine
