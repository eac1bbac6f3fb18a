/*
 * Synthesises sound effects and looping music as float samples and writes them as 16-bit mono WAV
 * files. SynthEffect picks a recipe by name and mixes tones and filtered noise into a silent
 * buffer; SynthMusic layers chords, a melody and, for battles, a pulse into a loop of fixed
 * length. AddTone and AddNoise shape each sample with Env and Release and let Place choose where
 * it lands. Layers simply add up, so both functions set the level with Normalize at the end.
 * Random choices come from a generator seeded by the name's hash, so the order of draws is part of
 * each sound.
 */
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "art.h"
#include "engine/core/random.h"

namespace fb::assetgen {

namespace {
constexpr float kTau = 6.2831853f;

Samples Silence(float seconds) { return Samples(size_t(seconds * kSampleRate), 0.0f); }

// Rises linearly to 1 over `attack`, then falls exponentially. `decay` is the time to drop to
// about 37%, not the length: with attack 0.002 and decay 0.025, some 2% is still left at 0.1 s,
// which Release has to take away.
float Env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Every sound ends on a release: over its last 50 ms (a quarter of a short one) it falls to
// silence along half a cosine, so that nothing stops on a step.
float Release(float t, float dur) {
    // A 0.3 s sound releases over 0.05 s, a 0.1 s one over 0.025 s, so a short click keeps most of
    // its body.
    const float release = std::min(0.05f, dur * 0.25f);
    if (t <= dur - release) return 1.0f;
    if (t >= dur) return 0.0f;
    return 0.5f * (1.0f + std::cos(3.14159265f * (t - (dur - release)) / release));
}

// Where sample i of a sound starting at sample `a` goes. A loop (`wrap`) carries what runs past
// its end over to its start, so that its end joins its start; anything else grows to hold it.
size_t Place(Samples& s, size_t a, size_t i, bool wrap) {
    // With 1000 samples, a start of 900 and i = 150 this lands on 50. The buffer must not be
    // empty, which AddTone checks before its loop.
    if (wrap) return (a + i) % s.size();
    // New samples are zero, ready to be added to. Growing may move the buffer, which is why an
    // index is returned and not a reference.
    if (a + i >= s.size()) s.resize(a + i + 1, 0.0f);
    return a + i;
}

// Mixes a tone gliding from f0 to f1 into what the buffer already holds, with a second and a third
// harmonic scaled by `harmonics`.
void AddTone(Samples& s, float start, float dur, float f0, float f1, float amp, float attack, float decay,
             float harmonics = 0.3f, bool wrap = false) {
    size_t a = size_t(start * kSampleRate), n = size_t(dur * kSampleRate);
    if (s.empty()) return;
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kSampleRate;
        float f = f0 + (f1 - f0) * (t / dur);
        // The phase is summed step by step because the frequency changes. For a glide from 90 to
        // 45 Hz, sin(kTau * f * t) would have slowed to 0 Hz by the end instead of 45.
        phase += kTau * f / kSampleRate;
        float v = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.4f * std::sin(3 * phase);
        s[Place(s, a, i, wrap)] += amp * Env(t, attack, decay) * Release(t, dur) * v;
    }
}

void AddNoise(Samples& s, float start, float dur, float amp, float attack, float decay, float smooth,
              fb::engine::Random& r) {
    size_t a = size_t(start * kSampleRate), n = size_t(dur * kSampleRate);
    float lp = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kSampleRate;
        // Takes one draw per sample, so changing a noise's length or place in a recipe changes all
        // later draws from the same generator.
        float w = r.Range(-1.0f, 1.0f);
        lp += (w - lp) * smooth;  // one-pole low-pass: smaller `smooth` is darker
        s[Place(s, a, i, false)] += amp * Env(t, attack, decay) * Release(t, dur) * lp;
    }
}

