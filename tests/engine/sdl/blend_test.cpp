#include "engine/sdl/blend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace fb::engine::blend {
namespace {

TEST(Blend, PremultipliedPixelsOverTheTarget) {
    struct Case {
        uint32_t target, source, want;
    };
    const Case cases[] = {
        {0xFF204060, 0x00000000, 0xFF204060},  // transparent: the target stays
        {0xFF204060, 0xFF112233, 0xFF112233},  // opaque: replaced
        {0xFF000000, 0x80800000, 0xFF800000},  // half red over black
        {0xFF204060, 0x80800000, 0xFF902030},  // the target kept at 127/255, rounded
        {0xFFFFFFFF, 0x80000000, 0xFF7F7F7F},  // half black over white
    };
    for (const Case& c : cases) EXPECT_EQ(Over(c.target, c.source), c.want) << std::hex << c.target << " " << c.source;
}

TEST(Blend, TintsScaleTheColoursThenTheAlpha) {
    struct Case {
        uint32_t source;
        Tint tint;
        uint32_t want;
    };
    const Case cases[] = {
        {0xFFFFFFFF, {255, 255, 255, 128}, 0x80808080},  // faded white
        {0xFFFFFFFF, {255, 0, 0, 255}, 0xFFFF0000},      // white drawn red
        {0x80808080, {255, 51, 0, 255}, 0x80801900},     // a half-covered white pixel drawn orange
        {0xFFFFFFFF, {128, 128, 128, 255}, 0xFF808080},  // grey
        {0xFF808080, {255, 128, 64, 128}, 0x80402010},   // coloured and faded
    };
    for (const Case& c : cases) EXPECT_EQ(TintPixel(c.source, c.tint), c.want) << std::hex << c.source;
}

// Premultiplied pixels in runs, as pictures have them: transparent, opaque, and edges between.
std::vector<uint32_t> Pixels(std::mt19937& rng, int n) {
    std::vector<uint32_t> v(static_cast<size_t>(n));
    int kind = 0;
    for (auto& p : v) {
        if (rng() % 7 == 0) kind = static_cast<int>(rng() % 3);
        uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        if (kind == 2 && rng() % 4 == 0) a = rng() % 2 ? 0 : 255;
        auto c = [&] { return a == 0 ? 0u : static_cast<uint32_t>(rng() % (a + 1)); };
        p = (a << 24) | (c() << 16) | (c() << 8) | c();
    }
    return v;
}

std::vector<uint32_t> Target(std::mt19937& rng, int n) {
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (auto& p : v) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    return v;
}

// Premultiplying gives the scalar result for every colour and alpha, on rows whose length is not
// a multiple of the vector width.
TEST(Blend, PremultiplyMatchesTheScalarLoopForEveryColourAndAlpha) {
    std::vector<uint8_t> rgba;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            for (uint8_t v : {static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c * 7), static_cast<uint8_t>(a)})
                rgba.push_back(v);
    const int n = static_cast<int>(rgba.size() / 4) - 3;
    std::vector<uint32_t> got(static_cast<size_t>(n)), want(static_cast<size_t>(n));
    PremultiplyRow(rgba.data(), got.data(), n);
    PremultiplyRowScalar(rgba.data(), want.data(), n);
    EXPECT_EQ(got, want);
    EXPECT_EQ(want[static_cast<size_t>(255 * 256 + 10)], 0xFF0AF546u);  // opaque: the colours as they are
}

// The wide kernels of every instruction set this processor has give exactly the scalar results,
// for every row length around the vector widths, every kind of tint and fill colour.
TEST(Blend, WideKernelsMatchTheScalarLoops) {
    const std::string chosen = KernelName();
    const Tint tints[] = {{255, 255, 255, 255}, {255, 255, 255, 77}, {200, 200, 200, 255}, {90, 90, 90, 160},
                          {255, 211, 77, 255},  {40, 160, 250, 99},  {0, 0, 0, 255}};
    const uint32_t fills[] = {0x26262626, 0x80400000, 0x01010000, 0xFE102030};
    int sets = 0;
    for (const char* name : {"sse2", "avx2"}) {
        if (!SelectKernels(name)) continue;
        ++sets;
        std::mt19937 rng(7);
        for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 250}) {
            std::vector<uint32_t> src = Pixels(rng, n), base = Target(rng, n);
            std::vector<uint32_t> got = base, want = base;
            OverRow(got.data(), src.data(), n);
            OverRowScalar(want.data(), src.data(), n);
            EXPECT_EQ(got, want) << name << " over, " << n << " pixels";
            for (const Tint& t : tints) {
                got = want = base;
                OverRowTinted(got.data(), src.data(), n, t);
                OverRowTintedScalar(want.data(), src.data(), n, t);
                EXPECT_EQ(got, want) << name << " tint " << t.r << "," << t.g << "," << t.b << "," << t.alpha << ", " << n
                                     << " pixels";
            }
            for (uint32_t f : fills) {
                got = want = base;
                FillRow(got.data(), n, f);
                FillRowScalar(want.data(), n, f);
                EXPECT_EQ(got, want) << name << " fill " << std::hex << f << ", " << std::dec << n << " pixels";
            }
        }
    }
    SelectKernels(chosen);
#if defined(__x86_64__)
    EXPECT_GE(sets, 1);
#endif
}

}  // namespace
}  // namespace fb::engine::blend
