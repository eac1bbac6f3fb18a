/*
 * Paints the game's placeholder-free picture set in code: card pictures, frames, icons, forts,
 * boards, the title and interface parts, each returned as a Canvas. Small motif painters such as
 * Flame, Skull or Figure draw into a canvas passed to them, and the public functions layer them
 * from back to front, so the order of calls decides what covers what. Colours come mostly from a
 * faction's palette of main, light and dark. Card pictures and portraits seed their random choices
 * from a hash of their name, so a name keeps its picture from one run to the next. The lettering
 * of the title is the exception: it is rendered through SDL_ttf and needs a font file.
 */
#include "art.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace fb::assetgen {

namespace {
constexpr float kPi = 3.14159265f;

using fb::engine::Random;

// The float parameters pick the fractional draw even for whole arguments: Rf(r, 0, 6) can give
// 2.7, whereas r.Range(3, 6) below is used as a whole number.
float Rf(Random& r, float a, float b) { return r.Range(a, b); }

Color Shift(Color c, Random& r, float amount) {
    // Each channel gets a draw of its own, so the hue moves as well as the brightness. The clamp
    // keeps results valid: 0.98 plus 0.05 becomes 1. Alpha is left alone.
    auto j = [&](float v) { return std::clamp(v + Rf(r, -amount, amount), 0.0f, 1.0f); };
    return {j(c.r), j(c.g), j(c.b), c.a};
}

// ---- faction motifs -----------------------------------------------------------------------
void Flame(Canvas& c, float x, float y, float s, const Palette& p) {
    // Three shrinking copies, at factors 1, 0.72 and 0.44, painted largest first so that the pale
    // core ends up on top.
    for (int layer = 0; layer < 3; ++layer) {
        float k = 1.0f - layer * 0.28f;
        Color col = layer == 0 ? p.main : (layer == 1 ? p.light : Color::Hex(0xFFE9A8));
        std::vector<Point> pts;
        for (int i = 0; i <= 24; ++i) {
            float t = float(i) / 24 * 2 * kPi;
            float rx = s * 0.5f * k, ry = s * k;
            // The width factor is 1 at the bottom (t = 0) and 0.2 at the top (t = pi), which pulls
            // the circle into a tip. For the outer layer the shape reaches from about 1.26 s above
            // y to 0.17 s below it, so y lies near the foot of the flame and not at its centre.
            float px = x + std::sin(t) * rx * (0.6f + 0.4f * std::cos(t));
            float py = y - ry * 0.35f + std::cos(t) * ry * 0.65f * (std::cos(t) < 0 ? 1.4f : 0.8f);
            pts.push_back({px, py});
        }
        c.FillPolygon(pts, col.WithAlpha(0.9f));
    }
}

void Blade(Canvas& c, float x, float y, float s, float angle, const Palette& p) {
    float ca = std::cos(angle), sa = std::sin(angle);
    // Turns a point of the blade's own space around (x, y). Negative v points to the tip: at angle
    // 0 the tip is straight above, and a positive angle leans it to the right.
    auto R = [&](float u, float v) { return Point{x + u * ca - v * sa, y + u * sa + v * ca}; };
    c.FillPolygon({R(-s * 0.06f, -s * 0.1f), R(0, -s), R(s * 0.06f, -s * 0.1f)}, Color::Hex(0xE8E8F0));
    // Repaints the right half of the blade darker, up to the centre line, to suggest a ridge.
    c.FillPolygon({R(0, -s), R(s * 0.06f, -s * 0.1f), R(0, -s * 0.1f)}, Color::Hex(0xA8A8B8));
    c.FillPolygon({R(-s * 0.22f, -s * 0.1f), R(s * 0.22f, -s * 0.1f), R(s * 0.22f, -s * 0.04f), R(-s * 0.22f, -s * 0.04f)},
                  p.dark);
    c.FillPolygon({R(-s * 0.04f, -s * 0.04f), R(s * 0.04f, -s * 0.04f), R(s * 0.04f, s * 0.2f), R(-s * 0.04f, s * 0.2f)},
                  Color::Hex(0x5A3A22));
}

void Leaf(Canvas& c, float x, float y, float s, float angle, const Palette& p, Random& r) {
    Color col = Shift(Mix(p.main, p.light, Rf(r, 0, 0.7f)), r, 0.05f);
    c.FillEllipse(x, y, s, s * 0.38f, angle, col);
    // The vein follows the leaf's angle for 0.9 s both ways. Its width has a floor: a leaf of size
    // 10 would get 0.5 and is given 1.
    c.Line(x - std::cos(angle) * s * 0.9f, y - std::sin(angle) * s * 0.9f, x + std::cos(angle) * s * 0.9f,
           y + std::sin(angle) * s * 0.9f, std::max(1.0f, s * 0.05f), p.dark.WithAlpha(0.6f));
}

void Tree(Canvas& c, float x, float y, float s, const Palette& p, Random& r) {
    // y is the foot of the trunk. The trunk goes first so that the crown circles, centred 0.6 s to
    // 0.95 s above the foot, hide its top.
    c.FillPolygon({{x - s * 0.08f, y}, {x + s * 0.08f, y}, {x + s * 0.05f, y - s * 0.6f}, {x - s * 0.05f, y - s * 0.6f}},
                  Color::Hex(0x4A3020));
    for (int i = 0; i < 7; ++i)
        c.FillCircle(x + Rf(r, -s * 0.35f, s * 0.35f), y - s * 0.6f - Rf(r, 0, s * 0.35f), Rf(r, s * 0.18f, s * 0.3f),
                     Shift(Mix(p.dark, p.main, Rf(r, 0.3f, 1.0f)), r, 0.04f));
}

void Skull(Canvas& c, float x, float y, float s, const Palette& p) {
    Color bone = Mix(Color::Hex(0xE8E0D0), p.light, 0.25f);
    c.FillCircle(x, y, s * 0.5f, bone);
    // The jaw starts inside the head circle, so the two merge into one shape without a seam.
    c.FillRoundRect(x - s * 0.3f, y + s * 0.2f, s * 0.6f, s * 0.4f, s * 0.1f, bone);
    c.FillEllipse(x - s * 0.19f, y + s * 0.02f, s * 0.13f, s * 0.16f, 0, p.dark);
    c.FillEllipse(x + s * 0.19f, y + s * 0.02f, s * 0.13f, s * 0.16f, 0, p.dark);
    c.FillPolygon({{x, y + s * 0.2f}, {x - s * 0.06f, y + s * 0.32f}, {x + s * 0.06f, y + s * 0.32f}}, p.dark);
    // Five gaps between the teeth, from -0.2 s to 0.2 s, inside a jaw that spans 0.3 s to either
    // side.
    for (int i = -2; i <= 2; ++i) c.Line(x + i * s * 0.1f, y + s * 0.45f, x + i * s * 0.1f, y + s * 0.6f, s * 0.03f, p.dark);
}

void Smoke(Canvas& c, float x, float y, float s, const Palette& p, Random& r) {
    // The puffs are faint one by one; the denser patches come from their overlap.
    for (int i = 0; i < 9; ++i)
        c.FillCircle(x + Rf(r, -s, s), y + Rf(r, -s * 0.5f, s * 0.5f), Rf(r, s * 0.2f, s * 0.5f),
                     Mix(p.dark, p.light, Rf(r, 0.1f, 0.5f)).WithAlpha(Rf(r, 0.15f, 0.35f)));
}

void Wave(Canvas& c, float y, float amp, float freq, float phase, int w, Color col) {
    std::vector<Point> pts;
    for (int i = 0; i <= 48; ++i) {
        // `freq` is in radians per pixel, so a wider canvas shows more waves and not longer ones.
        float x = float(i) / 48 * w;
        pts.push_back({x, y + std::sin(x * freq + phase) * amp});
    }
    // Closes the body 6 amplitudes below the mean line. The curve dips by at most 1, so the
    // outline cannot cross itself.
    pts.push_back({float(w), y + amp * 6});
    pts.push_back({0, y + amp * 6});
    c.FillPolygon(pts, col);
}

void Rune(Canvas& c, float x, float y, float s, const Palette& p, Random& r) {
    Color col = Lighten(p.light, 0.3f);
    c.StrokeCircle(x, y, s, s * 0.08f, col.WithAlpha(0.8f));
    int strokes = r.Range(3, 6);
    for (int i = 0; i < strokes; ++i) {
        // Both ends lie on a circle of 0.7 s, so each stroke is a chord and stays within the ring.
        float a0 = Rf(r, 0, 2 * kPi), a1 = Rf(r, 0, 2 * kPi);
        c.Line(x + std::cos(a0) * s * 0.7f, y + std::sin(a0) * s * 0.7f, x + std::cos(a1) * s * 0.7f,
               y + std::sin(a1) * s * 0.7f, s * 0.08f, col);
    }
}

void Crystal(Canvas& c, float x, float y, float s, const Palette& p) {
    for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        c.Line(x, y, x + std::cos(a) * s, y + std::sin(a) * s, s * 0.09f, Lighten(p.light, 0.4f));
        // One twig per arm, starting 0.55 s out and bent 0.5 radians to the same side each time.
        c.Line(x + std::cos(a) * s * 0.55f, y + std::sin(a) * s * 0.55f, x + std::cos(a + 0.5f) * s * 0.8f,
               y + std::sin(a + 0.5f) * s * 0.8f, s * 0.05f, Lighten(p.light, 0.5f));
    }
}

