#include "engine/sdl/turned_sampler.h"

#include <cmath>

#include "engine/sdl/blend.h"
#include "engine/sdl/renderer.h"

namespace fb::engine {

TurnedPose PoseOf(Vec2 ax, Vec2 dv, bool exact) {
    TurnedPose p;
    if (exact) {
        p.w = std::max(1, static_cast<int>(std::lround(ax.Length())));
        p.h = std::max(1, static_cast<int>(std::lround(dv.Length())));
    } else {
        p.w = static_cast<int>(std::ceil(std::abs(ax.x) + std::abs(dv.x))) + 2;
        p.h = static_cast<int>(std::ceil(std::abs(ax.y) + std::abs(dv.y))) + 2;
    }
    p.angle = static_cast<int>(std::lround(std::atan2(ax.y, ax.x) * kRadToDeg * 4));
    p.width = static_cast<int>(std::lround(ax.Length())) * 2 + (ax.x * dv.y - ax.y * dv.x < 0 ? 1 : 0);
    p.height = static_cast<int>(std::lround(dv.Length()));
    return p;
}

TurnedMapping MapTurned(Vec2 ax, Vec2 dv, int pictureW, int pictureH) {
    TurnedMapping m;
    float det = ax.x * dv.y - ax.y * dv.x;
    if (det == 0) det = 1e-6f;
    m.i00 = dv.y / det;
    m.i01 = -dv.x / det;
    m.i10 = -ax.y / det;
    m.i11 = ax.x / det;
    m.lenX = ax.Length();
    m.lenY = dv.Length();
    m.shrink = std::max(static_cast<float>(pictureW) / std::max(m.lenX, 1.0f), static_cast<float>(pictureH) / std::max(m.lenY, 1.0f));
    return m;
}

int SamplesPerAxis(float shrink) { return shrink > 3.0f ? 3 : shrink > 1.5f ? 2 : 1; }

namespace {

// Linear blend of two premultiplied pixels, f / 256 of b (f in 0..255), two channels at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

inline uint32_t Mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t rb = ((a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) + 0x00020002u) >> 2;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                         ((d >> 8) & 0x00FF00FFu) + 0x00020002u) >> 2;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// The rounded mean of n premultiplied pixels (n <= 9, so a channel's sum stays below 2^16).
inline uint32_t Mean(const uint32_t* p, int n) {
    if (n == 1) return p[0];
    if (n == 4) return Mean4(p[0], p[1], p[2], p[3]);
    uint32_t rb = 0, ag = 0;
    for (int i = 0; i < n; ++i) {
        rb += p[i] & 0x00FF00FFu;
        ag += (p[i] >> 8) & 0x00FF00FFu;
    }
    const uint32_t half = static_cast<uint32_t>(n / 2), un = static_cast<uint32_t>(n);
    const uint32_t b = ((rb & 0xFFFFu) + half) / un, r = ((rb >> 16) + half) / un;
    const uint32_t g = ((ag & 0xFFFFu) + half) / un, a = ((ag >> 16) + half) / un;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline int32_t Round(float x) {
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(x));  // to nearest
#else
    return static_cast<int32_t>(std::lround(x));
#endif
}

inline int32_t Fixed(float x) { return Round(x * 65536.0f); }

// x0 .. x1 - 1 of the columns where |c0 + d x| <= m, with x the column (clipped to [lo, hi)).
inline void Within(float c0, float d, float m, int& lo, int& hi, bool outer) {
    if (std::abs(d) < 1e-9f) {
        if (std::abs(c0) > m) hi = lo;
        return;
    }
    float a = (-m - c0) / d, b = (m - c0) / d;
    if (a > b) std::swap(a, b);
    // A pixel of slack: outer spans grow by it, inner ones shrink by it.
    const float lim = 1e6f;
    a = std::clamp(a, -lim, lim);
    b = std::clamp(b, -lim, lim);
    if (outer) {
        lo = std::max(lo, static_cast<int>(std::floor(a)) - 1);
        hi = std::min(hi, static_cast<int>(std::ceil(b)) + 2);
    } else {
        lo = std::max(lo, static_cast<int>(std::ceil(a)) + 1);
        hi = std::min(hi, static_cast<int>(std::floor(b)));
    }
    if (hi < lo) hi = lo;
}

// The bilinear sample at u, v (16.16 texels) of a padded level: texel (u, v) at
// base + (v + 1) * pitch + (u + 1) * 4.
inline uint32_t SampleAt(const uint8_t* base, size_t pitch, int32_t u, int32_t v) {
    u += 128;
    v += 128;
    const int u0 = (u >> 16) + 1, v0 = (v >> 16) + 1;
    const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFF, fv = (static_cast<uint32_t>(v) >> 8) & 0xFF;
    const uint32_t* r0 = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(v0) * pitch) + u0;
    const uint32_t* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + pitch);
    return Lerp(Lerp(r0[0], r0[1], fu), Lerp(r1[0], r1[1], fu), fv);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define FB_SAMPLER_AVX2 1
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {

// Eight bilinear samples at the 16.16 texel places U, V of the padded level, as
// TurnedSampler::Sample gives them (the same integer steps, lane by lane), widened to 16 bits a
// channel: lanes 0, 1 and 4, 5 in lo; 2, 3 and 6, 7 in hi.
struct Gather {
    const int* texels;
    __m256i rowTexels;

    void Sample8(__m256i U, __m256i V, __m256i& lo, __m256i& hi) const {
        const __m256i one = _mm256_set1_epi32(1), half = _mm256_set1_epi32(128), byte = _mm256_set1_epi32(0xFF);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i uu = _mm256_add_epi32(U, half), vv = _mm256_add_epi32(V, half);
        const __m256i u0 = _mm256_add_epi32(_mm256_srai_epi32(uu, 16), one), v0 = _mm256_add_epi32(_mm256_srai_epi32(vv, 16), one);
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(v0, rowTexels), u0);
        const __m256i below = _mm256_add_epi32(at, rowTexels);
        const __m256i t00 = _mm256_i32gather_epi32(texels, at, 4);
        const __m256i t01 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(at, one), 4);
        const __m256i t10 = _mm256_i32gather_epi32(texels, below, 4);
        const __m256i t11 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(below, one), 4);
        __m256i fuLo, fuHi, fvLo, fvHi;
        Spread(_mm256_and_si256(_mm256_srli_epi32(uu, 8), byte), fuLo, fuHi);
        Spread(_mm256_and_si256(_mm256_srli_epi32(vv, 8), byte), fvLo, fvHi);
        lo = Lerp16(Lerp16(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t01, zero), fuLo),
                    Lerp16(_mm256_unpacklo_epi8(t10, zero), _mm256_unpacklo_epi8(t11, zero), fuLo), fvLo);
        hi = Lerp16(Lerp16(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t01, zero), fuHi),
                    Lerp16(_mm256_unpackhi_epi8(t10, zero), _mm256_unpackhi_epi8(t11, zero), fuHi), fvHi);
    }
    // (x (256 - f) + y f + 128) >> 8 stays below 2^16, so 16-bit lanes hold it exactly.
    static __m256i Lerp16(__m256i x, __m256i y, __m256i f) {
        const __m256i g = _mm256_sub_epi16(_mm256_set1_epi16(256), f);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, g), _mm256_mullo_epi16(y, f)), _mm256_set1_epi16(128)), 8);
    }
    // Each lane's weight (32 bits) in the four 16-bit channels of its sample, as unpacked above.
    static void Spread(__m256i f, __m256i& lo, __m256i& hi) {
        const __m256i twice = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
        lo = _mm256_unpacklo_epi32(twice, twice);
        hi = _mm256_unpackhi_epi32(twice, twice);
    }
};

