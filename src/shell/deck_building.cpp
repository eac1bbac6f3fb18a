/*
 * These functions turn a list of cards into the values and lists that deck screens draw. Each
 * takes its list by const reference and returns a new value, and nothing is kept between calls, so
 * they can be called in any order. Empty card pointers are skipped when cards are counted or
 * grouped. Cards are told apart by GetUniqueID, and costs are read with GetCost(nullptr), so the
 * row order, the cost curve and the pool order agree on what a card costs.
 */
#include "shell/deck_building.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/utf8.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

const char* CollectionTabName(CollectionTab tab) {
    switch (tab) {
        case CollectionTab::Decks: return "Decks";
        case CollectionTab::Creatures: return "Creatures";
        case CollectionTab::Spells: return "Spells";
    }
    return "Decks";
}

namespace deck_building {

bool CheckDeckValidity(const CardList& cards) {
    std::set<Faction> factions;
    std::unordered_map<std::string, int> copies;
    for (const CardPtr& c : cards) {
        if (!c) continue;
        // Neutral never enters the set, so a deck of three colours plus Neutral cards still counts
        // three factions.
        if (c->faction != Faction::Neutral) factions.insert(c->faction);
        ++copies[c->GetUniqueID()];
    }
    if (factions.size() > 3) return false;
    for (const auto& [id, n] : copies)
        if (n >= 4) return false;
    return cards.size() >= 40;
}

std::vector<DeckRow> DeckRows(const CardList& cards) {
    std::vector<DeckRow> rows;
    std::unordered_map<std::string, size_t> at;
    for (const CardPtr& c : cards) {
        if (!c) continue;
        // emplace leaves an existing entry alone and returns it, so it->second is the card's row
        // whether the id is new or repeated. For a new id, rows.size() is the index the push_back
        // below fills.
        auto [it, fresh] = at.emplace(c->GetUniqueID(), rows.size());
        if (fresh) rows.push_back({c, 0});
        ++rows[it->second].count;
    }
    // Holds cost and id beside the row, so the sort reads them once per row instead of asking the
    // card at every comparison.
    struct Keyed {
        int cost;
        std::string id;
        DeckRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (auto& r : rows) keyed.push_back({r.card->GetCost(nullptr), r.card->GetUniqueID(), r});
    // Example: cards B (cost 2), A (cost 2), B give rows B x2, A x1, and the id tie-break then
    // puts A before B.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.id < b.id;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
    return rows;
}

std::vector<FactionCount> FactionCounts(const CardList& cards) {
    std::vector<FactionCount> out;
    for (const CardPtr& c : cards) {
        if (!c || c->faction == Faction::Neutral) continue;
        // A linear search keeps first-appearance order: Red, Blue, Neutral, Red gives Red 2, Blue
        // 1.
        auto it = std::find_if(out.begin(), out.end(), [&](const FactionCount& f) { return f.faction == c->faction; });
        if (it == out.end()) out.push_back({c->faction, 1});
        else ++it->count;
    }
    return out;
}

std::vector<int> CostCurve(const CardList& cards, int bars) {
    // The clamp matters because a negative count cast to size_t would ask for an enormous vector.
    std::vector<int> counts(static_cast<size_t>(std::max(bars, 0)), 0);
    if (bars <= 0) return counts;
    for (const CardPtr& c : cards) {
        if (!c) continue;
        int cost = c->GetCost(nullptr);
        if (cost < 0) continue;  // no bar stands for a negative cost
        // With 8 bars, costs 7 and 10 both land in index 7.
        ++counts[static_cast<size_t>(std::min(cost, bars - 1))];
    }
    return counts;
}

int CountOfID(const CardList& cards, const std::string& id) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const CardPtr& c) { return c && c->GetUniqueID() == id; }));
}

CardList FilterPool(const CardList& pool, CollectionTab tab, std::string_view filterText, const PoolNames& names) {
    if (tab == CollectionTab::Decks) return {};
    const std::string filter = engine::utf8::ToLower(filterText);
    // The faction names are looked up once per render, not once per card.
    std::map<Faction, std::string> factionNames;
    // The returned reference stays valid while more names are added, since std::map does not move
    // its elements. Without a factionName callback an empty string is stored, which a non-empty
    // filter cannot match.
    auto factionName = [&](Faction f) -> const std::string& {
        auto it = factionNames.find(f);
        if (it == factionNames.end())
            it = factionNames.emplace(f, engine::utf8::ToLower(names.factionName ? names.factionName(f) : std::string())).first;
        return it->second;
    };
    struct Keyed {
        int faction;
        int cost;
        std::string id;
        CardPtr card;
    };
    std::vector<Keyed> keyed;
    std::set<std::string> seen;
    for (const CardPtr& c : pool) {
        if (!c) continue;
        // The Decks tab has already returned, so the second branch means Spells.
        bool wanted = tab == CollectionTab::Creatures ? dynamic_cast<const Unit*>(c.get()) != nullptr
                                                      : dynamic_cast<const Spell*>(c.get()) != nullptr;
        if (!wanted) continue;
        std::string id = c->GetUniqueID();
        if (!filter.empty()) {
            bool match = engine::utf8::ToLower(id).find(filter) != std::string::npos ||
                         (names.itemName && engine::utf8::ToLower(names.itemName(id)).find(filter) != std::string::npos) ||
                         factionName(c->faction).find(filter) != std::string::npos;
            if (!match) continue;
        }
        keyed.push_back({static_cast<int>(c->faction), c->GetCost(nullptr), std::move(id), c});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.faction != b.faction) return a.faction < b.faction;
        if (a.cost != b.cost) return a.cost < b.cost;
        return a.id < b.id;
    });
    CardList out;
    // Duplicates are dropped only after sorting, so the copy kept for an id is the first in
    // display order; the stable sort lets pool order decide between equal ones.
    for (auto& k : keyed)
        if (seen.insert(k.id).second) out.push_back(k.card);
    return out;
}

}  // namespace deck_building
}  // namespace fb
