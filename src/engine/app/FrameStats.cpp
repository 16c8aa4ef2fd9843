#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameStats::add(double milliseconds, bool drawn) {
    all_.push_back(milliseconds);
    if (drawn) {
        drawn_.push_back(milliseconds);
    }
}

double FrameStats::percentile(std::vector<double> samples, double p) {
    if (samples.empty()) {
        return 0.0;
    }
    // Nearest rank: the smallest sample with at least p of all samples at or below it.
    p = std::clamp(p, 0.0, 1.0);
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(samples.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                     samples.end());
    return samples[index];
}

}  // namespace engine
