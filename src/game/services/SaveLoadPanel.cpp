#include "game/services/SaveLoadPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"

namespace saveLoadPanel {

namespace {

// The panel's operations are called by name, as its buttons call them, on whichever component of
// the object "OptionsHandler" offers them, so the cloud save needs nothing of the options panel
// but its registered operations.
void callPanel(engine::World& world, const char* operation, const std::string& argument) {
    engine::GameObject& object = core::requireObject(world, kObjectName);
    for (const auto& component : object.components()) {
        const engine::ComponentType* type = component->type();
        if (type == nullptr) {
            continue;
        }
        if (const engine::MethodInfo* method = type->method(operation)) {
            method->call(*component, argument);
            return;
        }
    }
    throw engine::MissingObjectError(std::string("\"") + kObjectName + "\" has no OptionsHandler." +
                                     operation);
}

}  // namespace

void open(engine::World& world) {
    callPanel(world, "OpenSaveLoadPanel", "");
}

void setText(engine::World& world, const std::string& text) {
    callPanel(world, "SetSaveLoadText", text);
}

void close(engine::World& world) {
    callPanel(world, "CloseSaveLoadPanel", "");
}

}  // namespace saveLoadPanel
