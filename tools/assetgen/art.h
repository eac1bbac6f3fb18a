#pragma once
#include <string>

#include "raster.h"

namespace fb::assetgen {

enum class FactionArt { Neutral, Red, Green, Black, Blue, Yellow };

struct Palette {
    Color main, light, dark;
};
Palette PaletteOf(FactionArt f);
FactionArt FactionOfId(const std::string& id);
uint32_t HashId(const std::string& id);

// The picture of one card (art window), varied by the id's hash.
Canvas CardPicture(const std::string& id, int w, int h);
// Card frame of a faction (hand card size 400x650), with the legend rim when `legend`.
Canvas CardFrame(FactionArt f, bool legend);
Canvas CardBack();
Canvas FactionIcon(FactionArt f, int size);
Canvas Badge(Color fill, int size);
Canvas Fort(FactionArt f, bool fallen, int w, int h);
Canvas Die(FactionArt f, int size);
Canvas Board(int w, int h);
Canvas Background(uint32_t seed, Color tint, int w, int h);
// The title's landscape (no lettering: the logo is its own picture, kept whole on every screen).
Canvas TitleArt(int w, int h);
// The title lettering at a font size of `textPx`, on a transparent picture.
Canvas TitleLogo(int textPx, const std::string& fontPath);
Canvas Panel(int w, int h, bool gold);
Canvas Button(int w, int h, Color c);
Canvas ArrowHead(int size);
Canvas ArrowBody(int w, int h);
Canvas Portrait(const std::string& name, int w, int h);
Canvas SlotFrame(int w, int h);
Canvas Glow(int size, Color c);
// The emblem of the victory screen (a golden shield in a glow) or the defeat screen (a split red one).
Canvas Emblem(bool victory, int size);

}  // namespace fb::assetgen