void Sun(Canvas& c, float x, float y, float s, const Palette& p, Random& r) {
    c.RadialGlow(x, y, s * 2.2f, Lighten(p.light, 0.5f).WithAlpha(0.8f), p.light.WithAlpha(0));
    int rays = r.Range(8, 16);
    for (int i = 0; i < rays; ++i) {
        // Rays are spread evenly whatever their number. They begin at 0.8 s, and the disc of 0.85
        // s painted afterwards covers their bases.
        float a = i * 2 * kPi / rays;
        c.FillPolygon({{x + std::cos(a - 0.12f) * s * 0.8f, y + std::sin(a - 0.12f) * s * 0.8f},
                       {x + std::cos(a) * s * 1.6f, y + std::sin(a) * s * 1.6f},
                       {x + std::cos(a + 0.12f) * s * 0.8f, y + std::sin(a + 0.12f) * s * 0.8f}},
                      p.light.WithAlpha(0.85f));
    }
    c.FillCircle(x, y, s * 0.85f, Lighten(p.main, 0.35f));
}

void Shield(Canvas& c, float x, float y, float s, const Palette& p) {
    std::vector<Point> pts = {{x - s * 0.5f, y - s * 0.55f}, {x + s * 0.5f, y - s * 0.55f}, {x + s * 0.5f, y},
                              {x, y + s * 0.6f},             {x - s * 0.5f, y}};
    c.FillPolygon(pts, p.dark);
    std::vector<Point> in;
    // Shrinks the outline towards (x, y), so the rim is not even: 0.075 s at the sides but 0.09 s
    // at the lower point, which lies further away.
    for (auto q : pts) in.push_back({x + (q.x - x) * 0.85f, y + (q.y - y) * 0.85f});
    c.FillPolygon(in, p.main);
    c.Line(x, y - s * 0.45f, x, y + s * 0.45f, s * 0.1f, Lighten(p.light, 0.4f));
    c.Line(x - s * 0.38f, y - s * 0.1f, x + s * 0.38f, y - s * 0.1f, s * 0.1f, Lighten(p.light, 0.4f));
}

void Stone(Canvas& c, float x, float y, float s, const Palette& p, Random& r) {
    std::vector<Point> pts;
    int n = r.Range(5, 8);
    for (int i = 0; i < n; ++i) {
        // The angles rise in equal steps and only the radius varies, which keeps the corners in
        // order and the outline free of crossings.
        float a = i * 2 * kPi / n, rr = s * Rf(r, 0.7f, 1.0f);
        pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr * 0.8f});
    }
    c.FillPolygon(pts, Mix(p.dark, p.light, Rf(r, 0.2f, 0.7f)));
}

