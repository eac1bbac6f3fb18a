// Fuzz target: player commands on saved mid-battle runs. The input's first byte picks one of the
// corpus's runs with a battle; every following four bytes make one call as a screen could make
// it: a command of any card of either side, on one of its targets or none, paying or not, in
// whatever step the battle is (no target only in a block, as the callers send); or the end of
// the step. After every call the rules' invariants
// must hold (the checks battle-sim makes), and the run must save, load and save again to the
// same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle_sim.h"
#include "battles/register_battles.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/player.h"
#include "game/run_data.h"

namespace {

std::vector<std::string>& Runs() {
    static std::vector<std::string> runs;
    return runs;
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

void Check(const fb::RunData& run, const char* after) {
    for (const std::string& broken : fb::sim::CheckInvariants(run))
        Finding(std::string("after ") + after + ": " + broken);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::RegisterAllBattles();
    fb::engine::LogCapture quiet;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(FB_ASSET_DIR) / ".." / "fuzz" / "corpus" / "run";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto run = fb::RunData::LoadFromText(text.str());
        if (run && run->battle && !run->battle->HasGameEnded()) Runs().push_back(text.str());
    }
    if (Runs().empty()) Finding("no saved run with a battle in " + folder.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fb::engine::LogCapture quiet;
    fb::engine::RulesRandom().Seed(data[0]);
    auto run = fb::RunData::LoadFromText(Runs()[data[0] % Runs().size()]);
    if (!run) Finding("a corpus run no longer loads");
    constexpr size_t kMaxCalls = 48;
    for (size_t at = 1, calls = 0; at + 4 <= size && calls < kMaxCalls; at += 4, ++calls) {
        fb::Battle* battle = run->battle.get();
        if (!battle || battle->HasGameEnded()) break;
        const uint8_t op = data[at], which = data[at + 1], aim = data[at + 2], how = data[at + 3];
        if (op % 8 == 0) {
            battle->NextStep();
            Check(*run, "the end of a step");
            continue;
        }
        // Any card of either side, on one of its targets (or none).
        fb::CardList cards;
        for (const auto& player : battle->players)
            if (player) cards.insert(cards.end(), player->cards.begin(), player->cards.end());
        if (cards.empty()) break;
        const fb::CardPtr card = cards[which % cards.size()];
        const fb::TargetList targets = card->GetTargets(false);
        // No target only where a caller sends none: a block.
        const bool none = targets.empty() || (aim == 255 && battle->currentStep == fb::GameStep::Defending);
        if (targets.empty() && battle->currentStep != fb::GameStep::Defending) continue;
        const fb::TargetPtr target = none ? nullptr : targets[aim % targets.size()];
        battle->PlayerCommand(card, target, (how & 1) != 0);
        Check(*run, "a command");
    }
    fb::engine::MessageBroker::Instance().Clear();
    const std::string first = run->SaveToText();
    std::string error;
    auto again = fb::RunData::LoadFromText(first, &error);
    if (!again) Finding("the run does not load after the commands: " + error);
    if (again->SaveToText() != first) Finding("save, load and save again give another text");
    return 0;
}
