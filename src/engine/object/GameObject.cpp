#include "engine/object/GameObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(world),
      id_(id),
      name_(std::move(name)),
      transform_(*this),
      token_(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() = default;

void GameObject::setName(const std::string& name) {
    if (name == name_) {
        return;
    }
    name_ = name;
    if (inScene_) {
        world_.renameIndexed(*this);
    }
}

void GameObject::setTag(const std::string& tag) {
    if (tag == tag_) {
        return;
    }
    tag_ = tag;
    if (inScene_) {
        world_.retagIndexed(*this);
    }
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) {
        return;
    }
    layer_ = layer;
    if (inScene_ && transform_.hasBody_) {
        world_.physics().objectChanged(*this);
    }
}

void GameObject::refreshActive(std::vector<GameObject*>* changed) {
    GameObject* parent = transform_.parent();
    // Reads the parent's cached result, so parents must be refreshed before children, as the
    // recursion below does. A child whose own flag is off stays inactive when its parent is
    // switched on, and is not collected.
    bool now = active_ && (parent == nullptr || parent->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (inScene_) {
            world_.activeChanged(*this);
            if (transform_.hasBody_) {
                world_.physics().objectChanged(*this);
            }
        }
        if (changed != nullptr) {
            changed->push_back(this);
        }
    }
    for (GameObject* child : transform_.children()) {
        child->refreshActive(changed);
    }
}

void GameObject::setActiveWithoutHooks(bool active) {
    active_ = active;
    refreshActive(nullptr);
}

void GameObject::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    // Collected first, so that the whole subtree has its new state before the world reacts to the
    // first change. Parents come before their children.
    std::vector<GameObject*> changed;
    refreshActive(&changed);
    for (GameObject* o : changed) {
        if (o->activeInHierarchy_) {
            world_.objectActivated(*o);
        } else {
            world_.objectDeactivated(*o);
        }
    }
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    // A type that is already set is kept; otherwise it is looked up by the component's dynamic
    // class.
    if (c->type_ == nullptr) {
        c->type_ = ComponentRegistry::instance().find(std::type_index(typeid(*c)));
    }
    components_.push_back(std::move(component));
    world_.componentAttached(*c);
    // In an inactive object, or one not yet in the scene, the component is only stored here and
    // awoken_ stays false.
    if (activeInHierarchy() && inScene_) {
        c->awoken_ = true;
        world_.callHook(*c, "creation", [c] { c->awake(); });
        // Tested again because awake() may have deactivated the object; enabling and start are
        // then skipped.
        if (activeInHierarchy()) {
            world_.callHook(*c, "enable", [c] { c->onEnable(); });
            world_.queueStart(*c);
        }
    }
    return *c;
}

}  // namespace engine
