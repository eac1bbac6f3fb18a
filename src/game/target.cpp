/*
 * Turns the save ids in a target into cards by asking the run, and a target into its screen widget
 * through one lookup shared by the whole program. With no run or no installed lookup, the answer
 * is null.
 */
#include "game/target.h"

#include "game/run_data.h"

namespace fb {

namespace {
Target::BoardPositionLookup& Lookup() {
    static Target::BoardPositionLookup lookup;
    return lookup;
}
}  // namespace

std::shared_ptr<Card> Target::GetSourceCard(const RunData* runData) const {
    return runData ? runData->GetCardBySaveID(sourceCardSaveID) : nullptr;
}

std::shared_ptr<Card> Target::GetDefenderCard(const RunData* runData) const {
    if (!runData || defenderSaveID == -1) return nullptr;
    return runData->GetCardBySaveID(defenderSaveID);
}

BoardPosition* Target::GetBoardPosition() const {
    auto& lookup = Lookup();
    return lookup ? lookup(*this) : nullptr;
}

void Target::SetBoardPositionLookup(BoardPositionLookup lookup) { Lookup() = std::move(lookup); }

}  // namespace fb
