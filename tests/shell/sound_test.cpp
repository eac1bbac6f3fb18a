/*
 * Tests the sound bank against a fake audio that records effects, music and stops. MakeBank
 * returns a bank that only borrows the caller's audio, so the audio must be declared first and
 * outlive it. The tests cover the random choice of variant and pitch, effects that are dropped,
 * the switching of music and the finding of numbered files. A missing effect passes silently,
 * while missing music is logged.
 */
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "support/fake_audio.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

SoundBank MakeBank(FakeAudio& audio) {
    SoundBank bank;
    bank.audioSources = &audio;
    // Silent and Empty are known names without clips, so the tests can tell them from names that
    // are not in the bank at all.
    bank.SetSoundBites({
        {"SFX", "PressButton", {{"press1.wav", 0.8f}, {"press2.wav", 1.0f}, {"press3.wav", 1.0f}}},
        {"SFX", "Hover", {{"hover.wav", 1.0f}}},
        {"SFX", "Silent", {}},
        {"Music", "MainMenu", {{"menu_a.ogg", 0.5f}, {"menu_b.ogg", 0.5f}}},
        {"Music", "StoryAlfheim", {{"story.ogg", 1.0f}}},
        {"Music", "Empty", {}},
    });
    return bank;
}

TEST(SoundBank, EffectVariantsAndPitchStayInRange) {
    // 1000 sources are plenty for the 220 plays in this test, so none is dropped; clearing the
    // list of effects does not free a source.
    FakeAudio audio(1000);
    SoundBank bank = MakeBank(audio);
    std::set<std::string> seen;
    // With three variants to choose from, 200 random plays leave practically no chance that one of
    // them never comes up.
    for (int i = 0; i < 200; ++i) bank.PlaySound("SFX", "PressButton");
    for (const auto& p : audio.effects) {
        seen.insert(p.clip);
        EXPECT_GE(p.pitch, 0.9f);
        EXPECT_LT(p.pitch, 1.1f);
        // The volume is the variant's own and is not varied, unlike the pitch.
        EXPECT_EQ(p.volume, p.clip == "press1.wav" ? 0.8f : 1.0f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"press1.wav", "press2.wav", "press3.wav"}));
    audio.effects.clear();
    // Hover has a single clip, so any difference between these plays comes from the pitch alone.
    for (int i = 0; i < 20; ++i) bank.PlaySound("SFX", "Hover");
    std::set<float> pitches;
    for (const auto& p : audio.effects) {
        EXPECT_EQ(p.clip, "hover.wav");
        pitches.insert(p.pitch);
    }
    EXPECT_GT(pitches.size(), 1u) << "the pitch varies from play to play";
}

TEST(SoundBank, MissingSoundsAndBusySources) {
    FakeAudio audio(2);
    SoundBank bank = MakeBank(audio);
    engine::LogCapture log;
    bank.PlaySound("SFX", "Nope");
    bank.PlaySound("SFX", "Silent");
    bank.PlaySound("sfx", "Hover");  // banks and names are case-sensitive
    EXPECT_TRUE(audio.effects.empty());
    EXPECT_TRUE(log.Lines().empty()) << "a missing effect is silent";
    bank.PlaySound("SFX", "Hover");
    bank.PlaySound("SFX", "Hover");
    bank.PlaySound("SFX", "Hover");
    ASSERT_EQ(audio.effects.size(), 2u) << "with both sources busy the third effect is dropped";
    EXPECT_EQ(audio.effects[0].source, 0);
    EXPECT_EQ(audio.effects[1].source, 1);
    bank.SetSuppressed(true);
    // Both sources are freed again, so suppression is the only thing left that can stop the next
    // effect.
    audio.busy.assign(2, false);
    bank.PlaySound("SFX", "Hover");
    EXPECT_EQ(audio.effects.size(), 2u);
}

TEST(SoundBank, MusicIsNotRestartedAndMissingMusicLogs) {
    FakeAudio audio(2);
    SoundBank bank = MakeBank(audio);
    engine::LogCapture log;
    bank.PlayMusic("Music", "MainMenu");
    ASSERT_EQ(audio.music.size(), 1u);
    bank.PlayMusic("Music", "MainMenu");
    EXPECT_EQ(audio.music.size(), 1u) << "the same music goes on";
    bank.PlayMusic("Music", "StoryAlfheim");
    bank.PlayMusic("Music", "MainMenu");
    EXPECT_EQ(audio.music.size(), 3u) << "switching away and back restarts it";
    // Each of the three starts stops the music first, even the very first one, while the repeated
    // request neither stops nor starts anything.
    EXPECT_EQ(audio.stops, 3);
    bank.PlayMusic("Music", "Nowhere");
    bank.PlayMusic("Music", "Empty");
    EXPECT_EQ(audio.music.size(), 3u);
    // An unknown name and a known one without clips give the same warning.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"warning: Soundbite missing: Music Nowhere", "warning: Soundbite missing: Music Empty"}));
    EXPECT_EQ(bank.currentMusicBite, bank.Find("Music", "MainMenu")) << "a missing music leaves the current one";
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

TEST(SoundBank, VariantsAreFoundByNumber) {
    TempDir dir;
    std::filesystem::create_directories(dir.path + "/SFX");
    std::filesystem::create_directories(dir.path + "/Music");
    // Number 3 is left out on purpose, and the files hold a single letter, since only their names
    // matter to the search.
    for (const char* f : {"/SFX/PressButton_1.wav", "/SFX/PressButton_2.wav", "/SFX/PressButton_4.wav", "/Music/MainMenu_1.ogg"})
        std::ofstream(dir.path + f) << "x";
    auto bites = LoadSoundBites(dir.path, {{"SFX", "PressButton"}, {"Music", "MainMenu"}, {"UI", "Info PopUp Open"}});
    // The third sound has no file and not even a folder, yet it still gets an entry, so the
    // results match the requested names by index.
    ASSERT_EQ(bites.size(), 3u);
    ASSERT_EQ(bites[0].soundPieces.size(), 3u);
    // Three pieces come from the numbers 1, 2 and 4: the search goes on past a gap instead of
    // ending at the first missing number.
    EXPECT_EQ(bites[0].soundPieces[2].audioClip, dir.path + "/SFX/PressButton_4.wav");
    EXPECT_EQ(bites[1].soundPieces.size(), 1u);
    EXPECT_TRUE(bites[2].soundPieces.empty());
    EXPECT_GT(GameSoundNames().size(), 35u);
}

}  // namespace
}  // namespace fb
