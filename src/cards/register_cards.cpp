/*
 * Runs every registration step in one fixed sequence: effects first, then the five colours, and
 * last the catalogue and default decks, once the card classes are in place.
 */
#include "cards/register_cards.h"

#include "cards/black/register.h"
#include "cards/blue/register.h"
#include "cards/card_list.h"
#include "cards/default_decks.h"
#include "cards/effects/register.h"
#include "cards/green/register.h"
#include "cards/red/register.h"
#include "cards/yellow/register.h"

namespace fb {

void RegisterAllCards() {
    RegisterEffects();
    RegisterRedCards();
    RegisterGreenCards();
    RegisterBlueCards();
    RegisterYellowCards();
    RegisterBlackCards();
    RegisterCatalogue();
    RegisterDefaultDecks();
}

}  // namespace fb
