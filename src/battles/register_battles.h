#pragma once

namespace fb {

// Registers every room of this library (campaign, draft and test battles, the strategies), the
// test cards and the tutorial scripts in the class registry, after the card catalogue.
// Safe to call more than once.
void RegisterAllBattles();

}  // namespace fb
