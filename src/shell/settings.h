#pragma once
// The player's options and lifetime statistics, saved inside the save file.
#include <cstdint>

#include "engine/core/json.h"

namespace fb {

// Interface languages, in the order of the settings' `languageInt`.
enum class Languages : int32_t {
    English = 0,
    Chinese = 1,
    ChineseTraditional = 2,
    Russian = 3,
    German = 4,
    Portuguese = 5,
    Italian = 6,
    Spanish = 7,
    Polish = 8,
    Japanese = 9,
    Korean = 10,
    Vietnamese = 11,
    French = 12,
};
constexpr int kLanguageCount = 13;

struct Settings {
    // Effects volume scale of the mixer formula; not saved.
    static constexpr float sfxVolScale = 0.7f;

    float masterVolume = 0.7f;
    float musicVol = 1.0f;
    float sfxVol = 1.0f;
    int32_t languageInt = 0;
    bool displayHand = true;
    bool completedDeckTutorial = false;
    bool completedTutorial = false;
    bool languageChosen = false;

    template <class V>
    void Fields(V& v) {
        json::BoundedMember(v, "masterVolume", masterVolume, 0, 1);
        json::BoundedMember(v, "musicVol", musicVol, 0, 1);
        json::BoundedMember(v, "sfxVol", sfxVol, 0, 1);
        json::BoundedMember(v, "languageInt", languageInt, 0, kLanguageCount - 1);
        v("displayHand", displayHand);
        v("completedDeckTutorial", completedDeckTutorial);
        v("completedTutorial", completedTutorial);
        v("languageChosen", languageChosen);
    }

    // Mixer level of "MusicVolume" in decibels: 0 dB at 1, -80 dB at 0.
    static float MusicDecibels(float musicVol) { return (musicVol - 1.0f) * 80.0f; }
    // Mixer level of "UIVolume" in decibels: 0 dB at 1, -56 dB at 0.
    static float EffectsDecibels(float sfxVol) { return (sfxVol - 1.0f) * 80.0f * sfxVolScale; }

    // Brings values read from a file into their ranges (volumes 0..1, a known language).
    // Returns true when anything had to change.
    bool Clamp();

    bool operator==(const Settings&) const = default;
};

struct Stats {
    int32_t draftBattlesWon = 0;

    template <class V>
    void Fields(V& v) {
        v("draftBattlesWon", draftBattlesWon);
    }
    bool operator==(const Stats&) const = default;
};

}  // namespace fb