// Turns a loop so that it starts where it is quietest, on a zero crossing: the first play starts
// from near silence, and the loop still joins where it always did.
void StartQuietly(Samples& s) {
    const size_t window = kSampleRate / 20;
    // Under two windows, a tenth of a second, there is too little to choose from and the loop
    // stays as it is.
    if (s.size() < 2 * window) return;
    size_t best = 0;
    double bestEnergy = -1, energy = 0;
    for (size_t i = 0; i < window; ++i) energy += double(s[i]) * s[i];
    for (size_t i = 0; i + window < s.size(); ++i) {
        if (bestEnergy < 0 || energy < bestEnergy) {
            bestEnergy = energy;
            best = i;
        }
        // Slides the window by one sample, adding the one that enters and dropping the one that
        // leaves, so the search is a single pass. Windows across the loop's seam are not tried.
        energy += double(s[i + window]) * s[i + window] - double(s[i]) * s[i];
    }
    // If the quietest window has no crossing, for instance because it is all zero, the loop starts
    // at the window's beginning.
    size_t at = best;
    float smallest = 2.0f;
    for (size_t i = best + 1; i < best + window; ++i)
        if ((s[i - 1] <= 0) != (s[i] <= 0) && std::fabs(s[i]) < smallest) {
            smallest = std::fabs(s[i]);
            at = i;
        }
    // Rotation keeps the length and the cyclic order, so the repeated loop sounds the same and
    // only its starting point moves.
    std::rotate(s.begin(), s.begin() + long(at), s.end());
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent buffer is left alone, since its peak of 0 would be a divisor. Otherwise quiet
    // sounds are raised as well as loud ones lowered: a peak of 1.6 with a target of 0.8 halves
    // everything.
    if (m > 0)
        for (float& v : s) v *= peak / m;
}
}  // namespace

bool WriteWav(const std::string& path, const Samples& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    // Values go out in the host's byte order, which fits WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(1), u32(kSampleRate), u32(kSampleRate * 2), u16(2), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::vector<int16_t> pcm(s.size());
    // Clamping comes first so that the conversion cannot overflow 16 bits; a sample of 0.8 becomes
    // 25600.
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = int16_t(std::clamp(s[i], -1.0f, 1.0f) * 32000);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    // Buffered bytes may be written only now, so a full disk can show up first in this result.
    return std::fclose(f) == 0;
}

