#pragma once
#include <string>

#include "raster.h"

namespace fb::assetgen {

// How a named character of the conversations is drawn: head-and-shoulders, lit from above.
enum class Headwear { Hair, Hood, HornedHelm, WildHair, Crown, Helm };
struct BustLook {
    Color backdrop;   // the light behind the character
    Color cloak;      // shoulders and hood
    Color skin;
    Color trim;       // collar, crown, helm edges
    Headwear headwear = Headwear::Hair;
    bool glowingEyes = false;
    bool beard = false;
};

// The look of a named character (a neutral warden for names it does not know).
BustLook LookOf(const std::string& name);
Canvas Bust(const BustLook& look, int w, int h);

}  // namespace fb::assetgen
