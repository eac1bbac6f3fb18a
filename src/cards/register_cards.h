#pragma once

namespace fb {

// Registers every keyword effect and every card of the catalogue in the class registry.
// Safe to call more than once.
void RegisterAllCards();

}  // namespace fb
