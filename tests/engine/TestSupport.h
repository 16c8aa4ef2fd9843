#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/scene/World.h"

namespace testsupport {

inline engine::WorldConfig fixtureConfig(uint64_t seed = 1) {
    engine::WorldConfig c;
    c.contentDir = std::string(TESSAROLL_TEST_FIXTURES) + "/content";
    c.assetDir = std::string(TESSAROLL_TEST_FIXTURES) + "/assets";
    c.seed = seed;
    return c;
}

// A journal that test components write their hook calls to, as "name:hook".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace testsupport
