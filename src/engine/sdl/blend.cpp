/*
 * Blends, tints, fills and premultiplies rows of 32-bit pixels with alpha in the top byte. Scalar
 * loops give the plain form of each operation and serve as the whole implementation off x86. On
 * x86 the blending calls go through a table of function pointers, which Current picks on first use
 * from what the processor supports and SelectKernels can replace by name. The SSE2 and AVX2
 * kernels share one body, compiled over two sets of wrappers with the same names.
 */
#include "engine/sdl/blend.h"

#if defined(__x86_64__) || defined(__i386__)
#define FB_BLEND_X86 1
#include <immintrin.h>
#endif

namespace fb::engine::blend {

// A pixel that is zero in all four channels leaves the destination alone, and an opaque one
// replaces it, so only the rest pay for Over. Alpha 0 with colour left in it is not skipped.
void OverRowScalar(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t p = s[i];
        if (p == 0) continue;
        d[i] = (p >> 24) == 255 ? p : Over(d[i], p);
    }
}

// Has no shortcut for opaque pixels: each one that is not zero goes through TintPixel first and is
// then blended.
void OverRowTintedScalar(uint32_t* d, const uint32_t* s, int n, Tint tint) {
    for (int i = 0; i < n; ++i) {
        if (s[i] == 0) continue;
        d[i] = Over(d[i], TintPixel(s[i], tint));
    }
}

void FillRowScalar(uint32_t* d, int n, uint32_t colour) {
    for (int i = 0; i < n; ++i) d[i] = Over(d[i], colour);
}

// Reads bytes in the order r, g, b, a and writes 0xAARRGGBB. The bytes 200, 100, 50, 128 give
// 25600 / 255 = 100, 12800 / 255 = 50 and 6400 / 255 = 25, rounded down, so the pixel is
// 0x80643219.
void PremultiplyRowScalar(const uint8_t* in, uint32_t* out, int n) {
    for (int x = 0; x < n; ++x, in += 4) {
        const uint32_t a = in[3];
        out[x] = (a << 24) | (DivFloor(in[0] * a) << 16) | (DivFloor(in[1] * a) << 8) | DivFloor(in[2] * a);
    }
}

#ifdef FB_BLEND_X86
void PremultiplyRow(const uint8_t* in, uint32_t* out, int n) {
    // Four pixels a step, widened to 16 bits a channel: colours times alpha, divided as DivFloor
    // divides (exact below 255 * 255), the alpha lane kept, r and b swapped into 0xAARRGGBB.
    const __m128i zero = _mm_setzero_si128(), alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto premultiply = [&](__m128i p) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // The product is at most 255 * 255 = 65025, so the low 16 bits hold all of it. Multiplying
        // by 0x8081 and shifting right by 16 + 7 bits divides by 255: 25600 gives 12850, then 100.
        const __m128i c = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(p, a), _mm_set1_epi16(static_cast<short>(0x8081))), 7);
        // Alpha was multiplied by itself along with the colours (128 would come out as 64), so its
        // lane is taken from the input.
        const __m128i kept = _mm_or_si128(_mm_and_si128(alphaLanes, p), _mm_andnot_si128(alphaLanes, c));
        // Swaps lanes 0 and 2, turning r g b a into b g r a, which reads as 0xAARRGGBB in
        // little-endian memory.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(kept, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(premultiply(_mm_unpacklo_epi8(p, zero)), premultiply(_mm_unpackhi_epi8(p, zero))));
    }
    // Finishes the last 0 to 3 pixels: with n = 10, two steps cover eight and two are left. Rows
    // shorter than four come here whole.
    PremultiplyRowScalar(in + 4 * x, out + x, n - x);
}

