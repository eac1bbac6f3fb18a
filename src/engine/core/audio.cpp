/*
 * Turns volumes and decibel levels into linear gains for an audio backend, and supplies a silent
 * backend that measures playing time on a clock. Audio checks the source index, finds the clip in
 * its cache or loads it, multiplies the sound's own volume by the listener and group levels, and
 * hands the result to the backend. Effects use sources 0 to effectSources_ - 1 and music the one
 * after them. A change of group or listener level goes through Regain, which recomputes gains from
 * the stored volumes.
 */
#include "engine/core/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace fb::engine {

namespace {

class NullClip : public AudioClip {
public:
    explicit NullClip(double seconds) : seconds_(seconds) {}
    double Seconds() const override { return seconds_; }

private:
    double seconds_;
};

// The top byte is widened to unsigned before the shift, since a value of 128 or more would run
// into the sign bit of an int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Length of a RIFF/WAVE file from its header; nullopt for anything else.
std::optional<double> WavSeconds(std::ifstream& in) {
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12)) return std::nullopt;
    if (std::string(header, header + 4) != "RIFF" || std::string(header + 8, header + 12) != "WAVE") return std::nullopt;
    uint32_t byteRate = 0;
    // Gives up after 64 chunks, so a malformed file cannot keep the scan going for long.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
        std::string id(chunk, chunk + 4);
        uint32_t size = Le32(chunk + 4);
        if (id == "fmt " && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = Le32(fmt + 8);
            // Skips what is left of the chunk plus the pad byte that follows an odd size: size 18
            // skips 2 bytes, size 19 skips 4.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // Data found before a usable fmt chunk gives no length, which also avoids dividing by
            // zero.
            if (byteRate == 0) return std::nullopt;
            // With a byte rate of 176400, a data size of 352800 gives 2 seconds.
            return static_cast<double>(size) / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace

// ---- NullAudioBackend ----

NullAudioBackend::NullAudioBackend(const Clock& clock) : clock_(&clock) {}

std::shared_ptr<AudioClip> NullAudioBackend::Load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    return std::make_shared<NullClip>(WavSeconds(in).value_or(1.0));
}

void NullAudioBackend::Play(int source, const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop) {
    SourceState& s = sources_[source];
    s.clip = clip;
    s.gain = gain;
    s.pitch = pitch;
    s.loop = loop;
    s.stopped = false;
    double length = clip ? clip->Seconds() : 0;
    // A 10 s clip at pitch 2 ends 5 s from now. The floor of 0.01 keeps a zero or negative pitch
    // from breaking the division.
    s.endsAt = clock_->RealTime() + length / std::max(pitch, 0.01f);
}

void NullAudioBackend::Stop(int source) { sources_[source].stopped = true; }

bool NullAudioBackend::IsPlaying(int source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || it->second.stopped || !it->second.clip) return false;
    return it->second.loop || clock_->RealTime() < it->second.endsAt;
}

void NullAudioBackend::SetGain(int source, float gain) { sources_[source].gain = gain; }

// Looking up a source that was never used inserts a default, stopped state, which is why the map
// is mutable.
const NullAudioBackend::SourceState& NullAudioBackend::Source(int source) const { return sources_[source]; }

// ---- Audio ----

namespace {
std::unique_ptr<Audio>& MainAudio() {
    Tweens::Main();  // made first, so it is destroyed after the audio whose fades it holds
    static std::unique_ptr<Audio> audio;
    return audio;
}
}  // namespace

Audio& Audio::Main() {
    auto& a = MainAudio();
    if (!a) a = std::make_unique<Audio>(std::make_unique<NullAudioBackend>(Clock::Main()), 8);
    return *a;
}

// Destroys the previous Audio, so references obtained earlier from Main() become invalid.
void Audio::Install(std::unique_ptr<Audio> audio) { MainAudio() = std::move(audio); }

// A negative source count becomes 0, leaving music on source 0. effectVolumes_ is sized from the
// clamped member, which must stay declared before it.
Audio::Audio(std::unique_ptr<AudioBackend> backend, int effectSources, Tweens& tweens)
    : backend_(std::move(backend)),
      effectSources_(std::max(effectSources, 0)),
      tweens_(&tweens),
      effectVolumes_(static_cast<size_t>(effectSources_), 1.0f) {}

// The fade's callbacks capture this, so they must not outlive the object.
Audio::~Audio() { tweens_->KillTarget(&musicVolume_); }

