#pragma once
// The list shuffle behind every random pick: for each index i from the first to the second
// last, swap element i with the element at a whole number drawn uniformly from [i, n).
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace fb {

struct IListExtensions {
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::RangeSource& random = engine::RulesSource()) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = random.Range(i, n);
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
};

template <class T>
void Shuffle(std::vector<T>& list, engine::RangeSource& random = engine::RulesSource()) {
    IListExtensions::Shuffle(list, random);
}

}  // namespace fb