// A creature's silhouette: built from a few primitives, varied by the hash.
void Figure(Canvas& c, float cx, float base, float h, Color body, Color rim, Random& r) {
    // All random choices are made before the lambda. It runs twice, and a draw inside it would
    // give the rim another shape than the body.
    int kind = r.Range(0, 4);
    float headR = h * Rf(r, 0.1f, 0.14f);
    float shoulder = h * Rf(r, 0.2f, 0.3f);
    // `grow` widens the shapes that use it. Parts drawn without it have the same size in both
    // passes and show no outline.
    auto silhouette = [&](Color col, float grow) {
        float top = base - h;
        if (kind == 3) {  // a beast: body ellipse, head, legs
            c.FillEllipse(cx, base - h * 0.35f, h * 0.42f + grow, h * 0.2f + grow, 0, col);
            c.FillCircle(cx + h * 0.38f, base - h * 0.55f, headR * 1.3f + grow, col);
            for (int i = 0; i < 4; ++i)
                c.FillRect(cx - h * 0.3f + i * h * 0.18f - grow, base - h * 0.25f, h * 0.07f + 2 * grow, h * 0.25f, col);
            c.FillPolygon({{cx + h * 0.34f, base - h * 0.68f}, {cx + h * 0.42f, base - h * 0.9f}, {cx + h * 0.46f, base - h * 0.64f}},
                          col);
            // The beast is complete here; the upright head and torso below belong to the other
            // kinds.
            return;
        }
        c.FillCircle(cx, top + headR + h * 0.05f, headR + grow, col);
        c.FillPolygon({{cx - shoulder - grow, top + h * 0.3f - grow}, {cx + shoulder + grow, top + h * 0.3f - grow},
                       {cx + shoulder * 0.7f + grow, base}, {cx - shoulder * 0.7f - grow, base}},
                      col);
        if (kind == 1) {  // hooded caster: a pointed hood and a staff
            c.FillPolygon({{cx - headR * 1.5f - grow, top + h * 0.3f}, {cx, top - h * 0.08f - grow}, {cx + headR * 1.5f + grow, top + h * 0.3f}},
                          col);
            c.Line(cx + shoulder * 1.2f, top + h * 0.05f, cx + shoulder * 1.1f, base, h * 0.035f + grow, col);
        } else if (kind == 2) {  // horned brute: wide shoulders and horns
            c.FillEllipse(cx - shoulder, top + h * 0.32f, h * 0.12f + grow, h * 0.08f + grow, 0, col);
            c.FillEllipse(cx + shoulder, top + h * 0.32f, h * 0.12f + grow, h * 0.08f + grow, 0, col);
            c.FillPolygon({{cx - headR, top + h * 0.08f}, {cx - headR * 2.0f, top - h * 0.05f - grow}, {cx - headR * 0.5f, top + h * 0.02f}}, col);
            c.FillPolygon({{cx + headR, top + h * 0.08f}, {cx + headR * 2.0f, top - h * 0.05f - grow}, {cx + headR * 0.5f, top + h * 0.02f}}, col);
        } else {  // warrior: a raised weapon
            c.Line(cx - shoulder * 0.9f, top + h * 0.35f, cx - shoulder * 1.6f, top - h * 0.02f, h * 0.04f + grow, col);
            c.FillPolygon({{cx - shoulder * 1.75f, top - h * 0.1f}, {cx - shoulder * 1.45f, top - h * 0.1f}, {cx - shoulder * 1.6f, top - h * 0.25f}}, col);
        }
    };
    // The larger rim goes first and the body covers all but its margin: at a height of 400 the
    // outline is 6 wide.
    silhouette(rim, h * 0.015f);
    silhouette(body, 0);
}
}  // namespace

// Each palette is listed as main, light, dark.
Palette PaletteOf(FactionArt f) {
    switch (f) {
        case FactionArt::Red: return {Color::Hex(0xC8382C), Color::Hex(0xF08A5D), Color::Hex(0x6B1410)};
        case FactionArt::Green: return {Color::Hex(0x3E9B47), Color::Hex(0x9BD37A), Color::Hex(0x1E4A23)};
        case FactionArt::Black: return {Color::Hex(0x5B3F72), Color::Hex(0xA98BC4), Color::Hex(0x24172F)};
        case FactionArt::Blue: return {Color::Hex(0x2F6FC0), Color::Hex(0x83B7F0), Color::Hex(0x15345C)};
        case FactionArt::Yellow: return {Color::Hex(0xE0B12E), Color::Hex(0xF7DE86), Color::Hex(0x6E520E)};
        // Leaves the switch for the grey palette at the end, which also serves a value outside the
        // enum, so every path returns something.
        case FactionArt::Neutral: break;
    }
    return {Color::Hex(0x9A9A9A), Color::Hex(0xD0D0D0), Color::Hex(0x4A4A4A)};
}

FactionArt FactionOfId(const std::string& id) {
    // rfind with position 0 can match only at the start, so "RedSpell01" is red while an id with
    // "Red" further in is not. The comparison is case-sensitive, and an empty id ends up neutral.
    auto starts = [&](const char* p) { return id.rfind(p, 0) == 0; };
    if (starts("Red")) return FactionArt::Red;
    if (starts("Green")) return FactionArt::Green;
    if (starts("Black")) return FactionArt::Black;
    if (starts("Blue")) return FactionArt::Blue;
    if (starts("Yellow")) return FactionArt::Yellow;
    return FactionArt::Neutral;
}

uint32_t HashId(const std::string& id) {
    uint32_t h = 2166136261u;
    // The 32-bit FNV-1a hash. Unsigned arithmetic wraps by definition, and reading the bytes as
    // unsigned char keeps values above 127 from being sign-extended. An empty id gives the start
    // value. Any change here changes every picture that is seeded from a name.
    for (unsigned char ch : id) h = (h ^ ch) * 16777619u;
    return h;
}

