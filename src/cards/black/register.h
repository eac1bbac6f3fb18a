#pragma once

namespace fb {

// Registers the thirty Black cards with the class registry.
void RegisterBlackCards();

}  // namespace fb
