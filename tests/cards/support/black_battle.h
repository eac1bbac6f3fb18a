#pragma once
// Helpers of the Black card tests on top of the card fixture.
#include <memory>
#include <string>
#include <vector>

#include "game/game_events.h"
#include "game/interfaces.h"
#include "support/card_battle.h"

namespace fb::test {

class BlackBattle : public CardBattle {
protected:
    // "victim<source" for each destruction after the mark, in order.
    std::vector<std::string> Destroyed() const {
        std::vector<std::string> out;
        for (const GameEventPtr& e : SinceMark())
            if (auto* d = dynamic_cast<GameEventUnitDestroyed*>(e.get()))
                out.push_back(Label(d->unitSaveID) + "<" + Label(d->sourceCardSaveID));
        return out;
    }
    // How often `card` announced its passive after the mark.
    int Passives(const CardPtr& card) const {
        int n = 0;
        for (const GameEventPtr& e : SinceMark())
            if (auto* p = dynamic_cast<GameEventUnitTriggeredPassive*>(e.get())) n += p->unitSaveID == card->saveID;
        return n;
    }
    std::vector<std::string> Labels(const TargetList& list) const {
        std::vector<std::string> out;
        for (const auto& t : list) out.push_back(Label(t->defenderSaveID));
        return out;
    }
    static TargetList WarcryTargets(const std::shared_ptr<Unit>& unit, bool forAI = false) {
        auto* warcry = dynamic_cast<IWarcry*>(unit.get());
        return warcry ? warcry->GetValidWarcryTargets(forAI) : TargetList{};
    }
    // Summons a creature and runs its warcry the way a play does: at once without a target,
    // on the entry naming `aim` with one, not at all when its list is empty.
    std::shared_ptr<Unit> SummonWithWarcry(int p, const std::string& id, int lane, int slot = 0,
                                           const CardPtr& aim = nullptr) {
        auto unit = Summon(p, id, lane, slot);
        auto* warcry = dynamic_cast<IWarcry*>(unit.get());
        if (!warcry) return unit;
        if (!warcry->RequiresWarcryTarget()) {
            P(p).PlayWarcryForCard(unit, nullptr);
        } else if (TargetPtr target = Naming(warcry->GetValidWarcryTargets(false), aim)) {
            P(p).PlayWarcryForCard(unit, target);
        }
        return unit;
    }
    // Plays a creature from player p's hand onto a free slot through the command.
    std::shared_ptr<Unit> PlayCreature(int p, const std::string& id, int lane, int slot = 0) {
        auto unit = std::dynamic_pointer_cast<Unit>(InHand(p, id));
        Play(unit, Place(p, CardLocation::Board, lane, slot));
        return unit;
    }
    // Resolves a spell of the hand on the first entry of its target list naming `on` (or on its
    // first target when `on` is null).
    void Cast(const CardPtr& spell, const CardPtr& on = nullptr) {
        TargetList targets = spell->GetTargets(false);
        ASSERT_FALSE(targets.empty()) << spell->GetClassName() << " has no target";
        TargetPtr target = on ? Naming(targets, on) : targets.front();
        ASSERT_TRUE(target);
        spell->player->ResolveSpell(std::static_pointer_cast<Spell>(spell), target);
    }

private:
    std::vector<GameEventPtr> SinceMark() const {
        const auto& log = run->battle->gameEvents;
        const size_t since = log.size() - EventNames().size();
        return {log.begin() + static_cast<std::ptrdiff_t>(since), log.end()};
    }
};

}  // namespace fb::test
