#pragma once

#include <string>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/CachedLookup.h"

class SaveManager;

// Look-ups of the scene objects that the rules require. A missing one throws
// engine::MissingObjectError, which ends the running callback with a log line naming what is
// missing.
namespace core {

// Names are taken as views, so that a literal costs no string on each frame's call.
engine::GameObject& requireObject(engine::World& world, std::string_view name);
engine::GameObject& requireTagged(engine::World& world, std::string_view tag);
engine::GameObject& requireChild(engine::GameObject& parent, std::string_view childName);

// The progress store's manager, which every level scene expects to have survived from the start.
SaveManager& saveManager();

std::string componentName(const std::type_info& type);

template <class T>
T& requireComponent(engine::GameObject& object) {
    if (T* c = object.getComponent<T>()) {
        return *c;
    }
    throw engine::MissingObjectError("\"" + object.name() + "\" has no " +
                                     componentName(typeid(T)));
}

template <class T>
T& requireOn(engine::World& world, std::string_view name) {
    return requireComponent<T>(requireObject(world, name));
}

template <class T>
T& requireOnTagged(engine::World& world, std::string_view tag) {
    return requireComponent<T>(requireTagged(world, tag));
}

template <class T>
T& requireRef(const engine::Ref<T>& ref, const char* what) {
    if (T* t = ref.get()) {
        return *t;
    }
    throw engine::MissingObjectError(std::string("the reference ") + what +
                                     " is not set or is gone");
}

template <class T>
T& CachedLookup<T>::on(engine::World& world, std::string_view name) {
    if (!fresh(world)) {
        keep(world, &requireOn<T>(world, name));
    }
    return *target_.get();
}

template <class T>
T& CachedLookup<T>::onTagged(engine::World& world, std::string_view tag) {
    if (!fresh(world)) {
        keep(world, &requireOnTagged<T>(world, tag));
    }
    return *target_.get();
}

template <class T>
T* CachedLookup<T>::onTaggedIfAny(engine::World& world, std::string_view tag) {
    if (!fresh(world)) {
        engine::GameObject* o = world.findWithTag(tag);
        if (o == nullptr) {
            target_ = nullptr;
            return nullptr;
        }
        keep(world, &requireComponent<T>(*o));
    }
    return target_.get();
}

template <class T>
bool CachedLookup<T>::fresh(const engine::World& world) const {
    return epoch_ == world.firstMatchEpoch() && target_;
}

template <class T>
void CachedLookup<T>::keep(const engine::World& world, T* found) {
    target_ = found->template ref<T>();
    epoch_ = world.firstMatchEpoch();
}

}  // namespace core
