/*
 * Looks through the world's objects for an older survivor with the component's object name and, if
 * there is one, destroys the newcomer.
 */
#include "game/core/SingleCopy.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"

namespace core {

bool removeIfSecondCopy(engine::Component& component) {
    engine::GameObject& self = component.gameObject();
    for (const auto& o : component.world().objects()) {
        // An object that does not survive scene loads, or is already on its way out, does not
        // count as the first copy.
        if (o.get() != &self && o->name() == self.name() && o->survivesSceneLoad() &&
            !o->isBeingRemoved()) {
            engine::Log::write("scene: a second \"" + self.name() +
                               "\" was removed; the first stays");
            component.world().destroy(self);
            return true;
        }
    }
    return false;
}

}  // namespace core