Gather GatherFrom(const uint8_t* base, size_t pitch) {
    return {reinterpret_cast<const int*>(base), _mm256_set1_epi32(static_cast<int>(pitch / 4))};
}

// The row's pixels eight at a time, one sample each, from u, v stepping by du, dv. Returns how many
// of the n pixels it wrote (a multiple of eight); the rest are left.
int SampleRow(const uint8_t* base, size_t pitch, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out) {
    const Gather g = GatherFrom(base, pitch);
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(step, _mm256_set1_epi32(du)));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(step, _mm256_set1_epi32(dv)));
    const __m256i dU = _mm256_set1_epi32(8 * du), dV = _mm256_set1_epi32(8 * dv);
    int i = 0;
    for (; i + 8 <= n; i += 8, U = _mm256_add_epi32(U, dU), V = _mm256_add_epi32(V, dV)) {
        __m256i lo, hi;
        g.Sample8(U, V, lo, hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// The row's pixels two at a time, each the rounded mean of its four samples (at u[k], v[k] for
// the first, stepping by du, dv), as Mean4 of four Sample calls. Returns how many it wrote.
int MeanOf4Row(const uint8_t* base, size_t pitch, const int32_t* u, const int32_t* v, int32_t du, int32_t dv, int n,
               uint32_t* out) {
    const Gather g = GatherFrom(base, pitch);
    __m256i U = _mm256_setr_epi32(u[0], u[1], u[2], u[3], u[0] + du, u[1] + du, u[2] + du, u[3] + du);
    __m256i V = _mm256_setr_epi32(v[0], v[1], v[2], v[3], v[0] + dv, v[1] + dv, v[2] + dv, v[3] + dv);
    const __m256i dU = _mm256_set1_epi32(2 * du), dV = _mm256_set1_epi32(2 * dv), two = _mm256_set1_epi16(2);
    int i = 0;
    for (; i + 2 <= n; i += 2, U = _mm256_add_epi32(U, dU), V = _mm256_add_epi32(V, dV)) {
        __m256i lo, hi;
        g.Sample8(U, V, lo, hi);
        __m256i sum = _mm256_add_epi16(lo, hi);
        sum = _mm256_add_epi16(sum, _mm256_srli_si256(sum, 8));
        const __m256i mean = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(sum, two), 2), _mm256_setzero_si256());
        out[i] = static_cast<uint32_t>(_mm256_extract_epi32(mean, 0));
        out[i + 1] = static_cast<uint32_t>(_mm256_extract_epi32(mean, 4));
    }
    return i;
}

