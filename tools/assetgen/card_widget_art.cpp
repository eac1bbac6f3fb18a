#include "card_widget_art.h"

#include <cmath>

#include "art.h"

namespace fb::assetgen {

namespace {

constexpr float kPi = 3.14159265f;

const std::pair<FactionArt, const char*> kFactions[] = {{FactionArt::Neutral, "Neutral"}, {FactionArt::Red, "Red"},
                                                        {FactionArt::Green, "Green"},     {FactionArt::Black, "Black"},
                                                        {FactionArt::Blue, "Blue"},       {FactionArt::Yellow, "Yellow"}};

// A round badge with a rim in the faction's light colour around a filled disc.
Canvas StatBadge(Color fill, Color rim, int size) {
    Canvas c(size, size);
    float s = float(size);
    c.FillCircle(s / 2, s / 2 + s * 0.03f, s * 0.48f, Color{0, 0, 0, 0.45f});
    c.FillCircle(s / 2, s / 2, s * 0.47f, rim);
    c.FillCircle(s / 2, s / 2, s * 0.40f, fill);
    c.RadialGlow(s * 0.42f, s * 0.36f, s * 0.3f, Color{1, 1, 1, 0.3f}, Color{1, 1, 1, 0});
    return c;
}

// Power: a red disc with a faint blade behind the number.
Canvas PowerIcon(FactionArt f, int size) {
    Canvas c = StatBadge(Color::Hex(0xA8302A), Lighten(PaletteOf(f).light, 0.2f), size);
    float s = float(size);
    Color blade = Color{1, 1, 1, 0.16f};
    c.FillPolygon({{s * 0.5f, s * 0.14f}, {s * 0.58f, s * 0.3f}, {s * 0.56f, s * 0.72f}, {s * 0.44f, s * 0.72f}, {s * 0.42f, s * 0.3f}},
                  blade);
    c.FillRect(s * 0.3f, s * 0.7f, s * 0.4f, s * 0.06f, blade);
    return c;
}

// Hit points: a green disc with a faint heart behind the number.
Canvas HPIcon(FactionArt f, int size) {
    Canvas c = StatBadge(Color::Hex(0x2F8A3E), Lighten(PaletteOf(f).light, 0.2f), size);
    float s = float(size);
    Color heart = Color{1, 1, 1, 0.16f};
    c.FillCircle(s * 0.4f, s * 0.42f, s * 0.13f, heart);
    c.FillCircle(s * 0.6f, s * 0.42f, s * 0.13f, heart);
    c.FillPolygon({{s * 0.28f, s * 0.47f}, {s * 0.72f, s * 0.47f}, {s * 0.5f, s * 0.76f}}, heart);
    return c;
}

// A light badge that the widget tints (the cost badge takes the faction's colour).
Canvas PlainBadge(int size) {
    Canvas c(size, size);
    float s = float(size);
    c.FillCircle(s / 2, s / 2 + s * 0.03f, s * 0.48f, Color{0, 0, 0, 0.45f});
    c.FillCircle(s / 2, s / 2, s * 0.47f, Color::Hex(0xF4E4C0));
    c.FillCircle(s / 2, s / 2, s * 0.40f, Color::Hex(0xE8E8E8));
    c.RadialGlow(s * 0.42f, s * 0.36f, s * 0.3f, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0});
    return c;
}

// A soft rim around a card: transparent inside, glowing outwards (tinted by the widget).
Canvas CardHighlight() {
    const int W = 465, H = 715;  // a 400 x 650 card with a margin of 32 around it
    Canvas c(W, H, 1);
    for (int i = 0; i < 16; ++i) {
        float inset = float(i) * 2.0f;
        float a = 0.10f + 0.05f * float(i);
        c.StrokeRoundRect(inset, inset, W - 2 * inset, H - 2 * inset, 44 - inset * 0.5f, 3, Color{1, 1, 1, a});
    }
    c.StrokeRoundRect(30, 30, W - 60, H - 60, 30, 6, Color{1, 1, 1, 1});
    return c;
}

// The seal on a set trap: a white wax disc with a keyhole, tinted by the lane's colour.
Canvas TrapSeal(int size) {
    Canvas c(size, size);
    float s = float(size), cx = s / 2, cy = s / 2;
    c.FillCircle(cx, cy + s * 0.03f, s * 0.46f, Color{0, 0, 0, 0.45f});
    std::vector<Point> blob;
    for (int k = 0; k < 24; ++k) {
        float a = float(k) * 2 * kPi / 24;
        float r = s * (0.44f + 0.03f * std::sin(float(k) * 2.7f));
        blob.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    c.FillPolygon(blob, Color::Hex(0xF2F2F2));
    c.StrokeCircle(cx, cy, s * 0.32f, s * 0.03f, Color::Hex(0xB8B8B8));
    c.FillCircle(cx, cy - s * 0.06f, s * 0.09f, Color::Hex(0x303030));
    c.FillPolygon({{cx - s * 0.05f, cy}, {cx + s * 0.05f, cy}, {cx + s * 0.08f, cy + s * 0.17f}, {cx - s * 0.08f, cy + s * 0.17f}},
                  Color::Hex(0x303030));
    return c;
}

}  // namespace

std::vector<std::pair<std::string, std::function<Canvas()>>> CardWidgetArt() {
    std::vector<std::pair<std::string, std::function<Canvas()>>> out;
    for (const auto& [f, name] : kFactions) {
        FactionArt fa = f;
        out.emplace_back(std::string("Images/UI/PowerIcon") + name, [fa] { return PowerIcon(fa, 128); });
        out.emplace_back(std::string("Images/UI/HPIcon") + name, [fa] { return HPIcon(fa, 128); });
    }
    out.emplace_back("Images/UI/BadgeWhite", [] { return PlainBadge(128); });
    out.emplace_back("Images/UI/CardHighlight", [] { return CardHighlight(); });
    out.emplace_back("Images/UI/TrapSeal", [] { return TrapSeal(256); });
    out.emplace_back("Images/UI/DefaultCard", [] { return CardPicture("DefaultCard", 348, 300); });
    return out;
}

}  // namespace fb::assetgen
