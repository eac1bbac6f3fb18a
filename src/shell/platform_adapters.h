/*
 * Passes the shell's term and audio calls straight on to the engine. Neither adapter owns its
 * target: both hold plain pointers, so a store or audio object handed in must outlive the adapter.
 * The term store is bound at construction, while the default audio object is looked up again at
 * each call.
 */
#pragma once
// The shell's text and sound reach the platform through two small interfaces; these adapters
// put the platform's term store and audio behind them.
#include <string>

#include "engine/core/audio.h"
#include "engine/core/term_store.h"
#include "shell/localized_text.h"
#include "shell/sound.h"

namespace fb {

class TermStoreSource : public ITermSource {
public:
    explicit TermStoreSource(engine::TermStore& store = engine::TermStore::Main()) : store_(&store) {}
    bool HasTerm(const std::string& term) const override { return store_->HasTerm(term); }
    std::optional<std::string> GetTranslation(const std::string& term, const std::string& language) const override {
        // The store takes the language first, the reverse of this interface. Both are strings, so
        // a swap would still compile.
        return store_->Lookup(language, term);
    }
    bool HasLanguage(const std::string& language) const override { return store_->HasLanguage(language); }
    std::string CurrentLanguage() const override { return store_->CurrentLanguage(); }
    void SetCurrentLanguage(const std::string& language) override { store_->SetCurrentLanguage(language); }

private:
    engine::TermStore* store_;
};

class EngineAudioOutput : public IAudioOutput {
public:
    explicit EngineAudioOutput(engine::Audio* audio = nullptr) : audio_(audio) {}
    // Null stands for the main audio object, fetched at the time of the call.
    engine::Audio& A() const { return audio_ ? *audio_ : engine::Audio::Main(); }
    int EffectSourceCount() const override { return A().EffectSourceCount(); }
    bool IsEffectPlaying(int source) const override { return A().IsEffectPlaying(source); }
    void PlayEffect(int source, const std::string& clip, float volume, float pitch) override { A().PlayEffect(source, clip, volume, pitch); }
    void StopMusic() override { A().StopMusic(); }
    void PlayMusic(const std::string& clip, float volume) override { A().PlayMusic(clip, volume, true); }
    void FadeOutMusic(float seconds) override { A().FadeOutMusic(seconds); }
    void CancelMusicFade() override { A().CancelMusicFade(); }

private:
    engine::Audio* audio_;
};

}  // namespace fb
