/*
 * Adds the Blue card classes to the shared card registry, so that they can be made from their
 * class names.
 */
#include "cards/blue/register.h"

#include "cards/blue/blue_creatures.h"
#include "cards/blue/blue_spells.h"
#include "game/registry.h"

namespace fb {

// A new Blue card needs its own line here: CardList::GetAllCards skips, with a warning, any
// catalogue id that yields no card.
void RegisterBlueCards() {
    auto& cards = Registry::Cards();
    cards.Add<BlueSpell01>();
    cards.Add<BlueSpell02>();
    cards.Add<BlueSpell03>();
    cards.Add<BlueSpell04>();
    cards.Add<BlueSpell05>();
    cards.Add<BlueSpell06>();
    cards.Add<BlueCreature01>();
    cards.Add<BlueCreature02>();
    cards.Add<BlueCreature03>();
    cards.Add<BlueCreature04>();
    cards.Add<BlueCreature05>();
    cards.Add<BlueCreature06>();
    cards.Add<BlueCreature07>();
    cards.Add<BlueCreature08>();
    cards.Add<BlueCreature09>();
    cards.Add<BlueCreature10>();
    cards.Add<BlueCreature11>();
    cards.Add<BlueCreature12>();
    cards.Add<BlueCreature13>();
    cards.Add<BlueCreature14>();
    cards.Add<BlueCreature15>();
    cards.Add<BlueCreature16>();
    cards.Add<BlueCreature17>();
    cards.Add<BlueCreature18>();
    cards.Add<BlueCreature19>();
    cards.Add<BlueCreature20>();
    cards.Add<BlueCreature21>();
    cards.Add<BlueCreature22>();
    cards.Add<BlueCreature23>();
    cards.Add<BlueCreature24>();
    // Registered like a card but not part of the catalogue, whose ids are built only from the
    // Spell and Creature patterns.
    cards.Add<BlueCreature17Effect>();
}

}  // namespace fb