Canvas CardPicture(const std::string& id, int w, int h) {
    const FactionArt f = FactionOfId(id);
    const Palette p = PaletteOf(f);
    // One generator feeds the whole picture in sequence. Adding, removing or moving a draw shifts
    // all later ones and so alters the existing pictures.
    Random r(HashId(id));
    // Found anywhere in the id; everything without it is painted as a creature.
    const bool spell = id.find("Spell") != std::string::npos;
    Canvas c(w, h);
    Color sky0 = Shift(Mix(p.dark, p.main, Rf(r, 0.1f, 0.6f)), r, 0.06f);
    Color sky1 = Shift(Mix(p.dark, Color::Hex(0x101018), Rf(r, 0.2f, 0.7f)), r, 0.04f);
    if (r.Range(0, 2)) std::swap(sky0, sky1);
    c.VerticalGradient(0, 0, float(w), float(h), sky0, sky1);
    c.RadialGlow(Rf(r, 0.2f, 0.8f) * w, Rf(r, 0.15f, 0.5f) * h, w * Rf(r, 0.4f, 0.8f), p.light.WithAlpha(0.45f),
                 p.light.WithAlpha(0));

    // Background motif layer.
    const float W = float(w), H = float(h);
    switch (f) {
        case FactionArt::Red:
            // The count is drawn once, in the loop's initialiser; only the placing and size are
            // drawn anew for each shape.
            for (int i = 0, n = r.Range(3, 7); i < n; ++i) Flame(c, Rf(r, 0, W), H * Rf(r, 0.75f, 1.05f), H * Rf(r, 0.2f, 0.45f), p);
            break;
        case FactionArt::Green:
            for (int i = 0, n = r.Range(2, 5); i < n; ++i) Tree(c, Rf(r, 0, W), H * Rf(r, 0.85f, 1.0f), H * Rf(r, 0.5f, 0.9f), p, r);
            for (int i = 0, n = r.Range(4, 10); i < n; ++i) Leaf(c, Rf(r, 0, W), Rf(r, 0, H), H * Rf(r, 0.05f, 0.1f), Rf(r, 0, kPi), p, r);
            break;
        case FactionArt::Black:
            Smoke(c, W * 0.5f, H * 0.7f, W * 0.5f, p, r);
            for (int i = 0, n = r.Range(0, 3); i < n; ++i) Skull(c, Rf(r, 0, W), H * Rf(r, 0.8f, 0.95f), H * Rf(r, 0.1f, 0.16f), p);
            break;
        case FactionArt::Blue:
            // Three bands at 0.7, 0.8 and 0.9 of the height, mixed 0, 0.3 and 0.6 towards the dark
            // colour, so the nearer water is darker and overlaps the band behind it.
            for (int i = 0; i < 3; ++i)
                Wave(c, H * (0.7f + 0.1f * i), H * Rf(r, 0.02f, 0.05f), Rf(r, 0.02f, 0.06f), Rf(r, 0, 6), w,
                     Mix(p.main, p.dark, 0.3f * i).WithAlpha(0.85f));
            for (int i = 0, n = r.Range(0, 3); i < n; ++i) Crystal(c, Rf(r, 0, W), Rf(r, 0, H * 0.5f), H * Rf(r, 0.05f, 0.1f), p);
            break;
        case FactionArt::Yellow:
            Sun(c, Rf(r, 0.2f, 0.8f) * W, H * Rf(r, 0.15f, 0.35f), H * Rf(r, 0.08f, 0.14f), p, r);
            // The land is painted after the sun, so it covers any glow that reaches down to it.
            c.FillPolygon({{0, H}, {0, H * 0.8f}, {W * 0.3f, H * Rf(r, 0.65f, 0.8f)}, {W * 0.7f, H * Rf(r, 0.7f, 0.85f)}, {W, H * 0.75f}, {W, H}},
                          Mix(p.dark, p.main, 0.3f));
            break;
        case FactionArt::Neutral:
            for (int i = 0; i < 6; ++i) Stone(c, Rf(r, 0, W), H * Rf(r, 0.7f, 1.0f), H * Rf(r, 0.1f, 0.25f), p, r);
            break;
    }

    if (spell) {
        // A spell: one large emblem of the faction, glowing.
        float cx = W * 0.5f, cy = H * 0.48f, s = H * Rf(r, 0.26f, 0.34f);
        c.RadialGlow(cx, cy, s * 2.0f, Lighten(p.light, 0.6f).WithAlpha(0.9f), p.light.WithAlpha(0));
        switch (f) {
            case FactionArt::Red:
                // Flame and blade are anchored near their foot, so they are moved down to sit
                // around the centre. With a size of 1.6 s the flame spans roughly 1.2 s above cy
                // to 1.1 s below it.
                if (r.Range(0, 2)) Flame(c, cx, cy + s * 0.8f, s * 1.6f, p);
                else Blade(c, cx, cy + s * 0.7f, s * 1.8f, Rf(r, -0.5f, 0.5f), p);
                break;
            case FactionArt::Green: Leaf(c, cx, cy, s, Rf(r, -1, 1), p, r); break;
            case FactionArt::Black: Skull(c, cx, cy - s * 0.2f, s * 1.3f, p); break;
            case FactionArt::Blue:
                if (r.Range(0, 2)) Rune(c, cx, cy, s * 0.9f, p, r);
                else Crystal(c, cx, cy, s, p);
                break;
            case FactionArt::Yellow:
                if (r.Range(0, 2)) Shield(c, cx, cy, s * 1.5f, p);
                else Sun(c, cx, cy, s * 0.5f, p, r);
                break;
            case FactionArt::Neutral: Stone(c, cx, cy, s, p, r); break;
        }
    } else {
        // A creature: a silhouette standing on the ground, rim-lit in the faction's light colour.
        float cx = W * Rf(r, 0.38f, 0.62f);
        Color body = Mix(Color::Hex(0x0C0A10), p.dark, Rf(r, 0.1f, 0.45f));
        // The feet stand at 0.98 of the height, and the figure takes 0.68 to 0.86 of it, which
        // leaves room above the head for the sky.
        Figure(c, cx, H * 0.98f, H * Rf(r, 0.68f, 0.86f), body, Lighten(p.light, 0.3f).WithAlpha(0.9f), r);
        // The length test comes first because size() - 2 would wrap around on a shorter id and
        // make substr throw. The last two characters decide, as in "YellowCreature22"; a spell
        // with the same ending never gets here.
        if (id.size() >= 2 && (id.substr(id.size() - 2) == "22" || id.substr(id.size() - 2) == "23" ||
                               id.substr(id.size() - 2) == "24")) {
            // Legends: a crown of light over the figure.
            c.RadialGlow(cx, H * 0.2f, H * 0.25f, Color::Hex(0xFFE9A8, 0.7f), Color::Hex(0xFFE9A8, 0));
        }
    }
    // The grain takes its own seed and not the generator above, so it does not depend on how many
    // draws the motifs used.
    c.Noise(0.035f, HashId(id));
    c.Vignette(0.55f);
    return c;
}

