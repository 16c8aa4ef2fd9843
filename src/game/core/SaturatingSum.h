#pragma once

#include <cstdint>
#include <limits>

namespace core {

// Scores are 32-bit in the stored record; a sum that would leave that range stops at its edge
// instead of wrapping, so a large stored total never turns negative at a win.
inline int32_t saturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

}  // namespace core
