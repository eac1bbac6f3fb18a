/*
 * Checks sound resampling on small arrays, then playback through a real mixer backend. The
 * playback test writes its own WAV file, plays and stops it, then feeds in a missing and a broken
 * file and counts the log lines. It is skipped when no audio device opens.
 */
#include "engine/sdl/audio_mixer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fb::engine;

namespace {

TEST(AudioMixer, ResamplingChangesLengthAndInterpolates) {
    const std::vector<int16_t> mono{0, 100, 200, 300, 400};
    EXPECT_EQ(ResampleS16(mono.data(), 5, 1, 2.0f), (std::vector<int16_t>{0, 200, 400}));
    // At step 0.5 the read position runs 0, 0.5 ... 4.0, so five samples give nine: nothing is
    // made past the last input sample.
    EXPECT_EQ(ResampleS16(mono.data(), 5, 1, 0.5f), (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 350, 400}));
    const std::vector<int16_t> stereo{0, -10, 100, -20, 200, -30};
    // The length counts frames, not samples: step 2 takes frames 0 and 2 whole, keeping left and
    // right paired.
    EXPECT_EQ(ResampleS16(stereo.data(), 3, 2, 2.0f), (std::vector<int16_t>{0, -10, 200, -30}));
    EXPECT_TRUE(ResampleS16(mono.data(), 5, 1, 0).empty());
    EXPECT_TRUE(ResampleS16(nullptr, 5, 1, 1).empty());
}

}  // namespace

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "engine/core/log.h"

namespace {

void WriteTone(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 22050, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
}

TEST(AudioMixer, PlaysOnTheDeviceAndAMissingFileGivesNoneAndALogLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a silent device where none is named, so that this runs anywhere
    auto backend = OpenMixerBackend(3);
    if (!backend) GTEST_SKIP() << "no audio device here";
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("fb_mixer_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteTone(dir / "tone.wav", 0.5);
    {
        // This scope destroys the mixer before its files are removed and SDL audio is shut down.
        Audio audio(std::move(backend), 2);
        auto clip = audio.Clip((dir / "tone.wav").string());
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->Seconds(), 0.5, 0.02);
        audio.PlayEffect(1, (dir / "tone.wav").string(), 1, 1.1f);
        EXPECT_TRUE(audio.IsEffectPlaying(1));
        audio.StopEffect(1);
        EXPECT_FALSE(audio.IsEffectPlaying(1));
        LogCapture log;
        audio.PlayEffect(0, (dir / "missing.wav").string(), 1, 1);
        EXPECT_FALSE(audio.IsEffectPlaying(0));
        EXPECT_EQ(log.Count("Cannot find sound"), 1);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // PlayEffect reads it.
        std::ofstream(dir / "broken.wav") << "RIFF but no sound";
        audio.PlayEffect(0, (dir / "broken.wav").string(), 1, 1);
        EXPECT_EQ(log.Count("Cannot read sound: " + (dir / "broken.wav").string()), 1);
        EXPECT_EQ(log.Count("Cannot find sound"), 1);
    }
    fs::remove_all(dir);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