Canvas CardFrame(FactionArt f, bool legend) {
    const Palette p = PaletteOf(f);
    // The layout is laid out for this size. Right and lower margins follow W and H, but the three
    // boxes have fixed tops and heights: 28 to 328, 330 to 384 and 392 to 614.
    const int W = 400, H = 650;
    Canvas c(W, H);
    // Drop shadow, outer frame with bevel, inner parchment.
    c.FillRoundRect(8, 10, W - 12, H - 12, 30, Color{0, 0, 0, 0.35f});
    // Filled rectangles inside one another make the border: this one starts at 4 and the next at
    // 12, so 8 of it stay visible on the left and at the top.
    c.FillRoundRect(4, 4, W - 8, H - 8, 28, legend ? Color::Hex(0xD4AF37) : p.dark);
    c.FillRoundRect(12, 12, W - 24, H - 24, 22, p.main);
    c.VerticalGradient(12, 12, W - 24, 40, Lighten(p.main, 0.35f).WithAlpha(0.6f), p.main.WithAlpha(0));
    // Art window (transparent: the card picture shows through), name band, rules text box.
    c.FillRoundRect(26, 28, W - 52, 300, 12, Darken(p.dark, 0.3f));
    c.FillRoundRect(22, 330, W - 44, 54, 10, Darken(p.dark, 0.2f));
    c.StrokeRoundRect(22, 330, W - 44, 54, 10, 3, Lighten(p.main, 0.4f));
    c.FillRoundRect(28, 392, W - 56, 222, 14, Color::Hex(0x1B1A22, 0.96f));
    // The border of the text box leans 0.8 towards gold for a legend and only 0.1 otherwise.
    c.StrokeRoundRect(28, 392, W - 56, 222, 14, 3, Mix(p.light, Color::Hex(0xFFD34D), legend ? 0.8f : 0.1f));
    if (legend) {
        c.StrokeRoundRect(6, 6, W - 12, H - 12, 27, 5, Color::Hex(0xFFE27A));
        // Crown mark at the top centre.
        float cx = W / 2.0f, y = 8;
        c.FillPolygon({{cx - 34, y + 30}, {cx - 34, y + 6}, {cx - 17, y + 18}, {cx, y}, {cx + 17, y + 18}, {cx + 34, y + 6}, {cx + 34, y + 30}},
                      Color::Hex(0xFFD34D));
        c.FillCircle(cx, y + 20, 5, Color::Hex(0xC8382C));
    }
    return c;
}

Canvas CardBack() {
    const int W = 400, H = 650;
    Canvas c(W, H);
    c.FillRoundRect(8, 10, W - 12, H - 12, 30, Color{0, 0, 0, 0.35f});
    c.FillRoundRect(4, 4, W - 8, H - 8, 28, Color::Hex(0xB08A2E));
    c.FillRoundRect(14, 14, W - 28, H - 28, 22, Color::Hex(0x16285A));
    c.RadialGlow(W / 2.0f, H / 2.0f, 260, Color::Hex(0x2E4C9C), Color::Hex(0x16285A, 0));
    c.StrokeRoundRect(30, 30, W - 60, H - 60, 16, 4, Color::Hex(0xD4AF37, 0.8f));
    // Emblem: a tower in a ring.
    float cx = W / 2.0f, cy = H / 2.0f;
    c.StrokeCircle(cx, cy, 110, 10, Color::Hex(0xD4AF37));
    c.StrokeCircle(cx, cy, 88, 3, Color::Hex(0xD4AF37, 0.7f));
    c.FillRect(cx - 34, cy - 50, 68, 110, Color::Hex(0xD4AF37));
    // Battlements begin at -44, -10 and 24 and are 20 wide, so the last one ends at 44, flush with
    // the ledge painted next.
    for (int i = 0; i < 3; ++i) c.FillRect(cx - 44 + i * 34, cy - 72, 20, 26, Color::Hex(0xD4AF37));
    c.FillRect(cx - 44, cy - 50, 88, 10, Color::Hex(0xD4AF37));
    // The door has the colour of the field and so reads as an opening. It ends at cy + 60, exactly
    // at the foot of the tower.
    c.FillRoundRect(cx - 12, cy + 20, 24, 40, 12, Color::Hex(0x16285A));
    c.Noise(0.02f, 99);
    return c;
}

Canvas FactionIcon(FactionArt f, int size) {
    const Palette p = PaletteOf(f);
    Canvas c(size, size);
    float s = float(size), cx = s / 2, cy = s / 2;
    c.FillCircle(cx, cy + s * 0.02f, s * 0.47f, Color{0, 0, 0, 0.35f});
    c.FillCircle(cx, cy, s * 0.46f, p.dark);
    c.FillCircle(cx, cy, s * 0.40f, p.main);
    // The seed is the faction's number in the enum, so reordering the enum would change the icons
    // that draw from it: leaf, sun and stone.
    Random r(uint64_t(f) + 5);
    switch (f) {
        case FactionArt::Red: Flame(c, cx, cy + s * 0.22f, s * 0.5f, p); break;
        // The leaf gets a palette moved one step lighter. In the normal one it could take almost
        // the colour of the disc behind it, which is filled with the main colour.
        case FactionArt::Green: Leaf(c, cx, cy, s * 0.3f, -0.7f, Palette{p.light, Lighten(p.light, 0.3f), p.dark}, r); break;
        case FactionArt::Black: Skull(c, cx, cy - s * 0.06f, s * 0.45f, p); break;
        case FactionArt::Blue: Crystal(c, cx, cy, s * 0.3f, p); break;
        case FactionArt::Yellow: Sun(c, cx, cy, s * 0.14f, p, r); break;
        case FactionArt::Neutral: Stone(c, cx, cy, s * 0.25f, p, r); break;
    }
    return c;
}

