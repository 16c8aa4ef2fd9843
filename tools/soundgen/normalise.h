#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

// Scales samples so that the loudest one reaches `peak`; silence stays silence.
inline void normalisePeak(std::vector<float>& samples, double peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest <= 0.0f) {
        return;
    }
    const float scale = static_cast<float>(peak) / loudest;
    for (float& s : samples) {
        s *= scale;
    }
}

}  // namespace soundgen
