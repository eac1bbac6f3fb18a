/*
 * Plays clips through SDL_mixer, using each source number directly as a mixer channel number.
 * InstallMixerAudio opens the device through OpenMixerBackend and hands the backend to Audio, or
 * falls back to the null backend. Load turns a file into a MixerClip; Play halts the channel,
 * resamples the clip if the pitch is not 1, and starts it. SDL_mixer reads sample memory while a
 * channel sounds, so playing_ and pitched_ hold that memory per channel, and a channel must be
 * halted before its entries are replaced.
 */
#include "engine/sdl/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace fb::engine {

namespace {

class MixerClip : public AudioClip {
public:
    MixerClip(Mix_Chunk* chunk, int frequency, int channels) : chunk_(chunk), frequency_(frequency), channels_(channels) {}
    ~MixerClip() override { Mix_FreeChunk(chunk_); }
    double Seconds() const override {
        // The chunk is taken to hold two bytes a sample: at 44100 Hz stereo that is 176400 bytes a
        // second, so 88200 bytes last 0.5 s.
        const double bytesPerSecond = static_cast<double>(frequency_) * channels_ * 2;
        return bytesPerSecond > 0 ? chunk_->alen / bytesPerSecond : 0;
    }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
    int frequency_, channels_;
};

// A clip resampled for one play at a pitch; lives while its channel plays it.
struct Pitched {
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;
    // The chunk goes first; the samples member it points into is destroyed after this body.
    ~Pitched() {
        if (chunk) Mix_FreeChunk(chunk);  // QuickLoad chunks do not own their samples
    }
};

class MixerBackend : public AudioBackend {
public:
    MixerBackend(int channels, int frequency, Uint16 format, int deviceChannels)
        : frequency_(frequency), format_(format), deviceChannels_(deviceChannels),
          playing_(static_cast<size_t>(channels)), pitched_(static_cast<size_t>(channels)) {
        Mix_AllocateChannels(channels);
    }
    // Channels are halted before the buffers they read are released, and the device is closed
    // last.
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        pitched_.clear();
        playing_.clear();
        Mix_CloseAudio();
    }

    std::shared_ptr<AudioClip> Load(const std::string& path) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return nullptr;
        return std::make_shared<MixerClip>(chunk, frequency_, deviceChannels_);
    }

    void Play(int source, const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop) override {
        if (!Valid(source) || !clip) return;
        // Halting comes first: the old buffer in pitched_ and the old clip in playing_ may be read
        // until the channel stops.
        Mix_HaltChannel(source);
        auto& slot = pitched_[static_cast<size_t>(source)];
        slot.reset();
        // The cast is unchecked, so the clip must have come from this backend's Load.
        auto* mc = static_cast<MixerClip*>(clip.get());
        Mix_Chunk* chunk = mc->Chunk();
        // Resampling handles only signed 16-bit samples; in another device format, or when
        // Resample returns null, the clip plays at its own pitch.
        if (std::fabs(pitch - 1.0f) > 0.001f && format_ == AUDIO_S16SYS) {
            slot = Resample(*chunk, pitch);
            if (slot) chunk = slot->chunk;
        }
        playing_[static_cast<size_t>(source)] = clip;
        // Set before the channel starts, so that its first samples already have the right gain.
        Mix_Volume(source, Volume(gain));
        Mix_PlayChannel(source, chunk, loop ? -1 : 0);
    }

    void Stop(int source) override {
        if (Valid(source)) Mix_HaltChannel(source);
    }
    bool IsPlaying(int source) const override { return Valid(source) && Mix_Playing(source) != 0; }
    void SetGain(int source, float gain) override {
        if (Valid(source)) Mix_Volume(source, Volume(gain));
    }

private:
    bool Valid(int source) const { return source >= 0 && source < static_cast<int>(playing_.size()); }
    // A gain of 0.5 becomes 64 on SDL_mixer's scale of 0 to 128; gains outside 0..1 are clamped.
    static int Volume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    std::unique_ptr<Pitched> Resample(const Mix_Chunk& chunk, float pitch) const {
        const int ch = std::max(deviceChannels_, 1);
        const size_t frames = chunk.alen / (2 * static_cast<size_t>(ch));
        if (frames < 2) return nullptr;
        auto p = std::make_unique<Pitched>();
        p->samples = ResampleS16(reinterpret_cast<const int16_t*>(chunk.abuf), frames, ch, pitch);
        p->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p->samples.data()),
                                     static_cast<Uint32>(p->samples.size() * sizeof(int16_t)));
        if (!p->chunk) return nullptr;
        return p;
    }

    int frequency_;
    Uint16 format_;
    int deviceChannels_;
    std::vector<std::shared_ptr<AudioClip>> playing_;  // keeps a clip alive while it may sound
    std::vector<std::unique_ptr<Pitched>> pitched_;
};

}  // namespace

std::vector<int16_t> ResampleS16(const int16_t* in, size_t frames, int channels, float pitch) {
    std::vector<int16_t> out;
    // Written as !(pitch > 0) so that NaN is turned away along with zero and negative pitches.
    if (!in || frames == 0 || channels <= 0 || !(pitch > 0)) return out;
    const size_t ch = static_cast<size_t>(channels);
    // The last output frame must not read beyond the last input frame: 5 frames at pitch 2 give 4
    // / 2 + 1 = 3, read at 0, 2 and 4; at pitch 0.5 they give 9, read every half frame.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames - 1) / pitch) + 1;
    out.resize(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * pitch;
        const size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double f = pos - static_cast<double>(i0);
        for (size_t c = 0; c < ch; ++c) {
            const double a = in[i0 * ch + c], b = in[i1 * ch + c];
            out[i * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * f));
        }
    }
    return out;
}

std::unique_ptr<AudioBackend> OpenMixerBackend(int channels) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("No audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        LogWarning(std::string("No audio device: ") + Mix_GetError());
        return nullptr;
    }
    int frequency = 0, deviceChannels = 0;
    Uint16 format = 0;
    // The device may have opened with other settings than those asked for, so the backend works
    // from the actual ones.
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    return std::make_unique<MixerBackend>(channels, frequency, format, deviceChannels);
}

bool InstallMixerAudio(int effectSources) {
    effectSources = std::max(effectSources, 1);
    if (auto backend = OpenMixerBackend(effectSources + 1)) {
        Audio::Install(std::make_unique<Audio>(std::move(backend), effectSources));
        return true;
    }
    Audio::Install(std::make_unique<Audio>(std::make_unique<NullAudioBackend>(Clock::Main()), effectSources));
    return false;
}

}  // namespace fb::engine
