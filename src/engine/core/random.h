#pragma once
// Seedable random source. The mapping from raw bits to ranges is our own code so that the
// same seed gives the same numbers with every standard library.
#include <cstdint>

namespace fb::engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);

    // Next raw 32 bits (PCG32, XSH RR variant).
    uint32_t NextUInt32();

    // Whole number in [min, maxExclusive). Returns min when the range is empty.
    int Range(int min, int maxExclusive);

    // Floating-point number in [min, max).
    float Range(float min, float max);

    // Uniform value in [0, 1).
    double NextDouble();

    // The whole state, so that a battle can be replayed from the same point.
    struct State {
        uint64_t state = 0;
        uint64_t inc = 0;
        bool operator==(const State&) const = default;
    };
    State GetState() const { return {state_, inc_}; }
    void SetState(State s) {
        state_ = s.state;
        inc_ = s.inc | 1u;
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// The rules' source: every random choice of a battle goes through it. Tests seed it.
Random& RulesRandom();
// The presentation's own source (sound variants, effects), so the screen never changes a battle.
Random& UiRandom();

}  // namespace fb::engine
