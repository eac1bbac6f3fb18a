#pragma once
// The screens of the application, in drawing order (earlier ones behind later ones). A new
// screen is added to this list to be built at start-up.
#include <vector>

#include "shell/menu_control.h"

namespace fb {

std::vector<ScreenTemplate> DefaultScreenTemplates();
// The overlays in front of every screen (the card-choice panel, then the card inspector). The
// shell appends them after whichever screens it is given, before the tutorial overlay if any.
std::vector<ScreenTemplate> OverlayScreenTemplates();

}  // namespace fb
