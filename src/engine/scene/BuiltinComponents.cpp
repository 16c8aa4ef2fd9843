#include "engine/scene/BuiltinComponents.h"

namespace engine {

void registerPhysicsComponents();
void registerAudioComponents();

void registerBuiltinComponents() {
    static const bool done = [] {
        registerPhysicsComponents();
        registerAudioComponents();
        return true;
    }();
    (void)done;
}

}  // namespace engine