Canvas Badge(Color fill, int size) {
    Canvas c(size, size);
    float s = float(size);
    c.FillCircle(s / 2, s / 2 + s * 0.03f, s * 0.47f, Color{0, 0, 0, 0.4f});
    c.FillCircle(s / 2, s / 2, s * 0.46f, Color::Hex(0xF4E4C0));
    // The fill is 0.07 of the size smaller in radius than the cream disc, which leaves a ring
    // about 4 wide on a badge of 64.
    c.FillCircle(s / 2, s / 2, s * 0.39f, fill);
    // The highlight sits up and to the left, and its radius keeps it within the badge.
    c.RadialGlow(s * 0.42f, s * 0.38f, s * 0.3f, Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0});
    return c;
}

Canvas Fort(FactionArt f, bool fallen, int w, int h) {
    const Palette p = PaletteOf(f);
    Canvas c(w, h);
    float W = float(w), H = float(h);
    Color stone = Mix(Color::Hex(0x8A8478), p.main, 0.25f), shade = Darken(stone, 0.35f);
    c.FillEllipse(W / 2, H * 0.93f, W * 0.45f, H * 0.06f, 0, Color{0, 0, 0, 0.35f});
    // A fallen fort shares only the colours and the ground shadow with a standing one and returns
    // before any wall is painted.
    if (fallen) {
        // Seeded by faction, so each faction always has the same heap of rubble.
        Random r(uint64_t(f) * 31 + 7);
        for (int i = 0; i < 14; ++i) {
            float x = Rf(r, W * 0.15f, W * 0.85f), y = H * Rf(r, 0.65f, 0.9f), s = W * Rf(r, 0.06f, 0.13f);
            std::vector<Point> pts;
            for (int k = 0; k < 5; ++k) {
                // The corners are 2 pi / 5, about 1.26, apart and move by at most 0.5, so they
                // stay in order around the stone.
                float a = k * 2 * kPi / 5 + Rf(r, 0, 0.5f);
                pts.push_back({x + std::cos(a) * s, y + std::sin(a) * s * 0.7f});
            }
            c.FillPolygon(pts, Mix(shade, stone, Rf(r, 0, 1)));
        }
        return c;
    }
    c.FillRect(W * 0.22f, H * 0.3f, W * 0.56f, H * 0.62f, stone);
    c.FillRect(W * 0.22f, H * 0.3f, W * 0.12f, H * 0.62f, shade);
    for (int i = 0; i < 4; ++i) c.FillRect(W * (0.18f + i * 0.17f), H * 0.18f, W * 0.12f, H * 0.14f, stone);
    c.FillRect(W * 0.16f, H * 0.29f, W * 0.68f, H * 0.05f, shade);
    c.FillRoundRect(W * 0.42f, H * 0.68f, W * 0.16f, H * 0.24f, W * 0.08f, Color::Hex(0x2A1E14));
    c.FillRect(W * 0.47f, H * 0.0f, W * 0.02f, H * 0.2f, Color::Hex(0x3A2A1A));
    c.FillPolygon({{W * 0.49f, H * 0.01f}, {W * 0.72f, H * 0.05f}, {W * 0.49f, H * 0.1f}}, p.main);
    for (int y = 0; y < 5; ++y)
        c.Line(W * 0.22f, H * (0.42f + y * 0.1f), W * 0.78f, H * (0.42f + y * 0.1f), 2, shade.WithAlpha(0.5f));
    return c;
}

Canvas Die(FactionArt f, int size) {
    const Palette p = PaletteOf(f);
    Canvas c(size, size);
    float s = float(size);
    c.FillRoundRect(s * 0.06f, s * 0.09f, s * 0.9f, s * 0.9f, s * 0.2f, Color{0, 0, 0, 0.4f});
    c.FillRoundRect(s * 0.04f, s * 0.04f, s * 0.9f, s * 0.9f, s * 0.2f, p.dark);
    // The face is inset by 0.02 at the top but 0.06 at the bottom, so the dark edge below looks
    // like the thickness of the die. The face stays blank; no number is painted here.
    c.FillRoundRect(s * 0.08f, s * 0.06f, s * 0.82f, s * 0.82f, s * 0.17f, p.main);
    c.VerticalGradient(s * 0.12f, s * 0.08f, s * 0.74f, s * 0.3f, Lighten(p.main, 0.4f).WithAlpha(0.6f), p.main.WithAlpha(0));
    return c;
}

Canvas Background(uint32_t seed, Color tint, int w, int h) {
    Random r(seed);
    Canvas c(w, h, 1);
    c.VerticalGradient(0, 0, float(w), float(h), Mix(tint, Color::Hex(0x0E1018), 0.55f), Color::Hex(0x0B0B10));
    for (int i = 0; i < 5; ++i)
        c.RadialGlow(Rf(r, 0, float(w)), Rf(r, 0, float(h)), Rf(r, 0.2f, 0.45f) * w, tint.WithAlpha(0.25f), tint.WithAlpha(0));
    // Distant hills.
    for (int layer = 0; layer < 3; ++layer) {
        // The outline starts in the lower left corner and is closed through the lower right one,
        // so everything below the ridge is filled.
        std::vector<Point> pts{{0, float(h)}};
        // The ridges lie at 0.62, 0.72 and 0.82 of the height, and each nearer one is painted
        // later and darker.
        float base = h * (0.62f + layer * 0.1f);
        float ph = Rf(r, 0, 6);
        for (int i = 0; i <= 32; ++i) {
            float x = float(i) / 32 * w;
            // Two sines of different length make the ridge irregular. They run on pixels, so a
            // wider picture shows more hills and not stretched ones.
            pts.push_back({x, base + std::sin(x * 0.003f + ph) * h * 0.05f + std::sin(x * 0.011f + ph * 2) * h * 0.02f});
        }
        pts.push_back({float(w), float(h)});
        c.FillPolygon(pts, Mix(Darken(tint, 0.55f), Color::Hex(0x050507), 0.3f * layer + 0.2f));
    }
    c.Noise(0.02f, seed);
    c.Vignette(0.6f);
    return c;
}

