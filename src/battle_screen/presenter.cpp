/*
 * Finds a card's first entry in an event's snapshot and reads its six stats at that same index.
 */
#include "battle_screen/presenter.h"

namespace fb {

std::optional<SnapshotStats> SnapshotStatsOf(const GameEvent& e, int32_t saveID) {
    for (size_t i = 0; i < e.saveIDs.size(); ++i) {
        if (e.saveIDs[i] != saveID) continue;
        // One short list voids the whole entry: at index 2, a costStats of two values gives none,
        // whatever the others hold.
        const bool complete = i < e.powerStats.size() && i < e.initialPowerStats.size() && i < e.hpStats.size() &&
                              i < e.baseHPStats.size() && i < e.costStats.size() && i < e.initialCostStats.size();
        if (!complete) return std::nullopt;
        return SnapshotStats{e.powerStats[i], e.initialPowerStats[i], e.hpStats[i],
                             e.baseHPStats[i], e.costStats[i],  e.initialCostStats[i]};
    }
    return std::nullopt;
}

}  // namespace fb
