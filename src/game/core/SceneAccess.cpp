#include "game/core/SceneAccess.h"

#include "game/progress/SaveManager.h"

namespace core {

engine::GameObject& requireObject(engine::World& world, const std::string& name) {
    if (engine::GameObject* o = world.find(name)) {
        return *o;
    }
    throw engine::MissingObjectError("no object named \"" + name + "\"");
}

engine::GameObject& requireTagged(engine::World& world, const std::string& tag) {
    if (engine::GameObject* o = world.findWithTag(tag)) {
        return *o;
    }
    throw engine::MissingObjectError("no object tagged \"" + tag + "\"");
}

engine::GameObject& requireChild(engine::GameObject& parent, const std::string& childName) {
    if (engine::GameObject* o = parent.transform().find(childName)) {
        return *o;
    }
    throw engine::MissingObjectError("\"" + parent.name() + "\" has no child \"" + childName +
                                     "\"");
}

SaveManager& saveManager() {
    if (SaveManager* m = SaveManager::instance()) {
        return *m;
    }
    throw engine::MissingObjectError("no SaveManager (the progress store) in the running game");
}

std::string componentName(const std::type_info& type) {
    if (const engine::ComponentType* t =
            engine::ComponentRegistry::instance().find(std::type_index(type))) {
        return t->name;
    }
    return type.name();
}

}  // namespace core
