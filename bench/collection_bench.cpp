// The collection screen at 1920 x 1080 headless: opening it with the 150 cards three times over
// and 20 decks, and one keystroke in its search (the pool re-filtered and the frame redrawn).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/broker.h"
#include "game/card.h"
#include "game/deck.h"
#include "shell/collection_menu.h"
#include "shell/ui_events.h"
#include "headless_shell.h"

using namespace fb;

namespace {

struct CollectionBench : bench::HeadlessShell {
    explicit CollectionBench(benchmark::State& state) : HeadlessShell(state, "collection") {
        if (!app) return;
        Settle(0.5);
        // Twenty decks of forty cards.
        CardList all = CardList::GetAllCards();
        for (int d = 0; d < 20; ++d) {
            auto deck = std::make_shared<Deck>();
            deck->collectionName = "Deck " + std::to_string(d);
            for (int i = 0; i < 40; ++i) deck->cardIDs.push_back(all[static_cast<size_t>((d * 7 + i) % all.size())]->GetUniqueID());
            mc->decks.push_back(deck);
        }
        menu = mc->GetMenu<CollectionMenu>();
    }
    void Open() {
        UIEventShowCollection m;
        m.inRun = false;
        engine::MessageBroker::Instance().Publish(m);
    }

    CollectionMenu* menu = nullptr;
};

// The first opening of a session (the pool's pictures read from disk, the grid's widgets built)
// is reported as `firstMs`; the timed openings come after it, the screen closed in between.
void BM_OpenCollection(benchmark::State& state) {
    CollectionBench b(state);
    if (!b.app || !b.menu) return;
    auto first = std::chrono::steady_clock::now();
    b.Open();
    b.app->Frame(1.0 / 60);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    b.menu->HideMenu(true);
    b.app->Frame(1.0 / 60);
    uint64_t made = 0;
    int n = 0;
    for (auto _ : state) {
        b.Open();
        uint64_t before = b.app->GetRenderer()->ResampleCount();
        b.app->Frame(1.0 / 60);
        made += b.app->GetRenderer()->ResampleCount() - before;
        ++n;
        state.PauseTiming();
        b.menu->HideMenu(true);
        b.app->Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["firstMs"] = firstMs;
    // Pictures scaled anew by an opening frame.
    state.counters["resampled"] = n ? static_cast<double>(made) / n : 0;
    state.counters["decks"] = static_cast<double>(b.menu->ListedDecks().size());
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SearchKeystroke(benchmark::State& state) {
    CollectionBench b(state);
    if (!b.app || !b.menu) return;
    b.Open();
    b.menu->RenderCollectionItems(CollectionTab::Creatures, "");
    b.app->Frame(1.0 / 60);
    b.app->Frame(1.0 / 60);
    bool shorter = false;
    for (auto _ : state) {
        // One character typed or taken back: the pool is filtered again and the frame redrawn.
        b.menu->searchBar->SetText(shorter ? "e" : "el");
        shorter = !shorter;
        b.app->Frame(1.0 / 60);
    }
    state.counters["shown"] = static_cast<double>(b.menu->ActiveGridWidgets().size());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
