#pragma once

namespace fb {

// Registers the thirty Yellow cards and YellowCreature18Effect by their ids.
void RegisterYellowCards();

}  // namespace fb
