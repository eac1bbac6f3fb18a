#pragma once
// The SDL_mixer audio backend: one mixer channel per effect source plus one for the music.
// Pitch is applied per play by resampling the clip into a buffer of its own for that channel.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio.h"

namespace fb::engine {

// Opens the audio device and installs an Audio on it as Audio::Main(). When the device cannot
// be opened (no sound card, headless) the null backend is installed instead, with a log line.
// Returns whether the mixer is in use.
bool InstallMixerAudio(int effectSources = 8);

// The backend alone, or null (with a log line) when the device cannot be opened.
std::unique_ptr<AudioBackend> OpenMixerBackend(int channels);

// Interleaved 16-bit samples played `pitch` times as fast (and as high), by linear
// interpolation between neighbouring frames.
std::vector<int16_t> ResampleS16(const int16_t* samples, size_t frames, int channels, float pitch);

}  // namespace fb::engine