// The row's pixels, each the rounded mean of its nine samples (at u[k], v[k] for the first,
// stepping by du, dv), as MeanOf9: eight gathered, the ninth alone. Returns how many it wrote (n).
int MeanOf9Row(const uint8_t* base, size_t pitch, const int32_t* u, const int32_t* v, int32_t du, int32_t dv, int n,
               uint32_t* out) {
    const Gather g = GatherFrom(base, pitch);
    __m256i U = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u));
    __m256i V = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
    const __m256i dU = _mm256_set1_epi32(du), dV = _mm256_set1_epi32(dv);
    int32_t u8 = u[8], v8 = v[8];
    for (int i = 0; i < n; ++i, U = _mm256_add_epi32(U, dU), V = _mm256_add_epi32(V, dV), u8 += du, v8 += dv) {
        __m256i lo, hi;
        g.Sample8(U, V, lo, hi);
        const __m256i both = _mm256_add_epi16(lo, hi);
        __m128i sum = _mm_add_epi16(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        const __m128i nine = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(SampleAt(base, pitch, u8, v8))), _mm_setzero_si128());
        sum = _mm_add_epi16(_mm_add_epi16(sum, nine), _mm_set1_epi16(4));
        const __m128i mean = _mm_mulhi_epu16(sum, _mm_set1_epi16(7282));
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mean, _mm_setzero_si128())));
    }
    return n;
}

}  // namespace avx2
#pragma GCC pop_options
#endif

}  // namespace

