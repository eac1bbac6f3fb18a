#pragma once

namespace fb {

// Registers the thirty Red cards by their ids.
void RegisterRedCards();

}  // namespace fb
