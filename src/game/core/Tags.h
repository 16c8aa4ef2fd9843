#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

// The breakable bricks, in the order the level rules visit them when they clear or recount.
inline constexpr std::array<const char*, 4> kBrickTags{"Brick", "Brick2", "Brick3", "Brick4"};

// The children of a ball that show its flames while it is a fire ball.
inline constexpr std::array<const char*, 4> kFireChildren{"PS-trail", "PS-Glow", "PS-Bubbles",
                                                          "PS-Bubbles1"};

inline bool isBreakableBrickTag(const std::string& tag) {
    return tag == "Brick" || tag == "Brick2" || tag == "Brick3" || tag == "Brick4";
}

// The breakable bricks left in the scene (the targets of a brick level).
template <class World>
int32_t countBreakableBricks(const World& world) {
    int32_t n = 0;
    for (const char* tag : kBrickTags) {
        n += world.countWithTag(tag);
    }
    return n;
}

}  // namespace core
