#pragma once
// Seedable random source. The mapping from raw bits to ranges is our own code so that the
// same seed gives the same numbers with every standard library.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fb::engine {

// What the rules ask of a random source: a whole number in [min, maxExclusive).
class RangeSource {
public:
    virtual ~RangeSource() = default;
    virtual int Range(int min, int maxExclusive) = 0;
};

class Random final : public RangeSource {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);

    // Next raw 32 bits (PCG32, XSH RR variant).
    uint32_t NextUInt32();

    // Whole number in [min, maxExclusive). Returns min when the range is empty.
    int Range(int min, int maxExclusive) override;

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

// The rules' seeded generator. The game and battle-sim seed it; so do tests that want a battle
// they can repeat.
Random& RulesRandom();
// The source every random choice of the rules draws from: RulesRandom(), unless a replacement
// is in place (ScopedRulesSource).
RangeSource& RulesSource();

// Puts `source` in place of the rules' source for its lifetime, so that a test decides every
// roll and shuffle. Scopes nest; the seeded generator is left untouched meanwhile.
class ScopedRulesSource {
public:
    explicit ScopedRulesSource(RangeSource& source);
    ~ScopedRulesSource();
    ScopedRulesSource(const ScopedRulesSource&) = delete;
    ScopedRulesSource& operator=(const ScopedRulesSource&) = delete;

private:
    RangeSource* previous_;
};

// A source that answers from a script: each draw takes the next answer, which must lie inside
// the range asked. A draw past the end of the script, or an answer outside its range, is a
// fault: it is recorded and the draw answers the range's minimum.
class ScriptedRandom final : public RangeSource {
public:
    ScriptedRandom(std::initializer_list<int> answers = {}) : answers_(answers) {}
    explicit ScriptedRandom(std::vector<int> answers) : answers_(std::move(answers)) {}

    void Add(int answer) { answers_.push_back(answer); }
    void Add(const std::vector<int>& answers) { answers_.insert(answers_.end(), answers.begin(), answers.end()); }
    // The answers that make the list shuffle of an n-element list (n = order.size()) put the
    // element that stood at index order[i] at index i. `order` must be a permutation of 0..n-1.
    static std::vector<int> ShuffleAnswers(const std::vector<int>& order);

    int Range(int min, int maxExclusive) override;

    struct Draw {
        int min = 0;
        int maxExclusive = 0;
        int answer = 0;
        bool operator==(const Draw&) const = default;
    };
    // Every draw so far, in order.
    const std::vector<Draw>& Draws() const { return draws_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    // Answers not drawn yet.
    size_t Left() const { return answers_.size() - next_; }

private:
    std::vector<int> answers_;
    size_t next_ = 0;
    std::vector<Draw> draws_;
    std::vector<std::string> faults_;
};
// The presentation's own source (sound variants, effects), so the screen never changes a battle.
Random& UiRandom();

}  // namespace fb::engine
