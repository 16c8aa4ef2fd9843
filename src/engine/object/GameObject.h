#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {

class World;

// A scene object: name, tag, physics layer, active flag, transform and components. Objects are
// owned by their World; code holds raw pointers for the length of a callback and Ref handles
// beyond.
class GameObject {
  public:
    static constexpr const char* kDefaultName = "New Game Object";
    static constexpr const char* kDefaultTag = "Untagged";

    GameObject(World& world, std::string name, uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Sets the flag without calling hooks; for loaders, which run the hooks once the scene exists.
    void setActiveWithoutHooks(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Removal takes effect at the end of the frame; until then the object is found and counted.
    bool isBeingRemoved() const { return removing_; }
    bool survivesSceneLoad() const { return survivesLoad_; }

    // The first component that is a T. Most look-ups name a final class, which one pointer
    // comparison per component settles; the cast runs only for base classes.
    // An interface that is no component itself is found by the cast alone.
    template <class T>
    T* getComponent() const {
        const void* key = exactTypeKey<T>();
        for (auto& c : components_) {
            Component* raw = c.get();
            if constexpr (std::is_base_of_v<Component, T>) {
                if (raw->exactKey() == key) {
                    return static_cast<T*>(raw);
                }
            }
            if (!std::is_final_v<T> || raw->exactKey() == nullptr) {
                if (auto* t = dynamic_cast<T*>(raw)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto* raw = Component::stamped(new T(std::forward<Args>(args)...));
        attach(std::unique_ptr<Component>(raw));
        return raw;
    }
    // Adds an already built component (from the registry); calls its creation hook if active.
    Component& attach(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Ref<GameObject> ref() const { return Ref<GameObject>(const_cast<GameObject*>(this), token_); }
    std::weak_ptr<LifeToken> life() const { return token_; }

  private:
    friend class World;
    friend class SceneLibrary;
    friend class Transform;
    // Recomputes the cached state of this object and its subtree; collects the objects that
    // changed.
    void refreshActive(std::vector<GameObject*>* changed);
    World& world_;
    uint64_t id_;
    std::string name_;
    std::string tag_ = kDefaultTag;
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // cached: look-ups test it dozens of times a frame
    bool removing_ = false;
    bool survivesLoad_ = false;
    bool inScene_ = false;
    // Where the world's look-up lists hold this object's name and tag, and the name of its copies;
    // -1 until known.
    int32_t nameSlot_ = -1;
    int32_t tagSlot_ = -1;
    int32_t cloneNameSlot_ = -1;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_;
};

inline Transform& Component::transform() const {
    return owner_->transform();
}

inline World& Component::world() const {
    return owner_->world();
}

inline const std::string& Component::name() const {
    return owner_->name();
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) {
        return t;
    }
    for (GameObject* child : transform_.children()) {
        if (auto* t = child->getComponentInChildren<T>()) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace engine
