#pragma once

namespace fb {

// Registers every keyword and modifier effect class by its class name.
void RegisterEffects();

}  // namespace fb