TurnedSampler TurnedSampler::For(const TurnedMapping& m, int w, int h, bool exact, const SDL_Surface* level, float sw, float sh,
                                 float shrink) {
    TurnedSampler t{};
    t.i00 = m.i00;
    t.i01 = m.i01;
    t.i10 = m.i10;
    t.i11 = m.i11;
    t.lenX = m.lenX;
    t.lenY = m.lenY;
    t.w = w;
    t.h = h;
    t.exact = exact;
    t.base = static_cast<const uint8_t*>(level->pixels);
    t.pitch = static_cast<size_t>(level->pitch);
    t.sw = sw;
    t.sh = sh;
    t.ss = SamplesPerAxis(shrink);
    for (int sy = 0; sy < t.ss; ++sy)
        for (int sx = 0; sx < t.ss; ++sx) {
            const float ox = (sx + 0.5f) / t.ss - 0.5f, oy = (sy + 0.5f) / t.ss - 0.5f;
            t.offS[sy * t.ss + sx] = t.i00 * ox + t.i01 * oy;
            t.offT[sy * t.ss + sx] = t.i10 * ox + t.i11 * oy;
        }
    // How far the outermost samples lie from the pixel centre, in picture units.
    const float reach = 0.5f - 0.5f / static_cast<float>(t.ss);
    const float sampleS = reach * (std::abs(t.i00) + std::abs(t.i01));
    const float sampleT = reach * (std::abs(t.i10) + std::abs(t.i11));
    t.marginS = std::max(exact ? 0.0f : 0.5f / std::max(t.lenX, 1e-6f), sampleS);
    t.marginT = std::max(exact ? 0.0f : 0.5f / std::max(t.lenY, 1e-6f), sampleT);
    return t;
}

// u, v in 16.16 texels of the level, u in [-0.5, sw - 0.5] and v in [-0.5, sh - 0.5].
uint32_t TurnedSampler::Sample(int32_t u, int32_t v) const { return SampleAt(base, pitch, u, v); }

#if defined(__SSE2__)
// Four samples at once, as Sample gives them (the same integer steps, lane by lane), widened
// to 16 bits a channel: samples 0 and 1 in lo, 2 and 3 in hi.
void TurnedSampler::Sample4(const int32_t* u, const int32_t* v, __m128i& lo, __m128i& hi) const {
    alignas(16) uint32_t t00[4], t01[4], t10[4], t11[4];
    int16_t fu[4], fv[4];
    for (int k = 0; k < 4; ++k) {
        const int32_t uu = u[k] + 128, vv = v[k] + 128;
        const int u0 = (uu >> 16) + 1, v0 = (vv >> 16) + 1;
        fu[k] = static_cast<int16_t>((static_cast<uint32_t>(uu) >> 8) & 0xFF);
        fv[k] = static_cast<int16_t>((static_cast<uint32_t>(vv) >> 8) & 0xFF);
        const uint32_t* r0 = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(v0) * pitch) + u0;
        const uint32_t* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + pitch);
        t00[k] = r0[0];
        t01[k] = r0[1];
        t10[k] = r1[0];
        t11[k] = r1[1];
    }
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256), k128 = _mm_set1_epi16(128);
    // (x (256 - f) + y f + 128) >> 8 stays below 2^16, so 16-bit lanes hold it exactly.
    auto lerp = [&](__m128i x, __m128i y, __m128i f) {
        const __m128i g = _mm_sub_epi16(k256, f);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, g), _mm_mullo_epi16(y, f)), k128), 8);
    };
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(t00));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(t01));
    const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(t10));
    const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(t11));
    const __m128i fuLo = _mm_setr_epi16(fu[0], fu[0], fu[0], fu[0], fu[1], fu[1], fu[1], fu[1]);
    const __m128i fuHi = _mm_setr_epi16(fu[2], fu[2], fu[2], fu[2], fu[3], fu[3], fu[3], fu[3]);
    const __m128i fvLo = _mm_setr_epi16(fv[0], fv[0], fv[0], fv[0], fv[1], fv[1], fv[1], fv[1]);
    const __m128i fvHi = _mm_setr_epi16(fv[2], fv[2], fv[2], fv[2], fv[3], fv[3], fv[3], fv[3]);
    lo = lerp(lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), fuLo),
              lerp(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero), fuLo), fvLo);
    hi = lerp(lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), fuHi),
              lerp(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero), fuHi), fvHi);
}

