#pragma once
// Draws and discards made by a card for its owner.
#include "game/card.h"

namespace fb {

// `count` draws of the owner with the card as source, not the turn's draw. Returns the last
// card drawn, null when the pile ran out on the last draw.
CardPtr DrawFor(Card& self, int count = 1);
// A random card of the owner's hand is discarded with the card as source; returns it (or null).
CardPtr DiscardRandomHandCard(Card& self);

}  // namespace fb
