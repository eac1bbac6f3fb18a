#pragma once
// Sound output: a pool of effect sources and one music source on two mixer groups, "UIVolume"
// (effects) and "MusicVolume" (music), whose levels are set in decibels, under one listener
// volume. Clips are named by file path, loaded once and kept; a clip that cannot be loaded plays
// nothing and writes one log line per path.
//
// The device sits behind AudioBackend: SDL_mixer in the game (engine/sdl/audio_mixer.h), the
// null backend headless and in tests, which plays nothing but keeps time so that a source is
// busy for as long as its clip would sound.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/tween.h"

namespace fb::engine {

class Clock;

// A loaded sound; what it holds is the backend's business.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    virtual double Seconds() const = 0;  // length at pitch 1
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Null when the file is missing or unreadable.
    virtual std::shared_ptr<AudioClip> Load(const std::string& path) = 0;
    // Starts `clip` on `source` (replacing what it played) at linear `gain` 0..1, its speed and
    // pitch scaled by `pitch`.
    virtual void Play(int source, const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop) = 0;
    virtual void Stop(int source) = 0;
    virtual bool IsPlaying(int source) const = 0;
    virtual void SetGain(int source, float gain) = 0;
};

// Plays nothing; a source counts as playing until its clip's time (length / pitch) has passed
// on the clock's real time. A clip's length comes from a WAV file's header, else 1 s.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(const Clock& clock);
    std::shared_ptr<AudioClip> Load(const std::string& path) override;
    void Play(int source, const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop) override;
    void Stop(int source) override;
    bool IsPlaying(int source) const override;
    void SetGain(int source, float gain) override;

    // What each source was last told (tests).
    struct SourceState {
        std::shared_ptr<AudioClip> clip;
        float gain = 0;
        float pitch = 1;
        bool loop = false;
        double endsAt = 0;
        bool stopped = true;
    };
    const SourceState& Source(int source) const;

private:
    const Clock* clock_;
    mutable std::map<int, SourceState> sources_;
};

class Audio {
public:
    static constexpr const char* kEffectsGroup = "UIVolume";
    static constexpr const char* kMusicGroup = "MusicVolume";
    static constexpr float kSilentDecibels = -80;  // at or below this a group is silent

    Audio(std::unique_ptr<AudioBackend> backend, int effectSources, Tweens& tweens = Tweens::Main());
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    // The game's audio. Until Install is called it is a null backend with 8 effect sources.
    static Audio& Main();
    static void Install(std::unique_ptr<Audio> audio);

    int EffectSourceCount() const { return effectSources_; }
    bool IsEffectPlaying(int source) const;
    // Out-of-range sources and unloadable clips play nothing.
    void PlayEffect(int source, const std::string& clipPath, float volume, float pitch);
    void StopEffect(int source);

    // The music source loops unless told otherwise.
    void PlayMusic(const std::string& clipPath, float volume, bool loop = true);
    void StopMusic();
    bool IsMusicPlaying() const;
    float MusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);
    // Fades the music source to 0 over `seconds` of real time, then stops it.
    void FadeOutMusic(float seconds);
    void CancelMusicFade();
    // The tween target of the music volume (CancelMusicFade kills its tweens).
    const void* MusicVolumeKey() const { return &musicVolume_; }

    // Mixer group levels in decibels (0 = full; kSilentDecibels or less = silent). Unknown
    // group names are logged and ignored.
    void SetGroupDecibels(const std::string& group, float decibels);
    float GroupDecibels(const std::string& group) const;
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return listener_; }

    static float DecibelsToGain(float decibels);

    // Loaded (or cached) clip; null with one log line per path when it cannot be loaded.
    std::shared_ptr<AudioClip> Clip(const std::string& path);
    AudioBackend& Backend() { return *backend_; }

private:
    int MusicSource() const { return effectSources_; }
    float EffectGain(float volume) const;
    float MusicGain() const;
    void Regain();

    std::unique_ptr<AudioBackend> backend_;
    int effectSources_;
    Tweens* tweens_;
    std::vector<float> effectVolumes_;
    float musicVolume_ = 1;
    float effectsDb_ = 0;
    float musicDb_ = 0;
    float listener_ = 1;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::set<std::string> missing_;
};

}  // namespace fb::engine
