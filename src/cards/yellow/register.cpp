/*
 * Puts the Yellow card classes into the card registry through one Add call each: 24 creatures, 6
 * spells and one effect class. A new Yellow class has to be added by hand, as the list is not
 * built from the headers.
 */
#include "cards/yellow/register.h"

#include "cards/yellow/yellow_creatures.h"
#include "cards/yellow/yellow_spells.h"
#include "game/registry.h"

namespace fb {

void RegisterYellowCards() {
    auto& cards = Registry::Cards();
    cards.Add<YellowCreature01>();
    cards.Add<YellowCreature02>();
    cards.Add<YellowCreature03>();
    cards.Add<YellowCreature04>();
    cards.Add<YellowCreature05>();
    cards.Add<YellowCreature06>();
    cards.Add<YellowCreature07>();
    cards.Add<YellowCreature08>();
    cards.Add<YellowCreature09>();
    cards.Add<YellowCreature10>();
    cards.Add<YellowCreature11>();
    cards.Add<YellowCreature12>();
    cards.Add<YellowCreature13>();
    cards.Add<YellowCreature14>();
    cards.Add<YellowCreature15>();
    cards.Add<YellowCreature16>();
    cards.Add<YellowCreature17>();
    cards.Add<YellowCreature18>();
    cards.Add<YellowCreature19>();
    cards.Add<YellowCreature20>();
    cards.Add<YellowCreature21>();
    cards.Add<YellowCreature22>();
    cards.Add<YellowCreature23>();
    cards.Add<YellowCreature24>();
    cards.Add<YellowSpell01>();
    cards.Add<YellowSpell02>();
    cards.Add<YellowSpell03>();
    cards.Add<YellowSpell04>();
    cards.Add<YellowSpell05>();
    cards.Add<YellowSpell06>();
    // This is an effect, not a card, yet it goes into the same registry as the cards, so the
    // function makes 31 entries.
    cards.Add<YellowCreature18Effect>();
}

}  // namespace fb
