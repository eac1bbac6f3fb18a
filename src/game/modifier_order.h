#pragma once
// The order in which the modifier pipelines ask cards: every active card (or, outside a battle,
// every own related card) offering interface I, stable-sorted so that set-override modifiers
// come last and otherwise by LastUpdateIndex; ties keep list order (player 0 first).
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "game/battle.h"
#include "game/card.h"
#include "game/interfaces.h"
#include "game/player.h"

namespace fb {

template <class I>
struct Modifier {
    CardPtr card;  // keeps the card alive while it is asked
    I* hook = nullptr;
};

template <class I>
using ModifierList = std::vector<Modifier<I>>;

namespace detail {

template <class I>
I* HookOf(Card& c, const CardKinds& k) {
    if constexpr (std::is_same_v<I, ICostModifier>) return k.cost;
    else if constexpr (std::is_same_v<I, ITrapCostModifier>) return k.trapCost;
    else if constexpr (std::is_same_v<I, IDamageModifier>) return k.damage;
    else if constexpr (std::is_same_v<I, IPowerModifier>) return k.power;
    else if constexpr (std::is_same_v<I, IMaxHitPointsModifier>) return k.maxHitPoints;
    else if constexpr (std::is_same_v<I, IPreventTargeting>) return k.preventTargeting;
    else if constexpr (std::is_same_v<I, IPreventBlock>) return k.preventBlock;
    else if constexpr (std::is_same_v<I, IPreventAttack>) return k.preventAttack;
    else if constexpr (std::is_same_v<I, IMustBeBlocked>) return k.mustBeBlocked;
    else if constexpr (std::is_same_v<I, ICanPlayCardModifier>) return k.canPlay;
    else if constexpr (std::is_same_v<I, IPreventEndTurn>) return k.preventEndTurn;
    else if constexpr (std::is_same_v<I, IGameEventOccurred>) return k.listener;
    else return dynamic_cast<I*>(&c);
}

template <class I>
struct OrderEntry {
    Modifier<I> m;
    bool isOverride;
    int lastUpdate;
};

template <class I, class CardPtrT>
void AddIfModifier(std::vector<OrderEntry<I>>& entries, const CardPtrT& c) {
    if (!c) return;
    const CardKinds& kinds = c->Kinds();
    I* hook = HookOf<I>(*c, kinds);
    if (!hook) return;
    entries.push_back({{c, hook}, kinds.setOverride != nullptr, c->LastUpdateIndex()});
}

// The modifier order: set-override modifiers last, otherwise by LastUpdateIndex, ties in list
// order. Most lists are in that order already and are left as they are.
template <class Entry>
void SortInModifierOrder(Entry* first, Entry* last) {
    auto before = [](const Entry& a, const Entry& b) {
        if (a.isOverride != b.isOverride) return !a.isOverride;
        return a.lastUpdate < b.lastUpdate;
    };
    if (!std::is_sorted(first, last, before)) std::stable_sort(first, last, before);
}

// Puts the entries in modifier order into `out` (emptied first).
template <class I>
void SortModifiersInto(std::vector<OrderEntry<I>>& entries, ModifierList<I>& out) {
    SortInModifierOrder(entries.data(), entries.data() + entries.size());
    out.clear();
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(std::move(e.m));
}

template <class I>
ModifierList<I> SortModifiers(std::vector<OrderEntry<I>>& entries) {
    ModifierList<I> out;
    SortModifiersInto<I>(entries, out);
    return out;
}

template <class I, class List>
ModifierList<I> OrderModifiers(const List& cards) {
    std::vector<OrderEntry<I>> entries;
    for (const auto& c : cards) AddIfModifier<I>(entries, c);
    return SortModifiers<I>(entries);
}

// Calls f(card, hook, isOverride) for each active card of `battle` (Battle::GetAllActiveCards)
// offering I, in list order, without copying the whole card list.
template <class I, class F>
void ForEachActiveHook(const Battle& battle, F&& f) {
    for (const auto& p : battle.players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards) {
            if (!c) continue;
            const CardKinds& kinds = c->Kinds();
            I* hook = HookOf<I>(*c, kinds);
            if (hook && IsActiveCard(*c)) f(c, hook, kinds.setOverride != nullptr);
        }
    }
}

// The modifier order over the active cards of a battle offering I.
template <class I>
ModifierList<I> OrderActiveModifiers(const Battle& battle) {
    std::vector<OrderEntry<I>> entries;
    ForEachActiveHook<I>(battle, [&](const CardPtr& c, I* hook, bool isOverride) {
        entries.push_back({{c, hook}, isOverride, c->LastUpdateIndex()});
    });
    return SortModifiers<I>(entries);
}

// Calls f(I&) for each active card of `battle` offering I, in modifier order, the list fixed
// before the first call. For the folds of the stat pipelines, whose hooks only answer a
// question: the cards are not held while they are asked, and short lists need no allocation.
template <class I, class F>
void FoldActiveModifiers(const Battle& battle, F&& f) {
    struct Entry {
        I* hook;
        bool isOverride;
        int lastUpdate;
    };
    constexpr size_t kInPlace = 32;
    Entry inPlace[kInPlace];
    std::vector<Entry> more;
    size_t n = 0;
    ForEachActiveHook<I>(battle, [&](const CardPtr& c, I* hook, bool isOverride) {
        const Entry e{hook, isOverride, c->LastUpdateIndex()};
        if (n < kInPlace) {
            inPlace[n] = e;
        } else {
            if (more.empty()) more.assign(inPlace, inPlace + kInPlace);
            more.push_back(e);
        }
        ++n;
    });
    Entry* first = more.empty() ? inPlace : more.data();
    SortInModifierOrder(first, first + n);
    for (size_t i = 0; i < n; ++i) f(*first[i].hook);
}

// Set while an event's snapshot is taken: the cost, power and hit-point lists are built once
// for the whole snapshot instead of once per card (the snapshot changes nothing meanwhile).
struct SnapshotModifiers {
    const Battle* battle = nullptr;
    ModifierList<ICostModifier> cost;
    ModifierList<IPowerModifier> power;
    ModifierList<IMaxHitPointsModifier> maxHitPoints;
    bool inBattle = false;
    // (owner, augmentedUnitSaveID) of every die not removed from the game
    std::vector<std::pair<const Player*, int32_t>> dieCarriers;
};
SnapshotModifiers*& CurrentSnapshotModifiers();

}  // namespace detail

