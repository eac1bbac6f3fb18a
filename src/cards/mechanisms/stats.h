#pragma once
// Printed stats, set by each card class's constructor.
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

inline void SetCreatureStats(Unit& unit, Faction faction, int cost, int power, int hp,
                             Rarity rarity = Rarity::Basic) {
    unit.faction = faction;
    unit.rarity = rarity;
    unit.initialCost = cost;
    unit.initialPower = power;
    unit.initialHP = hp;
}

inline void SetSpellStats(Spell& spell, Faction faction, int cost) {
    spell.faction = faction;
    spell.rarity = Rarity::Basic;
    spell.initialCost = cost;
}

// Adds a printed keyword; the player makes it permanent and applies it when the card joins.
template <class E>
void AddInnate(Card& card) {
    card.innateEffects.push_back(std::make_shared<E>());
}

}  // namespace fb