Canvas Board(int w, int h) {
    Canvas c(w, h, 1);
    float W = float(w), H = float(h);
    c.VerticalGradient(0, 0, W, H / 2, Color::Hex(0x2B2E38), Color::Hex(0x3A3A40));
    c.VerticalGradient(0, H / 2, W, H / 2, Color::Hex(0x3D3A36), Color::Hex(0x2A2622));
    // Table edge, centre line and lane bands.
    c.FillRect(0, H / 2 - 6, W, 12, Color::Hex(0xD4AF37, 0.55f));
    for (int side = 0; side < 2; ++side)
        for (int lane = 0; lane < 3; ++lane) {
            // Lanes a quarter of the width apart around the middle, as the battle screen's slots.
            float lw = W * 0.235f;
            // Lane centres fall at 0.25, 0.5 and 0.75 of the width. At a width of 2000 a lane is
            // 470 wide, with 30 between neighbours.
            float x = W * 0.5f + (lane - 1) * W * 0.25f - lw / 2;
            // Side 0 is the lower half, 0.52 to 0.92 of the height, and side 1 mirrors it from
            // 0.08 to 0.48.
            float y = side == 0 ? H * 0.52f : H * 0.08f;
            c.FillRoundRect(x, y, lw, H * 0.4f, 40, Color::Hex(0x000000, 0.22f));
            c.StrokeRoundRect(x, y, lw, H * 0.4f, 40, 6, Color::Hex(0xF4E4C0, 0.18f));
        }
    c.Noise(0.03f, 1234);
    c.Vignette(0.5f);
    return c;
}

Canvas TitleArt(int w, int h) {
    Canvas c = Background(2024, Color::Hex(0x8A5A2A), w, h);
    float W = float(w), H = float(h);
    // Three towers on a ridge, the middle one breaking.
    auto tower = [&](float x, float base, float tw, float th, bool broken) {
        Color stone = Color::Hex(0x1A1A20);
        c.FillRect(x - tw / 2, base - th, tw, th, stone);
        for (int i = 0; i < 3; ++i) c.FillRect(x - tw / 2 + i * tw * 0.4f, base - th - tw * 0.25f, tw * 0.22f, tw * 0.25f, stone);
        // The break is painted on: a near-black triangle over the upper right corner, not a hole
        // in the picture.
        if (broken)
            c.FillPolygon({{x - tw * 0.1f, base - th - 2}, {x + tw * 0.55f, base - th - 2}, {x + tw * 0.55f, base - th * 0.6f}}, Color::Hex(0x0B0B10));
        c.FillRect(x - tw * 0.08f, base - th * 0.75f, tw * 0.16f, th * 0.12f, Color::Hex(0xFFB347, 0.9f));
    };
    // The glow comes before the towers so that they stand dark in front of it.
    c.RadialGlow(W * 0.5f, H * 0.3f, W * 0.3f, Color::Hex(0xFFB347, 0.35f), Color::Hex(0xFFB347, 0));
    // Low enough that the lettering above them stays clear when a wide screen crops the art.
    tower(W * 0.28f, H * 0.83f, W * 0.06f, H * 0.3f, false);
    tower(W * 0.5f, H * 0.79f, W * 0.08f, H * 0.4f, true);
    tower(W * 0.72f, H * 0.83f, W * 0.06f, H * 0.3f, false);
    // Sparks rising from the broken tower.
    Random r(77);
    // Places scale with the picture, but the radii of 2 to 7 are in pixels, so sparks look finer
    // on a larger canvas.
    for (int i = 0; i < 120; ++i)
        c.FillCircle(W * 0.5f + Rf(r, -W * 0.12f, W * 0.12f), H * Rf(r, 0.2f, 0.65f), Rf(r, 2, 7), Color::Hex(0xFFC870, Rf(r, 0.3f, 0.9f)));
    return c;
}

Canvas TitleLogo(int textPx, const std::string& fontPath) {
    // The title lettering, rendered with the system font and composited with a shadow and gold
    // fill, on a transparent picture just large enough for both.
    const float shadowX = textPx * 0.06f, shadowY = textPx * 0.07f;
    // SDL_ttf is started only if it is not running yet. Every failure in this function, from here
    // to the surface conversion, returns a 1 by 1 canvas, so the caller always gets a usable
    // object.
    if (!(TTF_WasInit() || TTF_Init() == 0)) return Canvas(1, 1);
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), textPx);
    if (!font) return Canvas(1, 1);
    SDL_Surface* s = nullptr;
    if (SDL_Surface* s0 = TTF_RenderUTF8_Blended(font, "FORTBREAK", SDL_Color{255, 255, 255, 255})) {
        // RGBA32 means the byte order red, green, blue, alpha on every platform, which is what
        // lets the loop below read alpha from px[3].
        s = SDL_ConvertSurfaceFormat(s0, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s0);
    }
    // Closed before the null check so that the font is released on both paths.
    TTF_CloseFont(font);
    if (!s) return Canvas(1, 1);
    Canvas text(s->w, s->h, 1);
    Canvas shadow(s->w, s->h, 1);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows may be padded, so the step from row to row is the pitch and not four times the
            // width.
            const uint8_t* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            float a = px[3] / 255.0f;
            if (a <= 0) continue;
            float t = float(y) / s->h;
            // The text was rendered in white and only its alpha counts. The colour runs from pale
            // gold in the top row to dark gold at the bottom.
            text.Blend(x, y, Mix(Color::Hex(0xFFF1B0), Color::Hex(0xC0861C), t).WithAlpha(a));
            shadow.Blend(x, y, Color{0, 0, 0, a * 0.7f});
        }
    SDL_UnlockSurface(s);
    // The cast drops the fraction of the shadow offset and the 2 makes up for it: at 120 pixels
    // the offsets are 7.2 and 8.4, and the canvas grows by 9 and 10.
    Canvas c(s->w + int(shadowX) + 2, s->h + int(shadowY) + 2, 1);
    // Freed only now, because the line above still reads the surface's size.
    SDL_FreeSurface(s);
    c.Draw(shadow, shadowX, shadowY);
    c.Draw(text, 0, 0);
    return c;
}

Canvas Panel(int w, int h, bool gold) {
    Canvas c(w, h);
    float W = float(w), H = float(h);
    c.FillRoundRect(4, 6, W - 6, H - 6, 24, Color{0, 0, 0, 0.4f});
    c.FillRoundRect(2, 2, W - 6, H - 6, 24, gold ? Color::Hex(0xB08A2E) : Color::Hex(0x5A4A36));
    // Starts 8 further in than the frame on every side, which is the width of the visible border.
    // Both sides must be longer than 22 for an inner area to remain.
    c.FillRoundRect(10, 10, W - 22, H - 22, 18, Color::Hex(0x23222B));
    c.VerticalGradient(10, 10, W - 22, H * 0.3f, Color::Hex(0x3A3846, 0.8f), Color::Hex(0x23222B, 0));
    return c;
}

