// A headless 1920 x 1080 frame of the application with real card widgets on it: a fanned hand of
// 8 at hand scale, 24 creatures and 6 set traps at board scale (some tapped and highlighted), 6
// forts and 6 dice, every hand card and board creature moving; then the same with the card-choice
// panel open over it (10 more cards) and the inspector showing a zoomed card. Reports the
// frame's median time and the heap allocations of a steady frame (the widgets make none; what
// remains is the frame loop's own).
#include <benchmark/benchmark.h>

// The counting allocator below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cards/register_cards.h"
#include "engine/core/platform_services.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/tween_scene.h"
#include "game/card.h"
#include "shell/shell_app.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"
#include "shell/support/fake_audio.h"
#include "shell/support/temp_dir.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using fb::Card;
using fb::VisibleCard;
using namespace fb::engine;

struct WidgetScene {
    fb::TempDir dir;
    fb::FakeAudio audio{8};
    std::unique_ptr<App> app;
    fb::MenuControl* mc = nullptr;
    std::vector<std::shared_ptr<Card>> cards;  // held: catalogue cards are kept by their widgets too
};

std::unique_ptr<WidgetScene> Start(benchmark::State& state, bool withPanel) {
    auto s = std::make_unique<WidgetScene>();
    ResetFrameServices();
    AppOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    s->app = std::make_unique<App>(o);
    if (!s->app->Start()) {
        state.SkipWithError("no headless renderer");
        return nullptr;
    }
    fb::ShellOptions so;
    so.dataDir = s->dir.path;
    so.audio = &s->audio;
    so.soundBites = std::vector<fb::SoundBite>{};
    s->mc = fb::StartShellOnScene(s->app->GetScene(), so, [] {});
    fb::RegisterAllCards();
    while (s->app->Time() < 4) s->app->Frame(1.0 / 60);  // the title is in

    Node* root = s->mc->Root();
    Node* table = root->AddRectChild("Table");
    table->SetAsFirstSibling();
    table->SetAsLastSibling();
    fb::CardList all = Card::GetAllCards();
    auto next = [&, i = 0]() mutable { return all[static_cast<size_t>(i++ * 7) % all.size()]; };
    for (int i = 0; i < 8; ++i) {  // the hand
        auto c = next();
        s->cards.push_back(c);
        VisibleCard* vc = VisibleCard::Create(table);
        vc->RenderCard(c.get());
        Node* n = vc->GetNode();
        n->SetLocalScale(0.25f);
        n->SetLocalPosition({-1150.0f + 330.0f * static_cast<float>(i), -850, 0});
        n->SetLocalEulerAngles({0, 0, 4.5f - 1.3f * static_cast<float>(i)});
        MoveLocalBy(n, {0, 30, 0}, 0.6f + 0.05f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 30; ++i) {  // the board: two sides of three lanes, two creatures and a trap each
        auto c = next();
        s->cards.push_back(c);
        VisibleCard* vc = VisibleCard::Create(table);
        int lane = (i / 5) % 3, side = i / 15, slot = i % 5;
        Node* n = vc->GetNode();
        n->SetLocalScale(0.16f);
        n->SetLocalPosition({-900.0f + 900.0f * static_cast<float>(lane) + 280.0f * static_cast<float>(slot - 2), side ? 400.0f : -250.0f, 0});
        if (slot == 4) {
            vc->RenderCardAsTrap(c.get());
        } else {
            vc->RenderCard(c.get());
            if (i % 4 == 1) vc->Tap(0);
            if (i % 6 == 2) vc->ShowHighlighted({0, 1, 1, 1});
            MoveLocalBy(n, {0, 20, 0}, 0.8f + 0.03f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
        }
    }
    for (int i = 0; i < 6; ++i) {
        fb::VisibleFort* f = fb::VisibleFort::Create(table);
        f->GetNode()->SetLocalScale(0.7f);
        f->GetNode()->SetLocalPosition({-1700.0f + 680.0f * static_cast<float>(i % 6), i < 3 ? 750.0f : -600.0f, 0});
        f->UpdateStats(0, 0, 2 - i % 3, 2, 0, 0);
        fb::VisibleDice* d = fb::VisibleDice::Create(table);
        d->GetNode()->SetLocalPosition({-1500.0f + 680.0f * static_cast<float>(i % 6), i < 3 ? 620.0f : -470.0f, 0});
        d->ChangeNumber(1 + i);
    }
    if (!withPanel) {
        for (int i = 0; i < 30; ++i) s->app->Frame(1.0 / 60);
        return s;
    }
    std::vector<std::shared_ptr<Card>> choice;
    for (int i = 0; i < 10; ++i) choice.push_back(next());
    s->cards.insert(s->cards.end(), choice.begin(), choice.end());
    MessageBroker::Instance().Publish(fb::UIEventShowMulligan(choice, 0, 10, [](const std::vector<int>&) {}));
    fb::UIEventShowZoomedCard zoom;
    zoom.card = choice[3];
    MessageBroker::Instance().Publish(zoom);
    for (int i = 0; i < 60; ++i) s->app->Frame(1.0 / 60);  // the zoom is shown, the caches warm
    return s;
}

void CardWidgetFrames(benchmark::State& state, bool withPanel) {
    auto s = Start(state, withPanel);
    if (!s) return;
    int widgets = 0;
    s->app->GetScene().Root().Visit([&](Node& n) { widgets += n.GetComponent<VisibleCard>() != nullptr; });
    if (state.range(0) > 0) s->app->GetRenderer()->SetDrawThreads(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) s->app->Frame(1.0 / 60);  // a pose is kept as a copy when drawn a second time
    long before = g_allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        s->app->Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["card_widgets"] = widgets;
    state.counters["draw_threads"] = s->app->GetRenderer()->DrawThreads();
    Tweens::Main().KillAll();
    s->app.reset();
    ResetFrameServices();
}

// Frames are timed by the wall clock: the draw threads' work is part of a frame.
void FrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

void BM_CardWidgetFrame(benchmark::State& state) { CardWidgetFrames(state, false); }
BENCHMARK(BM_CardWidgetFrame)->Apply(FrameArgs);

void BM_CardWidgetFrameWithPanel(benchmark::State& state) { CardWidgetFrames(state, true); }
BENCHMARK(BM_CardWidgetFrameWithPanel)->Apply(FrameArgs);

}  // namespace
