#pragma once
// Sampling a picture drawn turned or resized: the box and rounded pose of a drawing, the inverse
// of its axes and how much it shrinks the picture, the float bilinear sample of the kept copies,
// and the row sampler that direct drawing writes premultiplied 0xAARRGGBB pixels with.
#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/sdl/math.h"

namespace fb::engine {

// The box a turned or resized picture is drawn in and the rounded pose that names its copies:
// angles to a quarter degree and sizes to a pixel, so that a card that only moves keeps its copy.
// An upright (exact) drawing fills its box; a turned one gets a pixel of margin for its smoothed edges.
struct TurnedPose {
    int w = 0, h = 0;
    int angle = 0, width = 0, height = 0;  // quarter degrees; the x axis's length (twice, + 1 when mirrored); the y axis's
    size_t Bytes() const { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }
};
// The pose of a picture drawn with axes ax (its rows) and dv (its columns, downwards), in pixels.
TurnedPose PoseOf(Vec2 ax, Vec2 dv, bool exact);

// A pixel-grid offset q from the drawing's centre lies at (i00 qx + i01 qy, i10 qx + i11 qy) in
// the picture, each in [-0.5, 0.5] inside it.
struct TurnedMapping {
    float i00 = 0, i01 = 0, i10 = 0, i11 = 0;
    float lenX = 0, lenY = 0;  // the axes' lengths in pixels
    float shrink = 1;          // texels of the picture per pixel, along the axis it shrinks most
};
TurnedMapping MapTurned(Vec2 ax, Vec2 dv, int pictureW, int pictureH);
// Samples per pixel along each axis for a picture shrunk `shrink` times: 2 x 2 below two thirds of
// its size, 3 x 3 below a third, so that thin lines do not flicker.
int SamplesPerAxis(float shrink);

// A bilinear sample of the premultiplied picture (texels clamped to the part `r`): the weights
// of the columns u0, u0 + 1 are 1 - fu, fu and of the rows v0, v0 + 1 are 1 - fv, fv. Adds the
// sample (premultiplied r, g, b in 0..255, alpha in 0..1) to acc. The SSE2 form does the same
// float operations in the same order on the four channels at once, so the results agree.
#if defined(__SSE2__)
inline __m128 TexelPremultiplied(const SDL_Surface* s, const SDL_Rect& r, int x, int y) {
    x = std::clamp(x, 0, r.w - 1);
    y = std::clamp(y, 0, r.h - 1);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                       static_cast<size_t>(r.x + x) * 4;
    uint32_t raw;
    std::memcpy(&raw, p, 4);
    const __m128i zero = _mm_setzero_si128();
    __m128 f = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(raw)), zero), zero));
    __m128 a = _mm_mul_ps(_mm_shuffle_ps(f, f, _MM_SHUFFLE(3, 3, 3, 3)), _mm_set1_ps(1.0f / 255.0f));
    // Premultiplied, so that transparent texels add no colour; the alpha lane holds a itself.
    const __m128 alphaLane = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    return _mm_or_ps(_mm_and_ps(alphaLane, a), _mm_andnot_ps(alphaLane, _mm_mul_ps(f, a)));
}

inline void AddBilinear(const SDL_Surface* s, const SDL_Rect& r, int u0, int v0, float fu, float fv, float acc[4]) {
    __m128 t00 = TexelPremultiplied(s, r, u0, v0), t10 = TexelPremultiplied(s, r, u0 + 1, v0);
    __m128 t01 = TexelPremultiplied(s, r, u0, v0 + 1), t11 = TexelPremultiplied(s, r, u0 + 1, v0 + 1);
    const __m128 wu = _mm_set1_ps(fu), iu = _mm_set1_ps(1 - fu), wv = _mm_set1_ps(fv), iv = _mm_set1_ps(1 - fv);
    __m128 top = _mm_add_ps(_mm_mul_ps(t00, iu), _mm_mul_ps(t10, wu));
    __m128 bottom = _mm_add_ps(_mm_mul_ps(t01, iu), _mm_mul_ps(t11, wu));
    __m128 sum = _mm_add_ps(_mm_mul_ps(top, iv), _mm_mul_ps(bottom, wv));
    _mm_storeu_ps(acc, _mm_add_ps(_mm_loadu_ps(acc), sum));
}
#else
inline void Texel(const SDL_Surface* s, const SDL_Rect& r, int x, int y, float out[4]) {
    x = std::clamp(x, 0, r.w - 1);
    y = std::clamp(y, 0, r.h - 1);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                       static_cast<size_t>(r.x + x) * 4;
    float a = p[3] * (1.0f / 255.0f);
    out[0] = p[0] * a;  // premultiplied, so that transparent texels add no colour
    out[1] = p[1] * a;
    out[2] = p[2] * a;
    out[3] = a;
}

inline void AddBilinear(const SDL_Surface* s, const SDL_Rect& r, int u0, int v0, float fu, float fv, float acc[4]) {
    float t00[4], t10[4], t01[4], t11[4];
    Texel(s, r, u0, v0, t00);
    Texel(s, r, u0 + 1, v0, t10);
    Texel(s, r, u0, v0 + 1, t01);
    Texel(s, r, u0 + 1, v0 + 1, t11);
    for (int c = 0; c < 4; ++c)
        acc[c] += (t00[c] * (1 - fu) + t10[c] * fu) * (1 - fv) + (t01[c] * (1 - fu) + t11[c] * fu) * fv;
}
#endif

// One turned or resized drawing of a picture, sampled from a padded premultiplied level of it.
// Pixel (x, y) of the w x h box centred on the picture has the centre
// q = (x + 0.5 - w / 2, y + 0.5 - h / 2), placed in the picture by the mapping.
struct TurnedSampler {
    const uint8_t* base;  // the padded level: texel (u, v) at base + (v + 1) * pitch + (u + 1) * 4
    size_t pitch;
    float sw, sh;  // the picture's size in the level's texels
    int w, h;
    float i00, i01, i10, i11, lenX, lenY;
    bool exact;
    int ss;               // samples per pixel along each axis (1, 2 or 3)
    float offS[9], offT[9];  // the samples' offsets from the pixel centre, in picture units
    float marginS, marginT;  // how far inside the picture a pixel centre is when all of it is drawn plainly

    // Set up for a drawing with `mapping` in a w x h box, from `level` (padded, 0xAARRGGBB) where the
    // picture spans sw x sh texels and is shrunk `shrink` times.
    static TurnedSampler For(const TurnedMapping& mapping, int w, int h, bool exact, const SDL_Surface* level, float sw, float sh,
                             float shrink);
    // The columns of row y that can have any cover: [x0, x1).
    void Span(int y, int& x0, int& x1) const;
    // The columns [ia, ib) of x0 .. x1 - 1 in row y whose every sample lies inside the picture,
    // with the whole pixel covered.
    void Inner(int y, int x0, int x1, int& ia, int& ib) const;
    // Writes the premultiplied pixels x0 .. x1 - 1 of row y to out.
    void Row(int y, int x0, int x1, uint32_t* out) const;

private:
    uint32_t Sample(int32_t u, int32_t v) const;
#if defined(__SSE2__)
    void Sample4(const int32_t* u, const int32_t* v, __m128i& lo, __m128i& hi) const;
    uint32_t MeanOf9(const int32_t* u, const int32_t* v) const;
    uint32_t MeanOf4(const int32_t* u, const int32_t* v) const;
#endif
    uint32_t EdgePixel(float cs, float ct) const;
};

}  // namespace fb::engine