namespace {

// The kernels work on pixels widened to 16 bits a channel: [b g r a] per pixel. One body
// (blend_kernels.inc) is compiled twice, for SSE2 (4 pixels a step) and for AVX2 (8), over these
// few wrappers; the AVX2 instructions act on each 128-bit half the way the SSE2 ones act on the
// whole register, so the lanes line up.

namespace sse2 {
using V = __m128i;
constexpr int kPixels = 4;
inline V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
// Only the bit pattern matters: 0x8081 is negative as a short, but the high multiplies read it as
// unsigned.
inline V Splat16(uint32_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
inline V Splat32(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
inline V Lanes16(uint32_t l0, uint32_t l1, uint32_t l2, uint32_t l3) {
    short a = static_cast<short>(l0), b = static_cast<short>(l1), c = static_cast<short>(l2), d = static_cast<short>(l3);
    return _mm_setr_epi16(a, b, c, d, a, b, c, d);
}
inline V Zero() { return _mm_setzero_si128(); }
inline bool AllZero(V v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, Zero())) == 0xFFFF; }
// Isolates the alpha byte of each pixel and compares it with 255; all 16 mask bits are set only
// when every pixel is opaque.
inline bool AllOpaque(V v) {
    V a = Splat32(0xFF000000u);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, a), a)) == 0xFFFF;
}
inline V Lo(V v) { return _mm_unpacklo_epi8(v, Zero()); }
inline V Hi(V v) { return _mm_unpackhi_epi8(v, Zero()); }
// Undoes Lo and Hi. The lanes are read as signed and clamped to 0..255.
inline V Pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
inline V Mul(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V Add(V a, V b) { return _mm_add_epi16(a, b); }
inline V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
inline V Or(V a, V b) { return _mm_or_si128(a, b); }
// Works bit by bit, taking a where the mask is set and b elsewhere.
inline V Select(V mask, V a, V b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
// Divides by 255 to the nearest: 25628 / 255 is about 100.5 and gives 101, where DivFloor gives
// 100. Adding 128 to at most 65025 still fits in 16 bits.
inline V DivRound(V x) { return _mm_mulhi_epu16(_mm_add_epi16(x, Splat16(128)), Splat16(257)); }
inline V DivFloor(V x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, Splat16(0x8081)), 7); }
// Each pixel's alpha in all four of its lanes.
inline V Alpha(V x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)); }
#include "engine/sdl/blend_kernels.inc"
}  // namespace sse2

#if defined(__GNUC__) && !defined(__clang__)
#define FB_BLEND_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
using V = __m256i;
constexpr int kPixels = 8;
inline V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V Splat16(uint32_t x) { return _mm256_set1_epi16(static_cast<short>(x)); }
inline V Splat32(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
inline V Lanes16(uint32_t l0, uint32_t l1, uint32_t l2, uint32_t l3) {
    short a = static_cast<short>(l0), b = static_cast<short>(l1), c = static_cast<short>(l2), d = static_cast<short>(l3);
    return _mm256_setr_epi16(a, b, c, d, a, b, c, d, a, b, c, d, a, b, c, d);
}
inline V Zero() { return _mm256_setzero_si256(); }
inline bool AllZero(V v) { return _mm256_testz_si256(v, v) != 0; }
inline bool AllOpaque(V v) {
    V a = Splat32(0xFF000000u);
    // There are 32 mask bits here, one a byte, so all of them set reads as -1.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(v, a), a)) == -1;
}
// Unpacking works within each 128-bit half, so Lo holds pixels 0, 1, 4, 5 and Hi holds 2, 3, 6, 7.
// Pack works by halves too and restores the order.
inline V Lo(V v) { return _mm256_unpacklo_epi8(v, Zero()); }
inline V Hi(V v) { return _mm256_unpackhi_epi8(v, Zero()); }
inline V Pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
inline V Mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
inline V Add(V a, V b) { return _mm256_add_epi16(a, b); }
inline V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
inline V Or(V a, V b) { return _mm256_or_si256(a, b); }
// blendv takes its second operand where the mask is set, hence b before a. It looks only at the
// top bit of each mask byte, so masks have to be whole bytes of ones or zeros.
inline V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
inline V DivRound(V x) { return _mm256_mulhi_epu16(_mm256_add_epi16(x, Splat16(128)), Splat16(257)); }
inline V DivFloor(V x) { return _mm256_srli_epi16(_mm256_mulhi_epu16(x, Splat16(0x8081)), 7); }
inline V Alpha(V x) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// The first n (< 8) pixels; masked loads read nothing, and masked stores write nothing, beyond them.
alignas(32) constexpr int32_t kTailLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
// Slides a window over the table: n = 3 starts at index 5 and gives three lanes of -1, then five
// of 0. n has to stay within 0 to 8 to remain inside the table.
inline V TailMask(int n) { return _mm256_loadu_si256(reinterpret_cast<const V*>(kTailLanes + 8 - n)); }
inline V LoadN(const uint32_t* p, V mask) { return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask); }
inline void StoreN(uint32_t* p, V mask, V v) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v); }
#define FB_BLEND_MASKED_TAIL 1
#include "engine/sdl/blend_kernels.inc"
#undef FB_BLEND_MASKED_TAIL
}  // namespace avx2
#pragma GCC pop_options
#endif

