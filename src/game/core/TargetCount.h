#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/World.h"

namespace core {

// Switches that are on: getOnOff() summed over every object tagged "Switch".
int32_t switchesOn(const engine::World& world);
// Counted diamond hits: getNumOfBrokenDiamonds() summed over every object tagged "Diamond".
int32_t brokenDiamonds(const engine::World& world);
// The same sum over a list kept by a diamond; objects already gone count nothing.
int32_t brokenDiamonds(const std::vector<engine::Ref<engine::GameObject>>& diamonds);

}  // namespace core
