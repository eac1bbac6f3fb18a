// The collection screen at 1920 x 1080 headless: opening it with the 150 cards three times over
// and 20 decks, and one keystroke in its search (the pool re-filtered and the frame redrawn).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/broker.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "game/card.h"
#include "game/deck.h"
#include "shell/collection_menu.h"
#include "shell/shell_app.h"
#include "shell/ui_events.h"

using namespace fb;

namespace {

struct CollectionBench {
    explicit CollectionBench(benchmark::State& state) {
        dir = std::filesystem::temp_directory_path() / ("fb_collection_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::AppOptions o;
        o.headless = true;
        o.width = 1920;
        o.height = 1080;
        app = std::make_unique<engine::App>(o);
        if (!app->Start()) {
            state.SkipWithError("no headless renderer");
            app.reset();
            return;
        }
        ShellOptions shell;
        shell.headless = true;
        shell.dataDir = dir.string();
        mc = StartShell(*app, shell);
        while (app->Time() < 0.5) app->Frame(1.0 / 60);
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
    ~CollectionBench() {
        app.reset();
        engine::Tweens::Main().KillAll();
        engine::Timers::Main().Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Open() {
        UIEventShowCollection m;
        m.inRun = false;
        engine::MessageBroker::Instance().Publish(m);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::App> app;
    MenuControl* mc = nullptr;
    CollectionMenu* menu = nullptr;
};

void BM_OpenCollection(benchmark::State& state) {
    CollectionBench b(state);
    if (!b.app || !b.menu) return;
    for (auto _ : state) {
        b.Open();
        b.app->Frame(1.0 / 60);
        state.PauseTiming();
        b.menu->HideMenu(true);
        b.app->Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["decks"] = static_cast<double>(b.menu->ListedDecks().size());
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