Samples SynthEffect(const std::string& name, int variant) {
    // The variant shifts the seed, which is all that sets apart takes made of noise alone, such as
    // DrawCard or Attack; those recipes do not use `v`.
    fb::engine::Random r(HashId(name) + uint32_t(variant) * 7919u);
    const float v = 1.0f + 0.04f * variant;  // small pitch change between variants
    Samples s;
    if (name == "PressButton" || name == "SelectItem" || name == "Hover") {
        s = Silence(0.12f);
        float f = name == "Hover" ? 1400.0f : (name == "SelectItem" ? 900.0f : 640.0f);
        AddTone(s, 0, 0.1f, f * v, f * 0.8f * v, 0.6f, 0.002f, 0.025f, 0.1f);
        AddNoise(s, 0, 0.02f, 0.25f, 0.001f, 0.006f, 0.6f, r);
    } else if (name == "TestVolume") {
        s = Silence(0.3f);
        AddTone(s, 0, 0.3f, 880 * v, 880 * v, 0.5f, 0.005f, 0.1f);
    } else if (name == "Victory") {
        s = Silence(2.4f);
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // The last note starts at 0.48 s and lasts 2 s, past the 2.4 s buffer, so Place lengthens
        // the sound instead of cutting the note.
        for (int i = 0; i < 4; ++i) AddTone(s, i * 0.16f * v, 2.0f, notes[i] * v, notes[i] * v, 0.4f, 0.01f, 0.6f, 0.2f);
    } else if (name == "Defeat") {
        s = Silence(2.4f);
        // Dividing by `v` makes higher variants deeper here, where most recipes go up in pitch.
        AddTone(s, 0, 2.2f, 196 / v, 146.8f / v, 0.5f, 0.05f, 0.9f, 0.5f);
        AddTone(s, 0.3f * v, 1.9f, 155.6f / v, 116.5f / v, 0.35f, 0.05f, 0.8f, 0.5f);
    } else if (name == "Info PopUp Open" || name == "Info PopUp Close") {
        bool open = name == "Info PopUp Open";
        s = Silence(0.25f);
        AddTone(s, 0, 0.22f, open ? 500.0f * v : 900.0f * v, open ? 900.0f * v : 500.0f * v, 0.45f, 0.005f, 0.07f, 0.15f);
    } else if (name == "Cannot Play Card") {
        s = Silence(0.3f);
        AddTone(s, 0, 0.12f, 220 * v, 200 * v, 0.5f, 0.003f, 0.05f, 0.8f);
        AddTone(s, 0.13f, 0.14f, 185 * v, 170 * v, 0.5f, 0.003f, 0.06f, 0.8f);
    } else if (name == "EndTurn") {
        s = Silence(0.5f);
        AddTone(s, 0, 0.45f, 330 * v, 330 * v, 0.4f, 0.005f, 0.15f, 0.3f);
        AddTone(s, 0.08f, 0.4f, 440 * v, 440 * v, 0.35f, 0.005f, 0.15f, 0.3f);
    } else if (name == "Block") {
        s = Silence(0.35f);
        AddTone(s, 0, 0.3f, 1200 * v, 1100 * v, 0.35f, 0.001f, 0.08f, 0.6f);
        AddNoise(s, 0, 0.1f, 0.6f, 0.001f, 0.03f, 0.5f, r);
    } else if (name == "FortDamage") {
        s = Silence(0.8f);
        AddTone(s, 0, 0.7f, 90 * v, 45 * v, 0.8f, 0.002f, 0.25f, 0.6f);
        AddNoise(s, 0, 0.7f, 0.6f, 0.002f, 0.2f, 0.08f, r);
    } else if (name == "Heal") {
        s = Silence(0.8f);
        for (int i = 0; i < 5; ++i) AddTone(s, i * 0.08f, 0.5f, (660 + i * 110) * v, (660 + i * 110) * v, 0.2f, 0.01f, 0.15f, 0.1f);
    } else if (name == "Damage" || name == "DamageByEnemy") {
        s = Silence(0.4f);
        float f = name == "Damage" ? 160.0f : 120.0f;
        AddTone(s, 0, 0.3f, f * v, f * 0.5f * v, 0.7f, 0.001f, 0.08f, 0.7f);
        AddNoise(s, 0, 0.2f, 0.6f, 0.001f, 0.05f, 0.25f, r);
    } else if (name == "DrawCard" || name == "DiscardCard" || name == "PlayCard") {
        s = Silence(0.3f);
        float smooth = name == "DiscardCard" ? 0.15f : 0.35f;
        AddNoise(s, 0, 0.25f, 0.7f, name == "PlayCard" ? 0.01f : 0.04f, 0.06f, smooth, r);
    } else if (name == "Summon") {
        s = Silence(0.7f);
        AddTone(s, 0, 0.6f, 110 * v, 220 * v, 0.5f, 0.02f, 0.2f, 0.5f);
        AddNoise(s, 0, 0.4f, 0.3f, 0.05f, 0.12f, 0.1f, r);
    } else if (name == "DiceRoll") {
        s = Silence(0.5f);
        // Bursts start 60 ms apart plus up to 20 ms of jitter, so the rattle is uneven and
        // neighbours can overlap slightly.
        for (int i = 0; i < 6; ++i) AddNoise(s, i * 0.06f + r.Range(0.0f, 0.02f), 0.05f, 0.6f, 0.001f, 0.012f, 0.7f, r);
    } else if (name == "DiceChangeNumber") {
        s = Silence(0.2f);
        AddNoise(s, 0, 0.05f, 0.6f, 0.001f, 0.012f, 0.7f, r);
        AddTone(s, 0.02f, 0.15f, 1000 * v, 1300 * v, 0.25f, 0.002f, 0.04f, 0.1f);
    } else if (name == "Attack") {
        s = Silence(0.45f);
        AddNoise(s, 0, 0.35f, 0.8f, 0.12f, 0.06f, 0.2f, r);  // a whoosh
    } else if (name == "StartGame") {
        s = Silence(1.6f);
        const float notes[] = {392.0f, 523.25f, 659.25f};
        for (int i = 0; i < 3; ++i) AddTone(s, i * 0.12f * v, 1.3f, notes[i] * v, notes[i] * v, 0.35f, 0.01f, 0.45f, 0.35f);
    } else {
        // An unknown name gets a plain beep and no error, so a misspelt name still yields a sound.
        s = Silence(0.15f);
        AddTone(s, 0, 0.12f, 600 * v, 600 * v, 0.4f, 0.003f, 0.04f, 0.2f);
    }
    Normalize(s, 0.8f);
    return s;
}

