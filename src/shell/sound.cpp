/*
 * Builds the table of sounds from the files on disk and plays from it. LoadSoundBites makes one
 * bite per requested name, and SoundBank searches those bites in order at each play call. An
 * effect takes a random variant on the first idle source, while music remembers its bite so that
 * asking again for the same one does not restart it. That memory is a pointer into soundBites, so
 * the vector should be replaced through SetSoundBites, which resets it.
 */
#include "shell/sound.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "shell/file_io.h"

namespace fb {

const std::vector<std::pair<std::string, std::string>>& GameSoundNames() {
    static const std::vector<std::pair<std::string, std::string>> names = [] {
        std::vector<std::pair<std::string, std::string>> n;
        for (const char* s : {"PressButton", "Hover", "SelectItem", "TestVolume", "Victory", "Defeat"}) n.emplace_back("SFX", s);
        for (const char* s : {"Info PopUp Open", "Info PopUp Close", "Cannot Play Card"}) n.emplace_back("UI", s);
        for (const char* s : {"EndTurn", "Block", "FortDamage", "Heal", "Damage", "DamageByEnemy", "DrawCard", "DiscardCard",
                              "PlayCard", "Summon", "DiceRoll", "DiceChangeNumber", "Attack", "StartGame"})
            n.emplace_back("Battle", s);
        n.emplace_back("Music", "MainMenu");
        // Kind and realm are joined without a separator, giving twelve names from "StoryAlfheim"
        // to "BattleAsgard".
        for (const char* kind : {"Story", "Battle"})
            for (const char* realm : {"Alfheim", "Musphelheim", "Midgard", "Vanaheim", "Helheim", "Asgard"})
                n.emplace_back("Music", std::string(kind) + realm);
        return n;
    }();
    return names;
}

std::vector<SoundBite> LoadSoundBites(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& names) {
    std::vector<SoundBite> bites;
    for (const auto& [bank, name] : names) {
        SoundBite bite{bank, name, {}};
        // Each number is probed on its own, so gaps are fine: files _1 and _3 give two pieces.
        // When a number has both formats, the .wav is taken and the .ogg ignored.
        for (int variant = 1; variant <= 9; ++variant) {
            std::string stem = folder + "/" + bank + "/" + name + "_" + std::to_string(variant);
            for (const char* ext : {".wav", ".ogg"}) {
                if (FileExists(stem + ext)) {
                    bite.soundPieces.push_back({stem + ext, 1.0f});
                    break;
                }
            }
        }
        bites.push_back(std::move(bite));
    }
    return bites;
}

const SoundBite* SoundBank::Find(std::string_view databaseString, std::string_view sfxName) const {
    for (const auto& bite : soundBites)
        if (bite.databaseName == databaseString && bite.soundName == sfxName) return &bite;
    return nullptr;
}

void SoundBank::SetSoundBites(std::vector<SoundBite> bites) {
    soundBites = std::move(bites);
    // The old pointer refers to an element of the replaced vector and must not be compared with
    // the new ones.
    currentMusicBite = nullptr;
}

void SoundBank::PlaySound(std::string_view databaseString, std::string_view sfxName, float /*delayTime*/) {
    if (suppressed_) return;
    const SoundBite* bite = Find(databaseString, sfxName);
    if (!bite || bite->soundPieces.empty()) return;
    // The forward shuffle of the rules, on the presentation's own random source, then the first
    // (shuffling the pieces' places, which keeps its storage, instead of copies of the pieces).
    thread_local std::vector<size_t> order;
    order.resize(bite->soundPieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto& rng = engine::UiRandom();
    // The front place is settled by the first swap; later rounds only draw further numbers from
    // the shared random source. With three pieces, i = 0 picks from 0 to 2 and i = 1 from 1 to 2.
    // This relies on Range excluding its upper bound for integers.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        size_t j = static_cast<size_t>(rng.Range(static_cast<int>(i), static_cast<int>(order.size())));
        std::swap(order[i], order[j]);
    }
    const SoundPiece& piece = bite->soundPieces[order.front()];
    if (piece.audioClip.empty() || !audioSources) return;
    for (int s = 0; s < audioSources->EffectSourceCount(); ++s) {
        if (audioSources->IsEffectPlaying(s)) continue;
        audioSources->PlayEffect(s, piece.audioClip, piece.volume, rng.Range(0.9f, 1.1f));
        return;
    }
    // every source busy: the effect is dropped
}

void SoundBank::PlayMusic(const std::string& databaseString, const std::string& sfxName) {
    const SoundBite* bite = Find(databaseString, sfxName);
    if (!bite || bite->soundPieces.empty()) {
        engine::LogWarning("Soundbite missing: " + databaseString + " " + sfxName);
        return;
    }
    // Tested after the lookup, so an unknown name only logs and leaves the running music and its
    // pointer alone.
    if (bite == currentMusicBite) return;
    currentMusicBite = bite;
    if (!audioSources) return;
    // A fade still under way would go on to silence and stop the source the new music is about to
    // use.
    audioSources->CancelMusicFade();
    audioSources->StopMusic();
    int index = engine::UiRandom().Range(0, static_cast<int>(bite->soundPieces.size()));
    const SoundPiece& piece = bite->soundPieces[static_cast<size_t>(index)];
    if (!piece.audioClip.empty()) audioSources->PlayMusic(piece.audioClip, piece.volume);
}

void SoundBank::FadeOutMusic() {
    if (audioSources) audioSources->FadeOutMusic(1.0f);
}

}  // namespace fb