// The rounded mean of nine samples, as Mean of nine Sample calls: the sums stay below 2^12,
// where (x + 4) * 7282 >> 16 is x + 4 divided by 9, rounded down.
uint32_t TurnedSampler::MeanOf9(const int32_t* u, const int32_t* v) const {
    __m128i lo, hi, lo2, hi2;
    Sample4(u, v, lo, hi);
    Sample4(u + 4, v + 4, lo2, hi2);
    __m128i sum = _mm_add_epi16(_mm_add_epi16(lo, hi), _mm_add_epi16(lo2, hi2));
    sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
    const __m128i last = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Sample(u[8], v[8]))), _mm_setzero_si128());
    sum = _mm_add_epi16(_mm_add_epi16(sum, last), _mm_set1_epi16(4));
    const __m128i mean = _mm_mulhi_epu16(sum, _mm_set1_epi16(7282));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mean, _mm_setzero_si128())));
}

// The rounded mean of four samples, as Mean4 of four Sample calls.
uint32_t TurnedSampler::MeanOf4(const int32_t* u, const int32_t* v) const {
    __m128i lo, hi;
    Sample4(u, v, lo, hi);
    __m128i sum = _mm_add_epi16(lo, hi);
    sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
    const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mean, _mm_setzero_si128())));
}
#endif

// A pixel near the picture's edges: its samples clamped to the picture, scaled by its cover.
uint32_t TurnedSampler::EdgePixel(float cs, float ct) const {
    int k = 256;
    if (!exact) {
        const float inside = std::min((0.5f - std::abs(cs)) * lenX, (0.5f - std::abs(ct)) * lenY);
        const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
        if (cover <= 0.0f) return 0;
        k = Round(cover * 256.0f);
    }
    uint32_t s[9];
    const int n = ss * ss;
    for (int i = 0; i < n; ++i) {
        const float u = (std::clamp(cs + offS[i], -0.5f, 0.5f) + 0.5f) * sw - 0.5f;
        const float v = (std::clamp(ct + offT[i], -0.5f, 0.5f) + 0.5f) * sh - 0.5f;
        s[i] = Sample(std::clamp(Fixed(u), -32768, Fixed(sw - 0.5f)), std::clamp(Fixed(v), -32768, Fixed(sh - 0.5f)));
    }
    uint32_t p = Mean(s, n);
    if (k >= 256) return p;
    const uint32_t uk = static_cast<uint32_t>(k);
    return ((((p & 0x00FF00FFu) * uk + 0x00800080u) >> 8) & 0x00FF00FFu) | ((((p >> 8) & 0x00FF00FFu) * uk + 0x00800080u) & 0xFF00FF00u);
}

// The columns of row y that can have any cover: [x0, x1).
void TurnedSampler::Span(int y, int& x0, int& x1) const {
    x0 = 0;
    x1 = w;
    if (exact) return;
    const float qy = y + 0.5f - h * 0.5f, qx0 = 0.5f - w * 0.5f;
    Within(i00 * qx0 + i01 * qy, i00, 0.5f + 0.5f / std::max(lenX, 1e-6f), x0, x1, true);
    Within(i10 * qx0 + i11 * qy, i10, 0.5f + 0.5f / std::max(lenY, 1e-6f), x0, x1, true);
}

