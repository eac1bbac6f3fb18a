/*
 * Adds the Black card classes to the registry that Registry::Cards() returns, spells first and
 * creatures after them. Each class is passed as a template argument, so the two card headers must
 * supply its full definition. A new Black class needs its own Add line here, or this function will
 * leave it out of the registry.
 */
#include "cards/black/register.h"

#include "cards/black/black_creatures.h"
#include "cards/black/black_spells.h"
#include "game/registry.h"

namespace fb {

void RegisterBlackCards() {
    auto& cards = Registry::Cards();
    cards.Add<BlackSpell01>();
    cards.Add<BlackSpell02>();
    cards.Add<BlackSpell03>();
    cards.Add<BlackSpell04>();
    cards.Add<BlackSpell05>();
    cards.Add<BlackSpell06>();
    cards.Add<BlackCreature01>();
    cards.Add<BlackCreature02>();
    cards.Add<BlackCreature03>();
    cards.Add<BlackCreature04>();
    cards.Add<BlackCreature05>();
    cards.Add<BlackCreature06>();
    cards.Add<BlackCreature07>();
    cards.Add<BlackCreature08>();
    cards.Add<BlackCreature09>();
    cards.Add<BlackCreature10>();
    cards.Add<BlackCreature11>();
    cards.Add<BlackCreature12>();
    cards.Add<BlackCreature13>();
    cards.Add<BlackCreature14>();
    cards.Add<BlackCreature15>();
    cards.Add<BlackCreature16>();
    cards.Add<BlackCreature17>();
    cards.Add<BlackCreature18>();
    cards.Add<BlackCreature19>();
    cards.Add<BlackCreature20>();
    cards.Add<BlackCreature21>();
    cards.Add<BlackCreature22>();
    cards.Add<BlackCreature23>();
    cards.Add<BlackCreature24>();
}

}  // namespace fb
