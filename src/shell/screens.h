#pragma once
// The screens of the application, in drawing order (earlier ones behind later ones). A screen
// of later work joins this list when it exists.
#include <vector>

#include "shell/menu_control.h"

namespace fb {

std::vector<ScreenTemplate> DefaultScreenTemplates();

}  // namespace fb
