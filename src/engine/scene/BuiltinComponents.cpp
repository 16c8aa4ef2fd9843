/*
 * Runs the five component groups' registration functions in a fixed order through a static
 * initialiser, so later calls skip them and concurrent first calls wait.
 */
#include "engine/scene/BuiltinComponents.h"

namespace engine {

void registerPhysicsComponents();
void registerAudioComponents();
void registerRenderComponents();
void registerUiComponents();
void registerAnimComponents();

void registerBuiltinComponents() {
    static const bool done = [] {
        registerPhysicsComponents();
        registerAudioComponents();
        registerRenderComponents();
        registerUiComponents();
        registerAnimComponents();
        return true;
    }();
    (void)done;
}

}  // namespace engine
