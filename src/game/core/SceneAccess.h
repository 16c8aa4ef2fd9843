#pragma once

#include <string>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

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

}  // namespace core
