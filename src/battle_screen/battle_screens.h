#pragma once
// The battle screen's screen templates, and every screen of the application in drawing order
// (the shell's, then the battle screen's, which are drawn over them).
#include <vector>

#include "shell/menu_control.h"

namespace fb {

std::vector<ScreenTemplate> BattleScreenTemplates();
std::vector<ScreenTemplate> AllScreenTemplates();

}  // namespace fb