// The active cards of `battle` offering I, in modifier order.
template <class I>
ModifierList<I> ActiveModifiers(const Battle& battle) {
    if (const auto* s = detail::CurrentSnapshotModifiers(); s && s->battle == &battle) {
        if constexpr (std::is_same_v<I, ICostModifier>) return s->cost;
        if constexpr (std::is_same_v<I, IPowerModifier>) return s->power;
        if constexpr (std::is_same_v<I, IMaxHitPointsModifier>) return s->maxHitPoints;
    }
    return detail::OrderActiveModifiers<I>(battle);
}

// Whether a die lies on `unit` (Unit::GetAumentingDice finds one), answered from the snapshot's
// list of dice while a snapshot is taken.
bool HasAugmentingDie(Unit& unit);

// Calls f(I&) for each active card of `battle` offering I, in modifier order. The list is fixed
// when the fold starts.
template <class I, class F>
void ForEachActiveModifier(const Battle& battle, F&& f) {
    if (const auto* s = detail::CurrentSnapshotModifiers(); s && s->battle == &battle) {
        const ModifierList<I>* cached = nullptr;
        if constexpr (std::is_same_v<I, ICostModifier>) cached = &s->cost;
        if constexpr (std::is_same_v<I, IPowerModifier>) cached = &s->power;
        if constexpr (std::is_same_v<I, IMaxHitPointsModifier>) cached = &s->maxHitPoints;
        if (cached) {
            for (const auto& m : *cached) f(*m.hook);
            return;
        }
    }
    detail::FoldActiveModifiers<I>(battle, f);
}

// The card's own attached, not removed related cards offering I, in modifier order.
template <class I>
ModifierList<I> OwnModifiers(const Card& card) {
    return detail::OrderModifiers<I>(card.GetRelatedCards());
}

// Builds the snapshot lists for `battle` while it lives.
class SnapshotModifierScope {
public:
    explicit SnapshotModifierScope(const Battle& battle);
    ~SnapshotModifierScope();
    SnapshotModifierScope(const SnapshotModifierScope&) = delete;
    SnapshotModifierScope& operator=(const SnapshotModifierScope&) = delete;

private:
    // Taken from a pool and given back emptied: the lists keep their room from one snapshot to
    // the next, so that a snapshot allocates nothing for them.
    detail::SnapshotModifiers* lists_;
    detail::SnapshotModifiers* previous_;
};

}  // namespace fb
