#pragma once
// Clamped arithmetic of the rules: computed in 64 bits, then clamped, so that no sum of
// 32-bit values can overflow.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace fb {

inline int32_t ClampTo(int64_t value, int64_t lo, int64_t hi) {
    if (hi < lo) hi = lo;
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

// a + b, saturated to the 32-bit range.
inline int32_t AddSat(int64_t a, int64_t b) {
    return ClampTo(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// a - b, saturated to the 32-bit range.
inline int32_t SubSat(int64_t a, int64_t b) {
    return ClampTo(a - b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

}  // namespace fb
