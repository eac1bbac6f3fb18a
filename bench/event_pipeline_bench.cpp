// Raising one event in a battle with 90 cards in each player's list: snapshot, delivery to
// every active card and UI message (the event's JSON text is written when a save asks; the
// second benchmark asks at once). Report the median (--benchmark_repetitions=9); the counter
// allocs_per_event is the heap allocations one raised event makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/broker.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"

#include "counting_new.h"  // every heap allocation of this program is counted

namespace {

using namespace fb;

// Every card listens to events, as most catalogue cards do; a few change power or cost.
class BenchUnit : public Unit, public IGameEventOccurred {
    FB_CLASS(BenchUnit)
public:
    // Raised only for events of the main step while this unit stands on the board; in hand or in a
    // pile the handler runs the test and changes nothing.
    int heard = 0;
    void GameEventOccured(const std::shared_ptr<GameEvent>& e) override {
        if (e->currentStep == GameStep::Main && cardLocation == CardLocation::Board) ++heard;
    }
};

class BenchAuraUnit : public BenchUnit, public IPowerModifier {
    FB_CLASS(BenchAuraUnit)
public:
    // Adds one for units of this card's own player, itself included, and hands the amount back
    // unchanged for the other side.
    int ModifyPower(Unit* u, const TargetPtr& t) override { return u->player == player ? t->amount + 1 : t->amount; }
};

class BenchSpell : public Spell, public IGameEventOccurred {
    FB_CLASS(BenchSpell)
public:
    int heard = 0;
    void GameEventOccured(const std::shared_ptr<GameEvent>&) override { ++heard; }
};

class BenchCostSpell : public BenchSpell, public ICostModifier {
    FB_CLASS(BenchCostSpell)
public:
    // Discounts only itself: asked about another card, it returns the cost it was given.
    int ModifyCost(Card* c, int v) override { return c == this ? v - 1 : v; }
};

// The run holds the battle and the battle holds the players, while the pointers back are plain
// ones, so `run` must outlive every use of `battle`.
struct Fixture {
    std::shared_ptr<RunData> run = std::make_shared<RunData>();
    Battle* battle = nullptr;

    Fixture() {
        auto b = std::make_shared<Battle>();
        b->runData = run.get();
        run->battle = b;
        run->currentRoom = std::make_shared<RoomBattle>();
        battle = b.get();
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_shared<Player>();
            p->runData = run.get();
            p->playerIndex = i;
            b->players.push_back(p);
            for (int lane = 0; lane < 3; ++lane) {
                auto f = std::make_shared<Fort>();
                p->AddCard(f, true);
                // Written after AddCard, so that the zone given here is the one that stands.
                f->cardLocation = CardLocation::Forts;
                f->laneIndex = lane;
                auto d = std::make_shared<Dice>();
                p->AddCard(d, true);
                d->cardLocation = CardLocation::Shield;
                d->laneIndex = lane;
            }
            // 84 more: 6 on the board, 7 in hand, the rest in the piles.
            for (int n = 0; n < 84; ++n) {
                CardPtr c;
                // Every third card is a spell, 28 of the 84, and the multiples of 12 among them
                // are the 7 cost changers. Of the 56 units, those with n % 8 == 1 (1, 17, 25 and
                // so on) are the 7 aura units.
                if (n % 3 == 0)
                    c = n % 12 == 0 ? CardPtr(std::make_shared<BenchCostSpell>()) : CardPtr(std::make_shared<BenchSpell>());
                else
                    c = n % 8 == 1 ? CardPtr(std::make_shared<BenchAuraUnit>()) : CardPtr(std::make_shared<BenchUnit>());
                p->AddCard(c, true);
                // Spells fail the cast, so n = 0 and 3 go to the hand. The board gets n = 1, 2, 4
                // and 5 (5 lands in lane 2, slot 1), the hand 12 cards and each pile 34.
                if (n < 6 && dynamic_cast<Unit*>(c.get())) {
                    c->cardLocation = CardLocation::Board;
                    c->laneIndex = n % 3;
                    c->slotIndex = n / 3;
                } else if (n < 16) {
                    c->cardLocation = CardLocation::Hand;
                } else if (n < 50) {
                    c->cardLocation = CardLocation::DrawPile;
                } else {
                    c->cardLocation = CardLocation::DiscardPile;
                }
            }
        }
    }
};

// One event raised; with `text`, its JSON text written too (as a save or the digest asks).
void RaiseEvents(benchmark::State& state, bool text) {
    Fixture f;
    uint64_t allocations = 0, events = 0;
    for (auto _ : state) {
        const uint64_t before = bench::gAllocations.load(std::memory_order_relaxed);
        auto e = std::make_shared<GameEventUnitTapped>();
        e->unitSaveID = 7;
        f.battle->BroadCastGameEvent(e);
        if (text) benchmark::DoNotOptimize(e->DataString());
        allocations += bench::gAllocations.load(std::memory_order_relaxed) - before;
        ++events;
        state.PauseTiming();
        f.battle->gameEvents.clear();
        state.ResumeTiming();
    }
    state.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(events ? events : 1);
    engine::MessageBroker::Instance().Clear();
}

void BM_RaiseOneEvent(benchmark::State& state) { RaiseEvents(state, false); }
BENCHMARK(BM_RaiseOneEvent)->Unit(benchmark::kMicrosecond);

void BM_RaiseOneEventWithItsText(benchmark::State& state) { RaiseEvents(state, true); }
BENCHMARK(BM_RaiseOneEventWithItsText)->Unit(benchmark::kMicrosecond);

}  // namespace
