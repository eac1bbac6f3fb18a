#pragma once

namespace fb {

// Registers the thirty Green cards by their class names.
void RegisterGreenCards();

}  // namespace fb
