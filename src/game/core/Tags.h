#pragma once

#include <array>
#include <string>

namespace core {

// The breakable bricks, in the order the level rules visit them when they clear or recount.
inline constexpr std::array<const char*, 4> kBrickTags{"Brick", "Brick2", "Brick3", "Brick4"};

inline bool isBreakableBrickTag(const std::string& tag) {
    return tag == "Brick" || tag == "Brick2" || tag == "Brick3" || tag == "Brick4";
}

}  // namespace core