// The columns [ia, ib) of x0 .. x1 - 1 in row y whose every sample lies inside the picture,
// with the whole pixel covered.
void TurnedSampler::Inner(int y, int x0, int x1, int& ia, int& ib) const {
    const float qy = y + 0.5f - h * 0.5f, qx0 = 0.5f - w * 0.5f;
    const float cs0 = i00 * qx0 + i01 * qy, ct0 = i10 * qx0 + i11 * qy;  // at column 0
    ia = x0;
    ib = x1;
    Within(cs0, i00, 0.5f - marginS, ia, ib, false);
    Within(ct0, i10, 0.5f - marginT, ia, ib, false);
    ia = std::min(ia, x1);
    ib = std::clamp(ib, ia, x1);
}

// Writes the premultiplied pixels x0 .. x1 - 1 of row y to out.
void TurnedSampler::Row(int y, int x0, int x1, uint32_t* out) const {
    const float qy = y + 0.5f - h * 0.5f, qx0 = 0.5f - w * 0.5f;
    const float cs0 = i00 * qx0 + i01 * qy, ct0 = i10 * qx0 + i11 * qy;  // at column 0
    int ia, ib;
    Inner(y, x0, x1, ia, ib);
    for (int x = x0; x < ia; ++x) out[x - x0] = EdgePixel(cs0 + i00 * x, ct0 + i10 * x);
    if (ib > ia) {
        // Texel coordinates step evenly along the row.
        const float cs = cs0 + i00 * ia, ct = ct0 + i10 * ia;
        const int32_t du = Fixed(i00 * sw), dv = Fixed(i10 * sh);
        uint32_t* o = out + (ia - x0);
        const int n = ib - ia;
        if (ss == 1) {
            int32_t u = Fixed((cs + 0.5f) * sw - 0.5f), v = Fixed((ct + 0.5f) * sh - 0.5f);
            int i = 0;
#if defined(FB_SAMPLER_AVX2)
            if (HasAvx2()) {
                const int done = avx2::SampleRow(base, pitch, u, v, du, dv, n, o);
                i = done;
                u += done * du;
                v += done * dv;
            }
#endif
#if defined(__SSE2__)
            for (; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv) {
                const int32_t us[4] = {u, u + du, u + 2 * du, u + 3 * du}, vs[4] = {v, v + dv, v + 2 * dv, v + 3 * dv};
                __m128i lo, hi;
                Sample4(us, vs, lo, hi);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(lo, hi));
            }
#endif
            for (; i < n; ++i, u += du, v += dv) o[i] = Sample(u, v);
        } else if (ss == 2) {
            int32_t u[4], v[4];
            for (int k = 0; k < 4; ++k) {
                u[k] = Fixed((cs + offS[k] + 0.5f) * sw - 0.5f);
                v[k] = Fixed((ct + offT[k] + 0.5f) * sh - 0.5f);
            }
            int i = 0;
#if defined(FB_SAMPLER_AVX2)
            if (HasAvx2()) {
                i = avx2::MeanOf4Row(base, pitch, u, v, du, dv, n, o);
                for (int k = 0; k < 4; ++k) {
                    u[k] += i * du;
                    v[k] += i * dv;
                }
            }
#endif
            for (; i < n; ++i) {
#if defined(__SSE2__)
                o[i] = MeanOf4(u, v);
#else
                o[i] = Mean4(Sample(u[0], v[0]), Sample(u[1], v[1]), Sample(u[2], v[2]), Sample(u[3], v[3]));
#endif
                for (int k = 0; k < 4; ++k) {
                    u[k] += du;
                    v[k] += dv;
                }
            }
        } else {
            // 3 x 3 samples.
            int32_t u[9], v[9];
            for (int k = 0; k < 9; ++k) {
                u[k] = Fixed((cs + offS[k] + 0.5f) * sw - 0.5f);
                v[k] = Fixed((ct + offT[k] + 0.5f) * sh - 0.5f);
            }
            int i = 0;
#if defined(FB_SAMPLER_AVX2)
            if (HasAvx2()) i = avx2::MeanOf9Row(base, pitch, u, v, du, dv, n, o);
#endif
            for (; i < n; ++i) {
#if defined(__SSE2__)
                o[i] = MeanOf9(u, v);
#else
                uint32_t px[9];
                for (int k = 0; k < 9; ++k) px[k] = Sample(u[k], v[k]);
                o[i] = Mean(px, 9);
#endif
                for (int k = 0; k < 9; ++k) {
                    u[k] += du;
                    v[k] += dv;
                }
            }
        }
    }
    for (int x = ib; x < x1; ++x) out[x - x0] = EdgePixel(cs0 + i00 * x, ct0 + i10 * x);
}

