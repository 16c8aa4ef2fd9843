#pragma once

#include <cstdint>
#include <ostream>

#include "LevelBuilder.h"

namespace levelgen {

// Writes the level as a scene file of the compact level format: one line per grid row and one
// per placed object, so generated levels read like authored ones.
void writeLevel(const Level& level, uint64_t seed, std::ostream& out);

}  // namespace levelgen
