#pragma once
// Small value types of the platform layer: colours, rectangles and 2-D affine maps (the vectors
// are in engine/core/vec.h).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/vec.h"

namespace fb::engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    uint8_t R8() const { return To8(r); }
    uint8_t G8() const { return To8(g); }
    uint8_t B8() const { return To8(b); }
    uint8_t A8() const { return To8(a); }

private:
    static uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};

// Axis-aligned rectangle: the lower-left corner and the size (y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// 2-D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 RotateDeg(float deg) {
        float r = deg * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translation * rotation * scale.
    static Affine2 Trs(Vec2 t, float deg, Vec2 s) {
        float r = deg * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    Affine2 Inverse() const {
        float det = Determinant();
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Vec2 Translation() const { return {tx, ty}; }
};

// Splits an affine map into translation, rotation (degrees) and scale, the way a transform holds
// it. A mirrored map (negative determinant) puts the sign on x when `preferMirrorX`, else on y.
struct Trs2 {
    Vec2 position;
    float rotationDeg = 0;
    Vec2 scale{1, 1};
};
inline Trs2 Decompose(const Affine2& m, bool preferMirrorX = true) {
    Trs2 out;
    out.position = {m.tx, m.ty};
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float det = m.Determinant();
    if (sx == 0) {
        out.scale = {0, std::sqrt(m.c * m.c + m.d * m.d)};
        out.rotationDeg = std::atan2(-m.c, m.d) * kRadToDeg;
        return out;
    }
    float rot = std::atan2(m.b, m.a);
    float sy = det / sx;
    if (det < 0 && preferMirrorX) {
        // Same map with the mirror on x: R(rot) S(sx, sy) = R(rot + 180) S(-sx, -sy).
        rot += kPi;
        sx = -sx;
        sy = -sy;
    }
    float deg = rot * kRadToDeg;
    while (deg > 180.0f) deg -= 360.0f;
    while (deg <= -180.0f) deg += 360.0f;
    out.rotationDeg = deg;
    out.scale = {sx, sy};
    return out;
}

}  // namespace fb::engine
