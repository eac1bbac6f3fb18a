#pragma once
// Row kernels of the headless compositor. Pixels are 0xAARRGGBB; sources are premultiplied; the
// target is opaque (its alpha stays 0xFF). Every kernel gives exactly the result of its scalar
// form below (same rounding), whichever instruction set runs it: SSE2 everywhere on x86-64, AVX2
// where the processor has it.
#include <cstdint>
#include <string>

namespace fb::engine::blend {

// x / 255 rounded to nearest, and truncated, for x <= 255 * 255.
constexpr uint32_t DivRound(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
constexpr uint32_t DivFloor(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// How a source pixel is tinted before it is laid over the target: the colour channels by the
// tint's colour, then all four by the alpha. A grey tint is one rounded factor on the colours.
struct Tint {
    uint32_t r = 255, g = 255, b = 255, alpha = 255;
    bool Plain() const { return r == 255 && g == 255 && b == 255 && alpha == 255; }
};

// The tinted source pixel, premultiplied.
constexpr uint32_t TintPixel(uint32_t p, Tint t) {
    uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (t.r == t.g && t.g == t.b) {
        uint32_t k = DivFloor(t.r * t.alpha);
        uint32_t na = t.r == 255 ? DivRound(a * t.alpha) : DivFloor(a * t.alpha);
        return (na << 24) | (DivRound(r * k) << 16) | (DivRound(g * k) << 8) | DivRound(b * k);
    }
    return (DivFloor(a * t.alpha) << 24) | (DivFloor(DivFloor(r * t.r) * t.alpha) << 16) |
           (DivFloor(DivFloor(g * t.g) * t.alpha) << 8) | DivFloor(DivFloor(b * t.b) * t.alpha);
}

// Source over target for one premultiplied pixel.
constexpr uint32_t Over(uint32_t d, uint32_t s) {
    uint32_t ia = 255 - (s >> 24);
    uint32_t r = DivRound(((d >> 16) & 0xFF) * ia), g = DivRound(((d >> 8) & 0xFF) * ia), b = DivRound((d & 0xFF) * ia);
    return (s + ((r << 16) | (g << 8) | b)) | 0xFF000000u;
}

// d[i] = Over(d[i], s[i]).
void OverRow(uint32_t* d, const uint32_t* s, int n);
// d[i] = Over(d[i], TintPixel(s[i], tint)).
void OverRowTinted(uint32_t* d, const uint32_t* s, int n, Tint tint);
// d[i] = Over(d[i], colour), `colour` premultiplied.
void FillRow(uint32_t* d, int n, uint32_t colour);

// out[i] = the pixel rgba[4 i .. 4 i + 3] (bytes r, g, b, a) premultiplied, as 0xAARRGGBB: each
// colour c becomes DivFloor(c * a).
void PremultiplyRow(const uint8_t* rgba, uint32_t* out, int n);
void PremultiplyRowScalar(const uint8_t* rgba, uint32_t* out, int n);

// The plain scalar loops, for comparison in tests.
void OverRowScalar(uint32_t* d, const uint32_t* s, int n);
void OverRowTintedScalar(uint32_t* d, const uint32_t* s, int n, Tint tint);
void FillRowScalar(uint32_t* d, int n, uint32_t colour);

// The instruction set the kernels use ("avx2", "sse2" or "scalar").
const char* KernelName();
// Tests: runs the kernels of another instruction set; false when this processor lacks it.
bool SelectKernels(const std::string& name);

}  // namespace fb::engine::blend
