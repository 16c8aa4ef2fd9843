#pragma once

#include "engine/object/Component.h"

namespace core {

// For the objects that live for the whole run: when an object of the same name already survives
// from an earlier scene, this copy removes itself and the call returns true, so the caller skips
// the rest of its set-up. The run keeps exactly one of each.
bool removeIfSecondCopy(engine::Component& component);

}  // namespace core
