#pragma once

#include <cstdint>

namespace engine {

// Seedable random numbers with results that are the same on every platform for one seed.
class Random {
  public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // A real in [min, max], both ends included.
    float range(float min, float max);
    // An integer in [min, maxExclusive); min when the range is empty.
    int32_t rangeInt(int32_t min, int32_t maxExclusive);

    uint64_t next();

  private:
    uint64_t state_[4]{};
};

}  // namespace engine
