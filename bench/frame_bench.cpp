// A headless 1920 x 1080 frame of a busy battle screen: 400 nodes, among them 60 card widgets
// with their texts, and tweens moving the cards; and the start-up to the first frame.
// Each benchmark reports the median of its repetitions; the label names the blend kernels used.
#include <benchmark/benchmark.h>

#include <memory>

#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/blend.h"
#include "engine/sdl/tween_scene.h"
#include "engine/sdl/widgets.h"
#include "shell/shell_app.h"

using namespace fb::engine;

namespace {

std::shared_ptr<Sprite> Picture(const std::string& path, int w, int h, Color c) {
    if (auto s = Resources::TryLoadSprite(path)) return s;
    return Sprite::Generate(w, h, path, [c](int x, int y) {
        float shade = 0.75f + 0.25f * static_cast<float>((x / 8 + y / 8) % 2);
        return Color(c.r * shade, c.g * shade, c.b * shade, 1);
    });
}

Node* Child(Node* parent, const char* name, Vec2 pos, Vec2 size) {
    Node* n = parent->AddRectChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(pos);
    return n;
}

// A card widget of 6 nodes: frame, picture, cost badge with its number, name, rules text, stats.
Node* Card(Node* parent, int i) {
    static const char* factions[] = {"Red", "Green", "Black", "Blue", "Yellow"};
    const char* f = factions[i % 5];
    Node* card = Child(parent, "Card", {-1700.0f + 57.0f * static_cast<float>(i), (i % 3) * 500.0f - 500}, {400, 650});
    card->SetLocalScale(0.6f);
    card->SetLocalEulerAngles({0, 0, static_cast<float>(i % 7) - 3.0f});
    card->AddComponent<Image>(Picture(std::string("Images/UI/CardFrame") + f, 400, 650, Color::Hex(0xC8382C)));
    Child(card, "Art", {0, 120}, {348, 300})
        ->AddComponent<Image>(Picture("Images/FireImp", 348, 300, Color::Hex(0x3E9B47)));
    Node* cost = Child(card, "Cost", {-160, 285}, {90, 90});
    cost->AddComponent<Image>(Picture(std::string("Images/UI/CostBadge") + f, 90, 90, Color::Hex(0x2F6FC0)));
    auto* costText = cost->AddComponent<RichText>(std::to_string(i % 10), 60);
    costText->alignment = TextAlign::Center;
    auto* name = Child(card, "Name", {0, -60}, {360, 60})->AddComponent<RichText>("Ember Imp " + std::to_string(i % 12), 40);
    name->alignment = TextAlign::Center;
    auto* rules = Child(card, "Rules", {0, -200}, {350, 180})
                      ->AddComponent<RichText>("<color=#FFD34D>Warcry:</color> deal 1 damage to a random enemy.", 28);
    rules->alignment = TextAlign::Top;
    auto* stats = Child(card, "Stats", {0, -300}, {360, 50})->AddComponent<RichText>("2        3", 44);
    stats->alignment = TextAlign::Center;
    return card;
}

void BuildBusyScene(Scene& scene) {
    Node* canvas = scene.CreateCanvas("Canvas");
    Node* board = canvas->AddRectChild("Board");
    board->StretchToParent();
    board->AddComponent<Image>(Picture("Images/UI/Board", 960, 540, Color::Hex(0x2B2F3A)));
    // 39 board nodes (slots, forts, counters) + the board, the canvas and 60 cards of 6 nodes.
    for (int i = 0; i < 39; ++i) {
        Node* slot = Child(board, "Slot", {-1500.0f + 80.0f * static_cast<float>(i), i % 2 ? 300.0f : -300.0f}, {220, 300});
        slot->AddComponent<Image>(nullptr, Color(1, 1, 1, 0.15f));
    }
    for (int i = 0; i < 60; ++i) {
        Node* card = Card(canvas, i);
        MoveLocalBy(card, {0, 40, 0}, 0.5f + 0.01f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    }
}

// A 1920x1080 headless app showing the busy scene; null (the benchmark skipped) without a renderer.
std::unique_ptr<App> StartBusyApp(benchmark::State& state) {
    AppOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    auto app = std::make_unique<App>(o);
    if (!app->Start()) {
        state.SkipWithError("no headless renderer");
        return nullptr;
    }
    BuildBusyScene(app->GetScene());
    return app;
}

// Times one frame after another on state.range(0) draw threads (0: the renderer's choice) and
// counts the pictures resampled per timed frame. Three untimed frames fill the caches: a pose is
// kept as a copy when it is drawn a second time.
void TimeFrames(benchmark::State& state, App& app) {
    if (state.range(0) > 0) app.GetRenderer()->SetDrawThreads(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60);
    const uint64_t made = app.GetRenderer()->ResampleCount();
    int64_t frames = 0;
    for (auto _ : state) {
        app.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["resampled_per_frame"] =
        static_cast<double>(app.GetRenderer()->ResampleCount() - made) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["draw_threads"] = app.GetRenderer()->DrawThreads();
}

// Frames are timed by the wall clock: the draw threads' work is part of a frame.
void FrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

void BusyFrames(benchmark::State& state) {
    auto app = StartBusyApp(state);
    if (!app) return;
    int nodes = 0;
    app->GetScene().Root().Visit([&](Node&) { ++nodes; });
    TimeFrames(state, *app);
    state.counters["nodes"] = nodes;
    state.counters["drawn"] = app->GetRenderer()->DrawnNodes();
    state.SetLabel(blend::KernelName());
    Tweens::Main().KillAll();
}

void BM_BusyFrame(benchmark::State& state) { BusyFrames(state); }
BENCHMARK(BM_BusyFrame)->Apply(FrameArgs);

// The same frame with the blend kernels every x86-64 processor has.
void BM_BusyFrameSse2(benchmark::State& state) {
    const std::string chosen = blend::KernelName();
    if (!blend::SelectKernels("sse2")) {
        state.SkipWithError("no SSE2 kernels on this processor");
        return;
    }
    BusyFrames(state);
    blend::SelectKernels(chosen);
}
BENCHMARK(BM_BusyFrameSse2)->Apply(FrameArgs);

// The busy frame while every tenth card also turns and grows: each new pose of those cards is
// resampled (the cost of a hovered or dealt card in the software renderer).
void BM_BusyFrameTurningCards(benchmark::State& state) {
    auto app = StartBusyApp(state);
    if (!app) return;
    int k = 0;
    app->GetScene().Root().Visit([&](Node& n) {
        if (n.Name() != "Card" || k++ % 10 != 0) return;
        ScaleTo(&n, 0.9f, 0.4f).SetLoops(-1, LoopType::Yoyo);
        RotateLocalBy(&n, {0, 0, 30}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    });
    TimeFrames(state, *app);
    state.counters["turning"] = (k + 9) / 10;
    Tweens::Main().KillAll();
}
BENCHMARK(BM_BusyFrameTurningCards)->Apply(FrameArgs);

// What the executable does before its first frame: start SDL and the offscreen target, build the
// shell (term tables, fonts, sounds, every screen), then render the first frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("fb_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        AppOptions o;
        o.headless = true;
        App app(o);
        if (!app.Start()) {
            state.SkipWithError("no headless renderer");
            break;
        }
        fb::ShellOptions shell;
        shell.headless = true;
        shell.dataDir = dir.string();
        fb::StartShell(app, shell);
        app.Frame(1.0 / 60);
        benchmark::DoNotOptimize(app.FrameCount());
        Tweens::Main().KillAll();
        Timers::Main().Clear();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
