// battle-sim --rooms all|Battle06,DraftBattle1,... --p0 standard|aggro|caster|control --seeds 1-200
//            [--random-decks] [--check-save N] [--json] [--digest]
// Exits 1 when any invariant was broken, 2 on a bad command line.
#include <cstdio>
#include <string>

#include "battle_sim.h"
#include "battles/register_battles.h"

int main(int argc, char** argv) {
    fb::RegisterAllBattles();
    fb::sim::Options options;
    std::string error;
    if (!fb::sim::ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "battle-sim: %s\nusage: battle-sim --rooms all|Battle06,DraftBattle1,... "
                     "--p0 standard|aggro|caster|control --seeds 1-200 [--random-decks] [--check-save N] [--json] [--digest]\n",
                     error.c_str());
        return 2;
    }
    const fb::sim::Summary summary = fb::sim::Run(options);
    const std::string out = options.json ? fb::sim::SummaryJson(summary) + "\n" : fb::sim::SummaryText(summary);
    std::fputs(out.c_str(), stdout);
    return summary.violations.empty() ? 0 : 1;
}
