#pragma once

#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

class SaveManager;

// Look-ups of the scene objects that the rules require. A missing one throws
// engine::MissingObjectError, which ends the running callback with a log line naming what is
// missing.
namespace core {

engine::GameObject& requireObject(engine::World& world, const std::string& name);
engine::GameObject& requireTagged(engine::World& world, const std::string& tag);
engine::GameObject& requireChild(engine::GameObject& parent, const std::string& childName);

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
T& requireOn(engine::World& world, const std::string& name) {
    return requireComponent<T>(requireObject(world, name));
}

template <class T>
T& requireOnTagged(engine::World& world, const std::string& tag) {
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

}  // namespace core
