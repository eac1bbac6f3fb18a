/*
 * Turns a 64-bit seed into repeatable numbers and decides which source the rules draw from. Seeded
 * draws go through NextUInt32, so the order and number of calls fix the sequence. RulesSource
 * hands out the seeded rules generator unless a scope has put a replacement in the global pointer;
 * the presentation draws from a separate generator.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <utility>

namespace fb::engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to run through all 2^64 states; seed 3 gives 7.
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
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence.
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
    // For a span of 10 the threshold is 6: raw values 0 to 5 are redrawn, and the 4294967290 left
    // divide evenly by 10. A power of two gives threshold 0 and never redraws.
    for (;;) {
        uint32_t r = NextUInt32();
        if (r >= threshold) return static_cast<int>(static_cast<int64_t>(min) + (r % span32));
    }
}

double Random::NextDouble() { return (NextUInt32() >> 8) * (1.0 / 16777216.0); }

float Random::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    return static_cast<float>(min + (max - min) * NextDouble());
}

Random& RulesRandom() {
    static Random r(20240611u);
    return r;
}

namespace {
RangeSource* g_rulesReplacement = nullptr;
}  // namespace

RangeSource& RulesSource() { return g_rulesReplacement ? *g_rulesReplacement : RulesRandom(); }

ScopedRulesSource::ScopedRulesSource(RangeSource& source) : previous_(std::exchange(g_rulesReplacement, &source)) {}

// Restores what was in place at construction, so nested scopes must end in reverse order.
ScopedRulesSource::~ScopedRulesSource() { g_rulesReplacement = previous_; }

int ScriptedRandom::Range(int min, int maxExclusive) {
    std::string asked = "[";
    asked += std::to_string(min);
    asked += ", ";
    asked += std::to_string(maxExclusive);
    asked += ")";
    int answer = min;
    if (next_ >= answers_.size()) {
        faults_.push_back("draw " + std::to_string(draws_.size()) + " in " + asked + " is past the end of the script");
    } else {
        const int scripted = answers_[next_++];
        // An empty range accepts only min, the answer Random::Range gives there.
        const bool inside = maxExclusive <= min ? scripted == min : scripted >= min && scripted < maxExclusive;
        if (inside)
            answer = scripted;
        else
            faults_.push_back("draw " + std::to_string(draws_.size()) + ": " + std::to_string(scripted) + " is outside " + asked);
    }
    // Recorded after the checks, so the number in a fault is the index of its entry here.
    draws_.push_back({min, maxExclusive, answer});
    return answer;
}

std::vector<int> ScriptedRandom::ShuffleAnswers(const std::vector<int>& order) {
    // Replays the shuffle on the indices: at step i the element wanted at i is wherever the
    // earlier swaps have put it (never before i).
    std::vector<int> at(order.size());
    for (size_t i = 0; i < at.size(); ++i) at[i] = static_cast<int>(i);
    std::vector<int> answers;
    // The last element needs no draw. Order {2, 0, 1} gives answers {2, 2}: the indices go from 0
    // 1 2 to 2 1 0, then to 2 0 1.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const auto found = std::find(at.begin() + static_cast<std::ptrdiff_t>(i), at.end(), order[i]);
        const auto j = found == at.end() ? i : static_cast<size_t>(found - at.begin());
        answers.push_back(static_cast<int>(j));
        std::swap(at[i], at[j]);
    }
    return answers;
}

Random& UiRandom() {
    static Random r(777u);
    return r;
}

}  // namespace fb::engine
