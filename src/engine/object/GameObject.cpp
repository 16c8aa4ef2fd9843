#include "engine/object/GameObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this), token_(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() = default;

void GameObject::setName(const std::string& name) {
    if (name == name_) {
        return;
    }
    std::string old = name_;
    name_ = name;
    if (inScene_) {
        world_.renameIndexed(*this, old);
    }
}

void GameObject::setTag(const std::string& tag) {
    if (tag == tag_) {
        return;
    }
    std::string old = tag_;
    tag_ = tag;
    if (inScene_) {
        world_.retagIndexed(*this, old);
    }
}

void GameObject::setLayer(int layer) { layer_ = layer; }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->transform_.parent()) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (active == active_) {
        return;
    }
    bool wasActive = activeInHierarchy();
    active_ = active;
    bool isActive = activeInHierarchy();
    if (wasActive == isActive) {
        return;
    }
    // The change reaches the children that follow this object's state.
    std::vector<GameObject*> affected;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->active_) {
            continue;
        }
        affected.push_back(o);
        const auto& children = o->transform_.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    for (GameObject* o : affected) {
        if (isActive) {
            world_.objectActivated(*o);
        } else {
            world_.objectDeactivated(*o);
        }
    }
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    if (c->type_ == nullptr) {
        c->type_ = ComponentRegistry::instance().find(std::type_index(typeid(*c)));
    }
    components_.push_back(std::move(component));
    world_.componentAttached(*c);
    if (activeInHierarchy() && inScene_) {
        c->awoken_ = true;
        world_.callHook(*c, "creation", [c] { c->awake(); });
        if (activeInHierarchy()) {
            world_.callHook(*c, "enable", [c] { c->onEnable(); });
        }
        world_.objectActivated(*this);
    }
    return *c;
}

}  // namespace engine