float Audio::DecibelsToGain(float decibels) {
    // Written as a negation so that NaN is silent too. Above the threshold, -20 dB gives 0.1, and
    // levels over 0 dB are capped at gain 1.
    if (!(decibels > kSilentDecibels)) return 0;
    return std::pow(10.0f, std::min(decibels, 0.0f) / 20.0f);
}

// Volume 0.5 with listener 0.5 and the group at -20 dB gives 0.025.
float Audio::EffectGain(float volume) const { return std::clamp(volume, 0.0f, 1.0f) * listener_ * DecibelsToGain(effectsDb_); }
float Audio::MusicGain() const { return std::clamp(musicVolume_, 0.0f, 1.0f) * listener_ * DecibelsToGain(musicDb_); }

void Audio::Regain() {
    for (int i = 0; i < effectSources_; ++i)
        if (backend_->IsPlaying(i)) backend_->SetGain(i, EffectGain(effectVolumes_[static_cast<size_t>(i)]));
    backend_->SetGain(MusicSource(), MusicGain());
}

std::shared_ptr<AudioClip> Audio::Clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = path.empty() ? nullptr : backend_->Load(path);
    if (!clip) {
        // Only the log line is limited to one per path; loading is tried again on each call, so a
        // file that appears later can still play.
        if (missing_.insert(path).second) {
            std::error_code ec;
            if (!path.empty() && std::filesystem::exists(path, ec))
                LogWarning("Cannot read sound: " + path + " (not a sound file that can be decoded)");
            else
                LogWarning("Cannot find sound: " + path);
        }
        return nullptr;
    }
    clips_.emplace(path, clip);
    return clip;
}

bool Audio::IsEffectPlaying(int source) const {
    return source >= 0 && source < effectSources_ && backend_->IsPlaying(source);
}

void Audio::PlayEffect(int source, const std::string& clipPath, float volume, float pitch) {
    // The upper bound also keeps effect calls off the music source.
    if (source < 0 || source >= effectSources_) return;
    auto clip = Clip(clipPath);
    if (!clip) return;
    // Kept unscaled so that Regain can rebuild the gain when a level changes.
    effectVolumes_[static_cast<size_t>(source)] = volume;
    backend_->Play(source, clip, EffectGain(volume), pitch > 0 ? pitch : 1.0f, false);
}

void Audio::StopEffect(int source) {
    if (source >= 0 && source < effectSources_) backend_->Stop(source);
}

void Audio::PlayMusic(const std::string& clipPath, float volume, bool loop) {
    // A fade left running would pull the new track's volume down and then stop it. The old track
    // stops even when the new clip cannot be loaded.
    CancelMusicFade();
    backend_->Stop(MusicSource());
    auto clip = Clip(clipPath);
    if (!clip) return;
    musicVolume_ = volume;
    backend_->Play(MusicSource(), clip, MusicGain(), 1.0f, loop);
}

void Audio::StopMusic() {
    CancelMusicFade();
    backend_->Stop(MusicSource());
}

bool Audio::IsMusicPlaying() const { return backend_->IsPlaying(MusicSource()); }

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    backend_->SetGain(MusicSource(), MusicGain());
}

void Audio::FadeOutMusic(float seconds) {
    CancelMusicFade();
    // Keyed by the address of musicVolume_, which is how CancelMusicFade finds it. The volume is
    // not restored after the fade; PlayMusic sets it afresh.
    tweens_->To<float>(&musicVolume_, [this] { return musicVolume_; }, [this](const float& v) { SetMusicVolume(v); },
                       0.0f, seconds)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale()
        .OnComplete([this] { backend_->Stop(MusicSource()); });
}

void Audio::CancelMusicFade() { tweens_->KillTarget(&musicVolume_); }

void Audio::SetGroupDecibels(const std::string& group, float decibels) {
    if (group == kEffectsGroup)
        effectsDb_ = decibels;
    else if (group == kMusicGroup)
        musicDb_ = decibels;
    else {
        LogWarning("No mixer group " + group);
        return;
    }
    Regain();
}

float Audio::GroupDecibels(const std::string& group) const {
    if (group == kEffectsGroup) return effectsDb_;
    if (group == kMusicGroup) return musicDb_;
    return 0;
}

void Audio::SetListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    Regain();
}

}  // namespace fb::engine
