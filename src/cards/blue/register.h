#pragma once

namespace fb {

// Registers the thirty Blue cards and BlueCreature17Effect by their class names.
void RegisterBlueCards();

}  // namespace fb
