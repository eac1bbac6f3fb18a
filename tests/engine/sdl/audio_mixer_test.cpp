#include "engine/sdl/audio_mixer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fb::engine;

namespace {

TEST(AudioMixer, ResamplingChangesLengthAndInterpolates) {
    const std::vector<int16_t> mono{0, 100, 200, 300, 400};
    EXPECT_EQ(ResampleS16(mono.data(), 5, 1, 2.0f), (std::vector<int16_t>{0, 200, 400}));
    EXPECT_EQ(ResampleS16(mono.data(), 5, 1, 0.5f), (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 350, 400}));
    const std::vector<int16_t> stereo{0, -10, 100, -20, 200, -30};
    EXPECT_EQ(ResampleS16(stereo.data(), 3, 2, 2.0f), (std::vector<int16_t>{0, -10, 200, -30}));
    EXPECT_TRUE(ResampleS16(mono.data(), 5, 1, 0).empty());
    EXPECT_TRUE(ResampleS16(nullptr, 5, 1, 1).empty());
}

}  // namespace
