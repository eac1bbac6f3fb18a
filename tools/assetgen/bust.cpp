/*
 * Turns a speaker's name into a small set of colours and options, then paints a head-and-shoulders
 * portrait from it. LookOf holds the per-character choices and Bust reads only the look it is
 * given, so a new character needs a row in LookOf and no new drawing unless it wears something
 * new. Bust paints back to front on one canvas, from the backdrop through shoulders and face to
 * the headwear, so the order of its calls is the layering.
 */
#include "bust.h"

namespace fb::assetgen {

// The braces fill BustLook in field order: backdrop, cloak, skin, trim, headwear, glowingEyes,
// beard. A row ending in "false, true" therefore has a beard but plain eyes. Names must match byte
// for byte, accents included.
BustLook LookOf(const std::string& name) {
    const Color fair = Color::Hex(0xE9C7A5), tan = Color::Hex(0xC99A72), pale = Color::Hex(0xCFC8C4), ash = Color::Hex(0x9C96A6);
    if (name == "Rowan") return {Color::Hex(0xF7DE86), Color::Hex(0x3C5A8A), tan, Color::Hex(0xE0B12E), Headwear::Hair};
    if (name == "Maelis") return {Color::Hex(0xFFF1C2), Color::Hex(0xE8E0CC), fair, Color::Hex(0xE0B12E), Headwear::Hood};
    if (name == "Morvëk")
        return {Color::Hex(0xF08A5D), Color::Hex(0x6B1410), tan, Color::Hex(0x2A2A2A), Headwear::HornedHelm, false, true};
    if (name == "Tissane") return {Color::Hex(0xFFB05D), Color::Hex(0xA8302A), fair, Color::Hex(0xF0C040), Headwear::WildHair};
    if (name == "Kaldo")
        return {Color::Hex(0x83B7F0), Color::Hex(0x15345C), pale, Color::Hex(0x9FD8E8), Headwear::Hood, false, true};
    if (name == "Doskä") return {Color::Hex(0x9A7ACC), Color::Hex(0x24172F), ash, Color::Hex(0x7A7A88), Headwear::Crown, true};
    if (name == "Hárbein") return {Color::Hex(0xA98BC4), Color::Hex(0x2E2A38), pale, Color::Hex(0xC9B26A), Headwear::Helm, true};
    // A misspelt name ends up here and still gets a portrait, so a typo shows only as a grey
    // picture.
    return {Color::Hex(0xD0D0D0), Color::Hex(0x4A4A4A), fair, Color::Hex(0x9A9A9A), Headwear::Hair};
}

Canvas Bust(const BustLook& k, int w, int h) {
    Canvas c(w, h);
    const float W = float(w), H = float(h);
    c.VerticalGradient(0, 0, W, H, Mix(k.backdrop, k.cloak, 0.35f), Darken(k.cloak, 0.6f));
    c.RadialGlow(W * 0.5f, H * 0.38f, W * 0.62f, k.backdrop.WithAlpha(0.65f), k.backdrop.WithAlpha(0));

    // Proportions on a 480 x 600 frame, scaled to the canvas.
    const float u = W / 480.0f, cx = W * 0.5f;
    // X takes an offset from the centre line, so X(-30) is 210 at width 480. Y counts from the top
    // and, having no offset, also scales vertical radii.
    auto X = [&](float dx) { return cx + dx * u; };
    auto Y = [&](float y) { return y * H / 600.0f; };
    const Color hair = Darken(k.cloak, 0.35f);
    // Hair or hood behind the head.
    if (k.headwear == Headwear::Hood) c.FillEllipse(cx, Y(255), 104 * u, Y(125), 0, Darken(k.cloak, 0.15f));
    // Seven tufts fan out as a runs from -1.3 to 1.28, which puts them from 104 left to about 102
    // right of centre. The odd ones hang 14 lower, and the face painted later covers their inner
    // parts.
    if (k.headwear == Headwear::WildHair)
        for (int i = 0; i < 7; ++i) {
            float a = -1.3f + i * 0.43f;
            c.FillEllipse(X(80 * a), Y(250 + (i % 2) * 14), 40 * u, Y(85), a * 0.4f, Color::Hex(0xB8401E));
        }
    // Shoulders, collar and neck.
    c.FillRect(X(-30), Y(310), 60 * u, Y(110), Darken(k.skin, 0.18f));
    // The ellipse's top lies at 395, so it hides the end of the neck at 420. Its lower part runs
    // off the canvas, where Blend drops it.
    c.FillEllipse(cx, Y(575), 225 * u, Y(180), 0, k.cloak);
    // The smaller ellipse in the neck's colour, painted next, leaves only a ring of this one
    // visible as the collar.
    c.FillEllipse(cx, Y(412), 80 * u, Y(22), 0, k.trim);
    c.FillEllipse(cx, Y(410), 64 * u, Y(15), 0, Darken(k.skin, 0.18f));
    // The face.
    c.FillEllipse(cx, Y(250), 70 * u, Y(88), 0, k.skin);
    c.FillEllipse(X(-14), Y(232), 36 * u, Y(42), 0, Lighten(k.skin, 0.15f).WithAlpha(0.45f));
    // The factor s mirrors each feature about the centre line. The glow has to come before the eye
    // or it would wash over it.
    for (float s : {-1.0f, 1.0f}) {
        if (k.glowingEyes) c.RadialGlow(X(s * 28), Y(248), 26 * u, k.backdrop.WithAlpha(0.9f), k.backdrop.WithAlpha(0));
        c.FillEllipse(X(s * 28), Y(248), 10 * u, Y(6), 0, k.glowingEyes ? Lighten(k.backdrop, 0.6f) : Color::Hex(0x2A1E18));
        c.Line(X(s * 16), Y(232), X(s * 42), Y(229), 4 * u, Darken(hair, 0.2f));
    }
    c.Line(X(-4), Y(262), X(-8), Y(280), 3 * u, Darken(k.skin, 0.25f));
    c.Line(X(-16), Y(300), X(16), Y(300), 3.5f * u, Darken(k.skin, 0.35f));
    // The beard's upper edge lies at 292 in the middle, so it paints over the mouth line at 300.
    if (k.beard)
        c.FillPolygon({{X(-64), Y(282)}, {X(-18), Y(292)}, {X(18), Y(292)}, {X(64), Y(282)}, {X(30), Y(372)}, {X(-30), Y(372)}},
                      k.headwear == Headwear::Hood ? Color::Hex(0xDADDE0) : Color::Hex(0x3A2418));
    // What sits on the head.
    switch (k.headwear) {
        case Headwear::Hair:
            c.FillEllipse(cx, Y(190), 74 * u, Y(42), 0, hair);
            c.FillEllipse(X(-55), Y(222), 22 * u, Y(40), 0.3f, hair);
            c.FillEllipse(X(55), Y(222), 22 * u, Y(40), -0.3f, hair);
            break;
        case Headwear::WildHair:
            c.FillEllipse(cx, Y(188), 78 * u, Y(44), 0, Color::Hex(0xC8502A));
            break;
        case Headwear::Hood:
            // The first five points trace the outside of the hood and the last three come back
            // along the face opening, which leaves the face uncovered.
            c.FillPolygon({{X(-104), Y(345)}, {X(-88), Y(175)}, {cx, Y(120)}, {X(88), Y(175)}, {X(104), Y(345)}, {X(74), Y(250)},
                           {cx, Y(170)}, {X(-74), Y(250)}},
                          k.cloak);
            c.Line(X(-74), Y(250), cx, Y(170), 4 * u, k.trim);
            c.Line(cx, Y(170), X(74), Y(250), 4 * u, k.trim);
            break;
        case Headwear::HornedHelm:
        case Headwear::Helm:
            // The dome reaches down to 247 in the middle and so covers the brows, which were drawn
            // at about 230.
            c.FillEllipse(cx, Y(195), 78 * u, Y(52), 0, Darken(k.trim, 0.3f));
            c.FillRect(X(-78), Y(195), 156 * u, Y(30), Darken(k.trim, 0.3f));
            c.Line(X(-78), Y(225), X(78), Y(225), 5 * u, k.trim);
            if (k.headwear == Headwear::HornedHelm)
                for (float s : {-1.0f, 1.0f})
                    c.FillPolygon({{X(s * 50), Y(175)}, {X(s * 135), Y(85)}, {X(s * 78), Y(200)}}, Color::Hex(0xE8DCC0));
            else
                c.FillRect(X(-6), Y(150), 12 * u, Y(95), Darken(k.trim, 0.5f));
            break;
        case Headwear::Crown: {
            c.FillEllipse(cx, Y(192), 74 * u, Y(40), 0, hair);
            std::vector<Point> crown{{X(-66), Y(190)}};
            // Even steps are tips at 112 and odd ones notches at 150, giving three tips at -66, 0
            // and 66.
            for (int i = 0; i <= 4; ++i) crown.push_back({X(-66 + i * 33), Y(i % 2 ? 150 : 112)});
            crown.push_back({X(66), Y(190)});
            crown.push_back({cx, Y(172)});  // hollow in the middle
            c.FillPolygon(crown, k.trim);
            break;
        }
    }
    c.Vignette(0.45f);
    return c;
}

}  // namespace fb::assetgen
