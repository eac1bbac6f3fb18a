#pragma once
// Short synthesized sounds and slow music loops, written as 16-bit mono WAV files.
#include <string>
#include <vector>

namespace fb::assetgen {

constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

bool WriteWav(const std::string& path, const Samples& s);

// Effects by name (variant picks a slightly different take).
Samples SynthEffect(const std::string& name, int variant);
// A slow looping piece for a music name ("MainMenu", "StoryAlfheim", "BattleAsgard", ...).
Samples SynthMusic(const std::string& name, float seconds);

}  // namespace fb::assetgen
