// Every generated sound, read back from its file: no sample steps far above the level around it
// (a click), effects end at silence, music loops join end to start, and variants differ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The 16-bit mono samples of a WAV file, as fractions of full scale.
std::vector<double> ReadWav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return out;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = 0;
        std::memcpy(&size, b.data() + at + 4, 4);
        if (std::memcmp(b.data() + at, "data", 4) == 0) {
            const size_t n = std::min<size_t>(size, b.size() - at - 8) / 2;
            for (size_t i = 0; i < n; ++i) {
                int16_t v = 0;
                std::memcpy(&v, b.data() + at + 8 + 2 * i, 2);
                out.push_back(v / 32768.0);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

struct Click {
    size_t at;
    double step, level;
};

// Steps between neighbouring samples that stand far above the steps within 10 ms around them. A
// loop is read round its end (its last sample is followed by its first); anything else starts
// and ends in silence.
std::vector<Click> Clicks(const std::vector<double>& s, bool loop) {
    std::vector<double> x;
    if (!loop) x.push_back(0);
    x.insert(x.end(), s.begin(), s.end());
    x.push_back(loop ? s.front() : 0.0);
    std::vector<double> d2(x.size() - 1);
    for (size_t i = 0; i + 1 < x.size(); ++i) d2[i] = (x[i + 1] - x[i]) * (x[i + 1] - x[i]);
    const size_t half = 220;
    std::vector<double> sum(d2.size() + 1, 0.0);
    for (size_t i = 0; i < d2.size(); ++i) sum[i + 1] = sum[i] + d2[i];
    std::vector<Click> out;
    for (size_t i = 0; i < d2.size(); ++i) {
        const size_t from = i > half ? i - half : 0, to = std::min(d2.size(), i + half + 1);
        const double level = std::sqrt((sum[to] - sum[from]) / double(to - from));
        const double step = std::sqrt(d2[i]);
        if (step > 6 * level + 0.005) out.push_back({i, step, level});
    }
    return out;
}

fs::path AudioFolder() { return fs::path(FB_GENERATED_ASSET_DIR) / "Audio"; }

TEST(GeneratedSounds, NoClicksEffectsEndInSilenceAndLoopsJoin) {
    int sounds = 0;
    for (const auto& e : fs::recursive_directory_iterator(AudioFolder())) {
        if (e.path().extension() != ".wav") continue;
        ++sounds;
        const std::string name = fs::relative(e.path(), AudioFolder()).string();
        const std::vector<double> s = ReadWav(e.path());
        ASSERT_GT(s.size(), 100u) << name;
        const bool loop = e.path().parent_path().filename() == "Music";
        const std::vector<Click> clicks = Clicks(s, loop);
        EXPECT_TRUE(clicks.empty()) << name << ": " << clicks.size() << " clicks, the first at " << clicks.front().at / 22050.0
                                    << " s: a step of " << clicks.front().step << " where the level is " << clicks.front().level;
        if (loop) {
            EXPECT_LT(std::fabs(s.front()), 0.01) << name << " starts from near silence";
        } else {
            double tail = 0;
            for (size_t i = s.size() - 50; i < s.size(); ++i) tail = std::max(tail, std::fabs(s[i]));
            EXPECT_LT(tail, 0.002) << name << " ends in silence";
        }
    }
    EXPECT_GT(sounds, 60);
}

TEST(GeneratedSounds, TheVariantsOfASoundDiffer) {
    // "<Name>_<n>.wav" files of one folder grouped by name.
    std::map<std::string, std::vector<std::vector<double>>> variants;
    for (const auto& e : fs::recursive_directory_iterator(AudioFolder())) {
        const std::string stem = e.path().stem().string();
        const size_t underscore = stem.rfind('_');
        if (e.path().extension() != ".wav" || underscore == std::string::npos) continue;
        variants[e.path().parent_path().string() + "/" + stem.substr(0, underscore)].push_back(ReadWav(e.path()));
    }
    for (const auto& [name, takes] : variants)
        for (size_t i = 0; i < takes.size(); ++i)
            for (size_t j = i + 1; j < takes.size(); ++j) EXPECT_TRUE(takes[i] != takes[j]) << name << " takes " << i << " and " << j;
}

}  // namespace
