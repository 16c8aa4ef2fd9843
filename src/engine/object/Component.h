#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct ComponentType;
class Routine;

// What a collision callback is told about the contact.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Vec2 point{};                      // a world point of the contact
    Vec2 normal{};                     // from this object towards the other
};

// One address per component class, so that a look-up by exact type compares a single pointer.
template <class T>
const void* exactTypeKey() {
    static const char key = 0;
    return &key;
}

// The base of every behaviour attached to a scene object. Hooks default to doing nothing; the
// engine catches what a hook throws, logs one line naming object, component and hook, and goes on.
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Creation: when the object is created or its scene loads, if the object is active.
    virtual void awake() {}
    // Once, before the first per-frame call, after the creation calls of everything created with
    // it.
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}
    // Called when the engine moves the component's object between active and inactive.
    virtual void onEnable() {}
    virtual void onDisable() {}

    GameObject& gameObject() const { return *owner_; }
    // Defined in GameObject.h, where the object is complete: hooks call these every frame.
    inline Transform& transform() const;
    inline World& world() const;
    inline const std::string& name() const;
    const ComponentType* type() const { return type_; }
    // The registered type name, or a readable fallback for unregistered components.
    std::string typeName() const;

    // Calls a registered operation of this component by name after a delay in scaled seconds; the
    // call is dropped if the object is removed first.
    void invoke(const std::string& operation, float delaySeconds);
    void startRoutine(Routine routine);
    void stopAllRoutines();
    // A component with nothing to do each frame leaves the per-frame calls, and rejoins them at
    // its old place in the order when it has work again; both are no-ops when already so.
    void pauseUpdates();
    void resumeUpdates();
    bool updatesPaused() const { return updatesPaused_; }

    // Marks a freshly made component with the key of its own class.
    template <class T>
    static T* stamped(T* made) {
        made->exactKey_ = exactTypeKey<T>();
        return made;
    }
    // The key of the class the component was made as; null when it was made without stamped().
    const void* exactKey() const { return exactKey_; }

    // A weak handle to this component.
    template <class T = Component>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this), life());
    }

  private:
    friend class GameObject;
    friend class World;
    friend class SceneLibrary;
    std::weak_ptr<LifeToken> life() const;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    const void* exactKey_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool updatesPaused_ = false;
};

}  // namespace engine
