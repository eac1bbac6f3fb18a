#pragma once
// Sounds by bank and name, each with one or more recorded variants; effects play on a small pool
// of sources, music on one source. The platform's audio layer sits behind `IAudioOutput`.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fb {

// What the sound bank needs of the audio layer. Clips are named by their asset path.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual int EffectSourceCount() const = 0;
    virtual bool IsEffectPlaying(int source) const = 0;
    virtual void PlayEffect(int source, const std::string& clip, float volume, float pitch) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayMusic(const std::string& clip, float volume) = 0;
    // Fades the music source to silence over `seconds`, then stops it.
    virtual void FadeOutMusic(float seconds) = 0;
    virtual void CancelMusicFade() = 0;
};

struct SoundPiece {
    std::string audioClip;  // asset path; empty = no clip
    float volume = 1.0f;
};

struct SoundBite {
    std::string databaseName;  // "SFX", "UI", "Battle" or "Music"
    std::string soundName;
    std::vector<SoundPiece> soundPieces;
};

// Every bank and sound name the game plays, in bank order.
const std::vector<std::pair<std::string, std::string>>& GameSoundNames();

// Sound bites for `names`, with the variants found under `folder` (the assets' "Audio" folder):
// `<Bank>/<Name>_1.wav` (or .ogg) up to `<Name>_9`. A name without any file gets a bite without
// pieces (silent; a music logs when played).
std::vector<SoundBite> LoadSoundBites(const std::string& folder,
                                      const std::vector<std::pair<std::string, std::string>>& names = GameSoundNames());

class SoundBank {
public:
    std::vector<SoundBite> soundBites;
    IAudioOutput* audioSources = nullptr;
    const SoundBite* currentMusicBite = nullptr;

    void PlaySound(std::string_view databaseString, std::string_view sfxName, float delayTime = 0.0f);
    void PlayMusic(const std::string& databaseString, const std::string& sfxName);
    void FadeOutMusic();
    const SoundBite* Find(std::string_view databaseString, std::string_view sfxName) const;

    // While suppressed, effects are dropped (applying the saved settings at start-up plays nothing).
    void SetSuppressed(bool suppressed) { suppressed_ = suppressed; }
    bool Suppressed() const { return suppressed_; }

    // Replaces the bites; the current music keeps playing but is no longer tracked.
    void SetSoundBites(std::vector<SoundBite> bites);

private:
    bool suppressed_ = false;
};

}  // namespace fb
