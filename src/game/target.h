#pragma once
// Target: the record by which every rule names a place or a card. Targets are shared by
// identity (std::shared_ptr<Target>); two targets with equal fields are distinct entries.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/enums.h"

namespace fb {

class Card;
class RunData;
class BoardPosition;  // a widget of the battle screen

struct Target {
    CardLocation cardLocation = CardLocation::Limbo;
    int32_t laneIndex = -1;
    int32_t slotIndex = -1;
    int32_t playerIndex = -1;
    int32_t sourceCardSaveID = -1;
    int32_t defenderSaveID = -1;
    DamageTag damageTag = DamageTag::Normal;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        v("cardLocation", cardLocation);
        v("laneIndex", laneIndex);
        v("slotIndex", slotIndex);
        v("playerIndex", playerIndex);
        v("sourceCardSaveID", sourceCardSaveID);
        v("defenderSaveID", defenderSaveID);
        v("damageTag", damageTag);
        v("amount", amount);
    }

    // The card named by sourceCardSaveID / defenderSaveID in the run, or null.
    std::shared_ptr<Card> GetSourceCard(const RunData* runData) const;
    std::shared_ptr<Card> GetDefenderCard(const RunData* runData) const;

    // The battle screen's board-position widget for this target, or null. The screen installs
    // the lookup while it exists; without a screen there is none.
    using BoardPositionLookup = std::function<BoardPosition*(const Target&)>;
    BoardPosition* GetBoardPosition() const;
    // Pass an empty function to remove the lookup (the screen's destructor).
    static void SetBoardPositionLookup(BoardPositionLookup lookup);
};

using TargetPtr = std::shared_ptr<Target>;
using TargetList = std::vector<TargetPtr>;

}  // namespace fb
