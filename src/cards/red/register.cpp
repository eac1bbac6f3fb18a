/*
 * Puts the Red card classes into the card registry, one Add call per class, 24 creatures and then
 * 6 spells. Nothing is discovered automatically, so a new Red class needs its own line here.
 */
#include "cards/red/register.h"

#include "cards/red/red_creatures.h"
#include "cards/red/red_spells.h"
#include "game/registry.h"

namespace fb {

void RegisterRedCards() {
    // Bound by reference so that each Add changes the registry itself and not a local copy.
    auto& cards = Registry::Cards();
    cards.Add<RedCreature01>();
    cards.Add<RedCreature02>();
    cards.Add<RedCreature03>();
    cards.Add<RedCreature04>();
    cards.Add<RedCreature05>();
    cards.Add<RedCreature06>();
    cards.Add<RedCreature07>();
    cards.Add<RedCreature08>();
    cards.Add<RedCreature09>();
    cards.Add<RedCreature10>();
    cards.Add<RedCreature11>();
    cards.Add<RedCreature12>();
    cards.Add<RedCreature13>();
    cards.Add<RedCreature14>();
    cards.Add<RedCreature15>();
    cards.Add<RedCreature16>();
    cards.Add<RedCreature17>();
    cards.Add<RedCreature18>();
    cards.Add<RedCreature19>();
    cards.Add<RedCreature20>();
    cards.Add<RedCreature21>();
    cards.Add<RedCreature22>();
    cards.Add<RedCreature23>();
    cards.Add<RedCreature24>();
    cards.Add<RedSpell01>();
    cards.Add<RedSpell02>();
    cards.Add<RedSpell03>();
    cards.Add<RedSpell04>();
    cards.Add<RedSpell05>();
    cards.Add<RedSpell06>();
}

}  // namespace fb