struct Kernels {
    void (*over)(uint32_t*, const uint32_t*, int);
    void (*overTinted)(uint32_t*, const uint32_t*, int, Tint);
    void (*fill)(uint32_t*, int, uint32_t);
    const char* name;
};

const Kernels kSse2{sse2::OverRowWide, sse2::OverRowTintedWide, sse2::FillRowWide, "sse2"};
#ifdef FB_BLEND_AVX2
const Kernels kAvx2{avx2::OverRowWide, avx2::OverRowTintedWide, avx2::FillRowWide, "avx2"};
#endif

// Returns a reference to the pointer itself, so that SelectKernels can assign through it. The
// processor check keeps the AVX2 table from being chosen where its instructions would fault.
const Kernels*& Current() {
#ifdef FB_BLEND_AVX2
    static const Kernels* k = __builtin_cpu_supports("avx2") ? &kAvx2 : &kSse2;
#else
    static const Kernels* k = &kSse2;
#endif
    return k;
}

}  // namespace

void OverRow(uint32_t* d, const uint32_t* s, int n) { Current()->over(d, s, n); }
void OverRowTinted(uint32_t* d, const uint32_t* s, int n, Tint tint) { Current()->overTinted(d, s, n, tint); }
void FillRow(uint32_t* d, int n, uint32_t colour) { Current()->fill(d, n, colour); }
const char* KernelName() { return Current()->name; }

// Returns false and keeps the present choice for an unknown name, or for avx2 where the build or
// the processor lacks it. PremultiplyRow is not in the table, so the choice does not affect it.
bool SelectKernels(const std::string& name) {
    if (name == "sse2") {
        Current() = &kSse2;
        return true;
    }
#ifdef FB_BLEND_AVX2
    if (name == "avx2" && __builtin_cpu_supports("avx2")) {
        Current() = &kAvx2;
        return true;
    }
#endif
    return false;
}

#else

void PremultiplyRow(const uint8_t* in, uint32_t* out, int n) { PremultiplyRowScalar(in, out, n); }
void OverRow(uint32_t* d, const uint32_t* s, int n) { OverRowScalar(d, s, n); }
void OverRowTinted(uint32_t* d, const uint32_t* s, int n, Tint tint) { OverRowTintedScalar(d, s, n, tint); }
void FillRow(uint32_t* d, int n, uint32_t colour) { FillRowScalar(d, n, colour); }
const char* KernelName() { return "scalar"; }
// There is nothing to switch in this build; the answer only says whether the name matches the one
// set of loops.
bool SelectKernels(const std::string& name) { return name == "scalar"; }

#endif

}  // namespace fb::engine::blend