// ---- kept copies of turned pictures ------------------------------------------------------------

const Renderer::Resample* Renderer::Resampled(const PixelSource& px, const SDL_Rect* srcRect, Vec2 ax, Vec2 dv, bool exact) {
    SDL_Surface* s = px.surface;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    SDL_Rect r = srcRect ? *srcRect : SDL_Rect{0, 0, s->w, s->h};
    if (r.w <= 0 || r.h <= 0) return nullptr;
    const TurnedPose pose = PoseOf(ax, dv, exact);
    if (pose.Bytes() > kMaxPoseBytes) return nullptr;
    const int w = pose.w, h = pose.h;
    const CacheKey key{px.id, {0, r.x, r.y, r.w, r.h, w, h, pose.angle, pose.width, pose.height}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const bool direct = Direct();
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d) return nullptr;
    ++resampleMade_;
    SDL_LockSurface(s);
    // Destination pixel centre q (relative to the copy's centre) = sx * ax + ty * dv with sx, ty in
    // [-0.5, 0.5]; solve for (sx, ty), sample the source bilinearly (clamped to its edges), and
    // cover the parallelogram's edges by the pixel's distance to them (one pixel of smoothing).
    const TurnedMapping m = MapTurned(ax, dv, r.w, r.h);
    const float i00 = m.i00, i01 = m.i01, i10 = m.i10, i11 = m.i11, lenX = m.lenX, lenY = m.lenY;
    const int ss = SamplesPerAxis(m.shrink);
    float sampleAt[3];  // sample offsets within a pixel
    for (int k = 0; k < ss; ++k) sampleAt[k] = (k + 0.5f) / ss;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(d->pixels) + static_cast<size_t>(y) * static_cast<size_t>(d->pitch);
        for (int x = 0; x < w; ++x) {
            float qx = x + 0.5f - w * 0.5f, qy = y + 0.5f - h * 0.5f;
            float cs = i00 * qx + i01 * qy, ct = i10 * qx + i11 * qy;
            float cover = 1.0f;
            if (!exact) {
                float inside = std::min((0.5f - std::abs(cs)) * lenX, (0.5f - std::abs(ct)) * lenY);
                cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            }
            uint8_t* o = row + x * 4;
            if (cover <= 0.0f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float px2 = qx + sampleAt[sx] - 0.5f, py2 = qy + sampleAt[sy] - 0.5f;
                    float u = (std::clamp(i00 * px2 + i01 * py2, -0.5f, 0.5f) + 0.5f) * r.w - 0.5f;
                    float v = (std::clamp(i10 * px2 + i11 * py2, -0.5f, 0.5f) + 0.5f) * r.h - 0.5f;
                    int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
                    AddBilinear(s, r, u0, v0, u - u0, v - v0, acc);
                }
            float a = acc[3] / static_cast<float>(ss * ss);
            if (a <= 0.0f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            if (direct) {
                // Premultiplied 0xAARRGGBB, the form the direct blender reads.
                float k = cover / static_cast<float>(ss * ss);
                auto q = [&](float v) { return static_cast<uint32_t>(std::clamp(v * k + 0.5f, 0.0f, 255.0f)); };
                uint32_t A = static_cast<uint32_t>(std::clamp(a * cover * 255.0f + 0.5f, 0.0f, 255.0f));
                uint32_t R = std::min(q(acc[0]), A), G = std::min(q(acc[1]), A), B = std::min(q(acc[2]), A);
                *reinterpret_cast<uint32_t*>(o) = (A << 24) | (R << 16) | (G << 8) | B;
                continue;
            }
            float inv = 1.0f / acc[3];
            o[0] = static_cast<uint8_t>(std::clamp(acc[0] * inv, 0.0f, 255.0f));
            o[1] = static_cast<uint8_t>(std::clamp(acc[1] * inv, 0.0f, 255.0f));
            o[2] = static_cast<uint8_t>(std::clamp(acc[2] * inv, 0.0f, 255.0f));
            o[3] = static_cast<uint8_t>(std::clamp(a * cover * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    SDL_UnlockSurface(s);
    Resample entry{nullptr, nullptr, w, h, frame_};
    if (Direct()) {
        entry.surface = d;
    } else {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, d);
        SDL_FreeSurface(d);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return Keep(key, entry, true);
}

// ---- turned and resized pictures, drawn straight from a kept copy -----------------------------

const Renderer::Resample* Renderer::PaddedLevel(const PixelSource& px, SDL_Rect r, int level) {
    SDL_Surface* s = px.surface;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || r.w <= 0 || r.h <= 0) return nullptr;
    const CacheKey key{px.id, {4, r.x, r.y, r.w, r.h, level, 0, 0, 0, 0}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const Resample* up = nullptr;
    int iw = r.w, ih = r.h;  // inner size
    if (level > 0) {
        up = PaddedLevel(px, r, level - 1);
        if (!up) return nullptr;
        iw = (up->w - 2 + 1) / 2;
        ih = (up->h - 2 + 1) / 2;
    }
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, iw + 2, ih + 2, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d) return nullptr;
    auto row = [](SDL_Surface* surf, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surf->pitch));
    };
    for (int y = 0; y < ih; ++y) {
        uint32_t* out = row(d, y + 1) + 1;
        if (!up) {
            const uint8_t* in = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                                static_cast<size_t>(r.x) * 4;
            blend::PremultiplyRow(in, out, iw);
            continue;
        }
        // The rounded mean of the 2 x 2 texels above (an odd last row or column meets its repeat).
        const uint32_t* r0 = row(up->surface, 2 * y + 1) + 1;
        const uint32_t* r1 = row(up->surface, 2 * y + 2) + 1;
        for (int x = 0; x < iw; ++x) {
            const uint32_t a = r0[2 * x], b = r0[2 * x + 1], c = r1[2 * x], e = r1[2 * x + 1];
            const uint32_t rb = ((a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (e & 0x00FF00FFu) + 0x00020002u) >> 2;
            const uint32_t ag = (((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                                 ((e >> 8) & 0x00FF00FFu) + 0x00020002u) >> 2;
            out[x] = (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
        }
    }
    // The border repeats the edge texels.
    for (int y = 1; y <= ih; ++y) {
        uint32_t* o = row(d, y);
        o[0] = o[1];
        o[iw + 1] = o[iw];
    }
    std::memcpy(row(d, 0), row(d, 1), static_cast<size_t>(iw + 2) * 4);
    std::memcpy(row(d, ih + 1), row(d, ih), static_cast<size_t>(iw + 2) * 4);
    Resample entry{nullptr, d, iw + 2, ih + 2, frame_};
    return Keep(key, entry, false);
}

}  // namespace fb::engine