Samples SynthMusic(const std::string& name, float seconds) {
    fb::engine::Random r(HashId(name));
    Samples s = Silence(seconds);
    const bool battle = name.rfind("Battle", 0) == 0;
    // A root per realm, a minor or major flavour, and a slow progression of pad chords.
    float root = 110.0f * std::pow(2.0f, float(r.Range(0, 7)) / 12.0f);
    // Battle music skips this draw because of the short circuit, so its later draws start one
    // earlier in the sequence.
    const bool minor = battle || r.Range(0, 2) == 0;
    const int third = minor ? 3 : 4;
    const int progressions[4][4] = {{0, 5, 7, 3}, {0, 8, 3, 7}, {0, 3, 5, 7}, {0, 7, 5, 8}};
    const int* prog = progressions[r.Range(0, 4)];
    const float chordLen = battle ? 2.0f : 4.0f;
    // Only whole chords are laid: 18 s with 4 s chords gives four, and the last 2 s hold just what
    // rings on.
    const int chords = int(seconds / chordLen);
    for (int c = 0; c < chords; ++c) {
        // Table entries are semitones above the root: 5 on a root of 110 Hz gives about 146.8 Hz.
        float base = root * std::pow(2.0f, prog[c % 4] / 12.0f);
        float start = c * chordLen;
        for (int k : {0, third, 7, 12}) {
            float f = base * std::pow(2.0f, k / 12.0f);
            // Each chord rings 0.8 s into the next one, and the last one rings into the first
            // through the wrap.
            AddTone(s, start, chordLen + 0.8f, f, f, 0.12f, chordLen * 0.3f, chordLen * 0.8f, 0.15f, true);
        }
        // A simple melody line above.
        int steps = battle ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            const int scale[] = {0, 2, third, 5, 7, minor ? 8 : 9, minor ? 10 : 11, 12};
            float f = base * 2 * std::pow(2.0f, scale[r.Range(0, 8)] / 12.0f);
            // Notes last one and a half steps, so each overlaps the next: in battle music a step
            // is 0.25 s and a note 0.375 s.
            AddTone(s, start + i * chordLen / steps, chordLen / steps * 1.5f, f, f, 0.08f, 0.02f, 0.3f, 0.05f, true);
        }
        if (battle)
            for (int i = 0; i < 4; ++i)
                AddTone(s, start + i * chordLen / 4, 0.3f, base / 2, base / 2.2f, 0.25f, 0.005f, 0.1f, 0.6f, true);
    }
    // Has to follow all the layers, whose start times count from the unturned beginning.
    StartQuietly(s);
    Normalize(s, 0.6f);
    return s;
}

}  // namespace fb::assetgen
