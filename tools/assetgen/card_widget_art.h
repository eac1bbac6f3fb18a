#pragma once
// Pictures of the card, die and fort widgets beyond the frames: highlight rim, stat badges per
// faction, the trap seal, a plain badge for tinting and the picture of a card without one.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "raster.h"

namespace fb::assetgen {

// Each picture's path under the asset folder (without ".png") and how to draw it.
std::vector<std::pair<std::string, std::function<Canvas()>>> CardWidgetArt();

}  // namespace fb::assetgen
