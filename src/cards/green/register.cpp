/*
 * Fills the card registry with the Green set. Both card headers are included because Add is
 * instantiated with each class as its template argument.
 */
#include "cards/green/register.h"

#include "cards/green/green_creatures.h"
#include "cards/green/green_spells.h"
#include "game/registry.h"

namespace fb {

void RegisterGreenCards() {
    // Taken by reference, so the additions reach the shared registry and not a local copy.
    auto& cards = Registry::Cards();
    // Each class needs its own line: a new card that is declared but not added here still
    // compiles, yet this function does not register it.
    cards.Add<GreenSpell01>();
    cards.Add<GreenSpell02>();
    cards.Add<GreenSpell03>();
    cards.Add<GreenSpell04>();
    cards.Add<GreenSpell05>();
    cards.Add<GreenSpell06>();
    cards.Add<GreenCreature01>();
    cards.Add<GreenCreature02>();
    cards.Add<GreenCreature03>();
    cards.Add<GreenCreature04>();
    cards.Add<GreenCreature05>();
    cards.Add<GreenCreature06>();
    cards.Add<GreenCreature07>();
    cards.Add<GreenCreature08>();
    cards.Add<GreenCreature09>();
    cards.Add<GreenCreature10>();
    cards.Add<GreenCreature11>();
    cards.Add<GreenCreature12>();
    cards.Add<GreenCreature13>();
    cards.Add<GreenCreature14>();
    cards.Add<GreenCreature15>();
    cards.Add<GreenCreature16>();
    cards.Add<GreenCreature17>();
    cards.Add<GreenCreature18>();
    cards.Add<GreenCreature19>();
    cards.Add<GreenCreature20>();
    cards.Add<GreenCreature21>();
    cards.Add<GreenCreature22>();
    cards.Add<GreenCreature23>();
    cards.Add<GreenCreature24>();
}

}  // namespace fb
