/*
 * Turns look-ups that may find nothing into references, throwing an error that names the missing
 * object, tag or child. The templates in the header build on these functions, so callers can chain
 * them without testing for null.
 */
#include "game/core/SceneAccess.h"

#include "game/progress/SaveManager.h"

namespace core {

engine::GameObject& requireObject(engine::World& world, std::string_view name) {
    if (engine::GameObject* o = world.find(name)) {
        return *o;
    }
    throw engine::MissingObjectError("no object named \"" + std::string(name) + "\"");
}

engine::GameObject& requireTagged(engine::World& world, std::string_view tag) {
    if (engine::GameObject* o = world.findWithTag(tag)) {
        return *o;
    }
    throw engine::MissingObjectError("no object tagged \"" + std::string(tag) + "\"");
}

// The message names the parent as well, since several objects can have children of the same name.
engine::GameObject& requireChild(engine::GameObject& parent, std::string_view childName) {
    if (engine::GameObject* o = parent.transform().find(childName)) {
        return *o;
    }
    throw engine::MissingObjectError("\"" + parent.name() + "\" has no child \"" +
                                     std::string(childName) + "\"");
}

SaveManager& saveManager() {
    if (SaveManager* m = SaveManager::instance()) {
        return *m;
    }
    throw engine::MissingObjectError("no SaveManager (the progress store) in the running game");
}

// Prefers the registered name; an unregistered type, such as an interface, falls back to the
// compiler's own spelling, which differs between platforms.
std::string componentName(const std::type_info& type) {
    if (const engine::ComponentType* t =
            engine::ComponentRegistry::instance().find(std::type_index(type))) {
        return t->name;
    }
    return type.name();
}

}  // namespace core
