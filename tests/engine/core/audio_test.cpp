/*
 * Drives an Audio with two effect sources through a NullAudioBackend, then reads back the gain and
 * pitch that reached each source. Time comes from a clock the fixture owns, so clip lengths and
 * fades play out without waiting. The clips are real WAV files in a temporary folder named after
 * the process id. The last test works on the process-wide Audio instead and checks how the process
 * exits.
 */
#include "engine/core/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"

using namespace fb::engine;
namespace fs = std::filesystem;

namespace {

// Writes a silent 16-bit mono WAV of `seconds` at 8000 Hz.
void WriteWav(const fs::path& path, double seconds) {
    // The cast cuts to whole samples before doubling, so the data never ends inside a 16-bit
    // sample: 0.5 s gives 4000 samples and 8000 bytes.
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus the
    // samples, so 8036 for the half-second clip.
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
    out << std::string(bytes, '\0');
}

class AudioTest : public ::testing::Test {
protected:
    Clock clock;
    Tweens tweens{clock};
    // Borrowed: the Audio owns the backend, so this pointer is valid only from SetUp until
    // TearDown resets `audio`.
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<Audio> audio;
    fs::path dir = fs::temp_directory_path() / ("fb_audio_" + std::to_string(::getpid()));
    std::string half, music;

    void SetUp() override {
        auto b = std::make_unique<NullAudioBackend>(clock);
        backend = b.get();
        audio = std::make_unique<Audio>(std::move(b), 2, tweens);
        fs::create_directories(dir);
        half = (dir / "half.wav").string();
        music = (dir / "music.wav").string();
        WriteWav(half, 0.5);
        WriteWav(music, 2);
    }
    void TearDown() override {
        audio.reset();
        fs::remove_all(dir);
    }
    void Step(double s) {
        // The clock moves first, so the tweens are updated against the new time.
        clock.Advance(s);
        tweens.Update();
    }
};

TEST_F(AudioTest, AMissingSoundPlaysNothingAndLogsOnce) {
    LogCapture log;
    audio->PlayEffect(0, (dir / "absent.wav").string(), 1, 1);
    audio->PlayEffect(0, (dir / "absent.wav").string(), 1, 1);
    audio->PlayMusic((dir / "absent.ogg").string(), 1);
    EXPECT_FALSE(audio->IsEffectPlaying(0));
    EXPECT_FALSE(audio->IsMusicPlaying());
    // Three failed plays but two distinct paths, so the repeated one adds no second line.
    EXPECT_EQ(log.Count("Cannot find sound"), 2);
    audio->PlayEffect(5, half, 1, 1);  // no such source
    EXPECT_FALSE(audio->IsEffectPlaying(5));
}

TEST_F(AudioTest, AnEffectSourceIsBusyForItsClipsLengthAtItsPitch) {
    audio->PlayEffect(1, half, 0.8f, 2.0f);
    EXPECT_TRUE(audio->IsEffectPlaying(1));
    EXPECT_FALSE(audio->IsEffectPlaying(0));
    EXPECT_FLOAT_EQ(backend->Source(1).pitch, 2.0f);
    Step(0.2);
    EXPECT_TRUE(audio->IsEffectPlaying(1));
    Step(0.1);  // 0.5 s at double speed is over after 0.25 s
    EXPECT_FALSE(audio->IsEffectPlaying(1));
}

TEST_F(AudioTest, GroupDecibelsAndListenerScaleTheGain) {
    struct Case {
        float effectsDb, musicDb, listener;
        float effectGain, musicGain;
    };
    // Expected gain is play volume times 10^(dB/20) times listener volume: 0.5 at -20 dB is 0.05.
    // At -80 dB the formula alone gives 0.0001, outside the tolerance, so that level has to count
    // as full silence.
    for (Case c : {Case{0, 0, 1, 0.5f, 1}, Case{-20, -6.0206f, 1, 0.05f, 0.5f}, Case{-56, -80, 1, 0.5f * 0.0015849f, 0},
                   Case{0, 0, 0.5f, 0.25f, 0.5f}}) {
        audio->SetGroupDecibels(Audio::kEffectsGroup, c.effectsDb);
        audio->SetGroupDecibels(Audio::kMusicGroup, c.musicDb);
        audio->SetListenerVolume(c.listener);
        audio->PlayEffect(0, half, 0.5f, 1);
        audio->PlayMusic(music, 1);
        EXPECT_NEAR(backend->Source(0).gain, c.effectGain, 1e-5);
        EXPECT_NEAR(backend->Source(2).gain, c.musicGain, 1e-5);
    }
    audio->SetGroupDecibels(Audio::kMusicGroup, 0);  // a playing source follows a level change
    EXPECT_NEAR(backend->Source(2).gain, 0.5f, 1e-5);
    LogCapture log;
    audio->SetGroupDecibels("Master", -10);
    EXPECT_EQ(log.Count("No mixer group Master"), 1);
}

TEST_F(AudioTest, MusicLoopsAndFadesOutInRealTimeThenStops) {
    audio->PlayMusic(music, 0.8f);
    // Five seconds run well past the end of the two-second clip.
    Step(5);
    EXPECT_TRUE(audio->IsMusicPlaying());  // looping
    clock.SetTimeScale(0);
    audio->FadeOutMusic(1);
    // One update happens before any time passes; then 0.5 s of the 1 s fade brings 0.8 down to
    // 0.4, although scaled time stands still.
    Step(0);
    Step(0.5);
    EXPECT_NEAR(audio->MusicVolume(), 0.4f, 1e-4);
    EXPECT_NEAR(backend->Source(2).gain, 0.4f, 1e-4);
    Step(0.6);
    EXPECT_FALSE(audio->IsMusicPlaying());

    audio->PlayMusic(music, 1);
    audio->FadeOutMusic(1);
    Step(0);
    Step(0.5);
    audio->PlayMusic(music, 0.7f);  // a new music cancels the fade
    // The cancelled fade would have ended by now, 1.5 s after it began, and stopped the new music.
    Step(1);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.7f);
}

}  // namespace

namespace {

// The game's audio, made before anything else touched the tweens, still ends cleanly at exit
// with a fade running.
TEST(AudioMainDeathTest, ExitsCleanlyWithAMusicFadeRunning) {
    // The statement runs in a child process, so std::exit and the static destructors it triggers
    // leave the test runner alone.
    EXPECT_EXIT(
        {
            Audio::Main().FadeOutMusic(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
