#pragma once
// An audio output that records what it was asked to play.
#include <string>
#include <vector>

#include "shell/sound.h"

namespace fb {

class FakeAudio : public IAudioOutput {
public:
    struct Play {
        int source;
        std::string clip;
        float volume;
        float pitch;
    };
    explicit FakeAudio(int sources) : busy(static_cast<size_t>(sources), false) {}
    int EffectSourceCount() const override { return static_cast<int>(busy.size()); }
    bool IsEffectPlaying(int source) const override { return busy[static_cast<size_t>(source)]; }
    void PlayEffect(int source, const std::string& clip, float volume, float pitch) override {
        // A source with room for many plays stays idle so that tests can play as often as they like.
        if (busy.size() < 100) busy[static_cast<size_t>(source)] = true;
        effects.push_back({source, clip, volume, pitch});
    }
    void StopMusic() override { ++stops; }
    void PlayMusic(const std::string& clip, float volume) override { music.push_back({0, clip, volume, 1.0f}); }
    void FadeOutMusic(float seconds) override { fades.push_back(seconds); }
    void CancelMusicFade() override { ++cancels; }

    std::vector<bool> busy;
    std::vector<Play> effects;
    std::vector<Play> music;
    std::vector<float> fades;
    int stops = 0;
    int cancels = 0;
};

}  // namespace fb
