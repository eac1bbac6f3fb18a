#include "engine/core/random.h"

namespace fb::engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt32();
    state_ += seed;
    NextUInt32();
}

uint32_t Random::NextUInt32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    if (span > 0xffffffffULL) {
        // Wider than 32 bits: combine two draws and reduce (bias is negligible at this width).
        uint64_t r = (static_cast<uint64_t>(NextUInt32()) << 32u) | NextUInt32();
        return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
    }
    const auto span32 = static_cast<uint32_t>(span);
    // Rejection sampling: drop the few raw values that would make the modulo uneven.
    const uint32_t threshold = (0u - span32) % span32;
    for (;;) {
        uint32_t r = NextUInt32();
        if (r >= threshold) return static_cast<int>(static_cast<int64_t>(min) + (r % span32));
    }
}

double Random::NextDouble() { return (NextUInt32() >> 8) * (1.0 / 16777216.0); }

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    return static_cast<float>(min + (max - min) * NextDouble());
}

Random& RulesRandom() {
    static Random r(20240611u);
    return r;
}

Random& UiRandom() {
    static Random r(777u);
    return r;
}

}  // namespace fb::engine
