/*
 * Expands a 64-bit seed into four state words that next() steps once per draw; both range
 * functions draw from next(), so the order of calls decides the results.
 */
#include "engine/math/Random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    // x moves on with each call, so the four words come from different inputs and cannot all be
    // zero, a state next() would never leave.
    uint64_t x = seed;
    for (auto& s : state_) {
        s = splitmix(x);
    }
}

// xoshiro256**: small, fast and fully specified, so a seed replays the same game everywhere.
uint64_t Random::next() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

float Random::range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    uint32_t bits = static_cast<uint32_t>(next() >> 40);
    float unit = static_cast<float>(bits) / 16777215.0f;
    return min + (max - min) * unit;
}

int32_t Random::rangeInt(int32_t min, int32_t maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened before subtracting, as the distance can exceed int32_t. For min -2 and maxExclusive
    // 3 the span is 5, and a draw of 13 gives -2 + 3 = 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(next() % span));
}

}  // namespace engine