Canvas Button(int w, int h, Color col) {
    Canvas c(w, h);
    float W = float(w), H = float(h);
    c.FillRoundRect(3, 6, W - 4, H - 6, H * 0.3f, Color{0, 0, 0, 0.4f});
    c.FillRoundRect(1, 1, W - 4, H - 6, H * 0.3f, Darken(col, 0.4f));
    // The face leaves a darker rim of 4 all round. The corner radii follow the height, so a tall
    // button is rounder than a flat one.
    c.FillRoundRect(5, 5, W - 12, H - 14, H * 0.26f, col);
    c.VerticalGradient(5, 5, W - 12, H * 0.4f, Lighten(col, 0.35f).WithAlpha(0.7f), col.WithAlpha(0));
    return c;
}

Canvas ArrowHead(int size) {
    Canvas c(size, size);
    float s = float(size);
    // The tip points up, so any turn given to the arrow counts from there. The same shape is
    // repeated smaller and brighter on top, leaving a dark outline.
    c.FillPolygon({{s * 0.5f, s * 0.04f}, {s * 0.96f, s * 0.9f}, {s * 0.5f, s * 0.7f}, {s * 0.04f, s * 0.9f}}, Color::Hex(0x7A1410));
    c.FillPolygon({{s * 0.5f, s * 0.14f}, {s * 0.84f, s * 0.8f}, {s * 0.5f, s * 0.64f}, {s * 0.16f, s * 0.8f}}, Color::Hex(0xF0503C));
    return c;
}

Canvas ArrowBody(int w, int h) {
    Canvas c(w, h);
    float W = float(w), H = float(h);
    // The radius is half of the bar's width, which makes the ends fully round. Both colours are
    // those of ArrowHead, so the two pieces match.
    c.FillRoundRect(W * 0.2f, 0, W * 0.6f, H, W * 0.3f, Color::Hex(0x7A1410));
    c.FillRoundRect(W * 0.32f, H * 0.08f, W * 0.36f, H * 0.84f, W * 0.18f, Color::Hex(0xF0503C));
    return c;
}

Canvas Portrait(const std::string& name, int w, int h) {
    Random r(HashId(name));
    Palette p = PaletteOf(FactionOfId(name));
    if (FactionOfId(name) == FactionArt::Neutral) {
        // These repeat the main colours of the five factions in PaletteOf; a change there does not
        // reach this table.
        static const uint32_t tints[] = {0xC8382C, 0x3E9B47, 0x5B3F72, 0x2F6FC0, 0xE0B12E};
        // A name without a faction prefix would come out grey, so its hash picks one of the five
        // tints, and the light and dark shades are derived from it.
        Color t = Color::Hex(tints[HashId(name) % 5]);
        p = {t, Lighten(t, 0.4f), Darken(t, 0.55f)};
    }
    Canvas c(w, h);
    c.VerticalGradient(0, 0, float(w), float(h), Mix(p.main, p.dark, 0.4f), Darken(p.dark, 0.4f));
    c.RadialGlow(w * 0.5f, h * 0.35f, w * 0.6f, p.light.WithAlpha(0.5f), p.light.WithAlpha(0));
    // The feet lie just below the lower edge and the top at about 0.07 of the height, so the
    // figure fills the picture.
    Figure(c, w * 0.5f, h * 1.02f, h * 0.95f, Mix(Color::Hex(0x0C0A10), p.dark, 0.3f), Lighten(p.light, 0.3f), r);
    c.Vignette(0.5f);
    return c;
}

Canvas SlotFrame(int w, int h) {
    Canvas c(w, h);
    c.FillRoundRect(4, 4, w - 8.0f, h - 8.0f, 18, Color{1, 1, 1, 0.06f});
    c.StrokeRoundRect(4, 4, w - 8.0f, h - 8.0f, 18, 4, Color::Hex(0xF4E4C0, 0.35f));
    return c;
}

Canvas Glow(int size, Color col) {
    Canvas c(size, size);
    // Fades to the same colour at zero alpha, so the hue does not drift towards black at the edge.
    c.RadialGlow(size / 2.0f, size / 2.0f, size / 2.0f, col, col.WithAlpha(0));
    return c;
}

Canvas Emblem(bool victory, int size) {
    Canvas c(size, size);
    float s = float(size);
    Color glow = victory ? Color::Hex(0xFFD34D) : Color::Hex(0xC8382C);
    c.RadialGlow(s / 2, s / 2, s * 0.5f, glow.WithAlpha(0.55f), glow.WithAlpha(0));
    Palette p = victory ? Palette{Color::Hex(0xE0B12E), Color::Hex(0xFFF1B0), Color::Hex(0x7A5A14)}
                        : Palette{Color::Hex(0x8A2A22), Color::Hex(0xE05A4A), Color::Hex(0x3A0E0A)};
    Shield(c, s / 2, s * 0.48f, s * 0.62f, p);
    if (!victory) {
        // The crack down the shield.
        c.Line(s * 0.47f, s * 0.2f, s * 0.53f, s * 0.38f, s * 0.03f, Color::Hex(0x0B0B10));
        c.Line(s * 0.53f, s * 0.38f, s * 0.45f, s * 0.55f, s * 0.03f, Color::Hex(0x0B0B10));
        c.Line(s * 0.45f, s * 0.55f, s * 0.52f, s * 0.78f, s * 0.03f, Color::Hex(0x0B0B10));
    } else {
        // Rays behind a victor's shield.
        for (int i = 0; i < 12; ++i) {
            // Twelve rays, 30 degrees apart, between 0.36 and 0.47 of the size from the centre and
            // so inside the glow, which ends at 0.5.
            float a = i * 2 * kPi / 12;
            c.Line(s / 2 + std::cos(a) * s * 0.36f, s / 2 + std::sin(a) * s * 0.36f, s / 2 + std::cos(a) * s * 0.47f,
                   s / 2 + std::sin(a) * s * 0.47f, s * 0.02f, Color::Hex(0xFFF1B0, 0.8f));
        }
    }
    return c;
}

}  // namespace fb::assetgen
