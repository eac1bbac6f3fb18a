// Player: zone queries, the target grid, card flow, mana and the player's choices.
#include "game/player.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "game/battle.h"
#include "game/clamp.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/run_data.h"
#include "game/shuffle.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

namespace {

// Upper bound for both mana fields; GetMaxMana, ChangeMana and ChangeMaxMana all clamp to it.
constexpr int kMaxMana = 10;

// Gives one id per entry, null pointers included, so the result lines up with `list` index by
// index.
std::vector<int32_t> SaveIDsOf(const CardList& list) {
    std::vector<int32_t> out;
    out.reserve(list.size());
    for (const auto& c : list) out.push_back(Card::SaveIDOf(c.get()));
    return out;
}

// Matches by pointer identity, so a second copy of the same card class does not count.
bool Contains(const CardList& list, const Card* card) {
    return std::any_of(list.begin(), list.end(), [card](const CardPtr& c) { return c.get() == card; });
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------------

Battle* Player::GetBattle() const { return runData ? runData->battle.get() : nullptr; }

// Without a run or a battle the event is dropped, while the state change made by the caller still
// stands.
void Player::Raise(const std::shared_ptr<GameEvent>& gameEvent) const {
    if (Battle* battle = GetBattle()) battle->BroadCastGameEvent(gameEvent);
}

int Player::IndexOf(const Card* card) const {
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].get() == card) return static_cast<int>(i);
    return -1;
}

// Keeps the relative order of the other cards: [A, B, C] with A moved becomes [B, C, A]. Indexes
// and iterators into `cards` taken earlier are no longer valid afterwards.
void Player::MoveToEnd(const Card* card) {
    const int i = IndexOf(card);
    if (i < 0) return;
    // Holds a reference across the erase, which could otherwise destroy the card if the list were
    // its last owner.
    CardPtr keep = cards[static_cast<size_t>(i)];
    cards.erase(cards.begin() + i);
    cards.push_back(std::move(keep));
}

// For a card in the draw pile this makes it the next one DrawACard takes.
void Player::MoveToFront(const Card* card) {
    const int i = IndexOf(card);
    if (i < 0) return;
    CardPtr keep = cards[static_cast<size_t>(i)];
    cards.erase(cards.begin() + i);
    cards.insert(cards.begin(), std::move(keep));
}

// ---- zone queries ---------------------------------------------------------------------------

CardList Player::GetCardsAtLocation(CardLocation cardLocation) const {
    CardList out;
    for (const auto& c : cards)
        if (c && c->cardLocation == cardLocation) out.push_back(c);
    return out;
}

// Each returned pointer shares ownership with the card's entry in `cards` but points at the Fort,
// so it keeps the card alive even if the list drops it. GetDice and GetBoardUnits build their
// results the same way.
std::vector<std::shared_ptr<Fort>> Player::GetForts() const {
    std::vector<std::shared_ptr<Fort>> out;
    for (const auto& c : cards)
        if (Fort* f = c ? AsLiveFort(*c) : nullptr) out.emplace_back(c, f);
    return out;
}

std::vector<std::shared_ptr<Dice>> Player::GetDice() const {
    std::vector<std::shared_ptr<Dice>> out;
    for (const auto& c : cards)
        if (Dice* d = c ? AsLiveDie(*c) : nullptr) out.emplace_back(c, d);
    return out;
}

std::vector<std::shared_ptr<Unit>> Player::GetBoardUnits() const {
    std::vector<std::shared_ptr<Unit>> out;
    for (const auto& c : cards)
        if (Unit* u = c ? AsBoardUnit(*c) : nullptr) out.emplace_back(c, u);
    return out;
}

CardList Player::GetPlacedTraps() const { return GetCardsAtLocation(CardLocation::Traps); }

std::vector<std::shared_ptr<Unit>> Player::GetUnitsInLane(int laneIndex) const {
    std::vector<std::shared_ptr<Unit>> out;
    for (auto& u : GetBoardUnits())
        if (u->laneIndex == laneIndex) out.push_back(u);
    return out;
}

// Counts first, then fills one block of exactly that size. The tests in the counting loop must
// stay the same as those in the four loops at the end; a kind added to only one side would make
// `next` and the block size disagree.
TargetList Player::GetAllTargets() const {
    // The named cards: set traps, board units, dice and forts, each group in list order.
    size_t namedCount = 0;
    for (const auto& c : cards)
        if (c)
            namedCount += size_t{IsSetTrap(*c)} + size_t{AsBoardUnit(*c) != nullptr} + size_t{AsLiveDie(*c) != nullptr} +
                          size_t{AsLiveFort(*c) != nullptr};

    // All the targets of one call live in one block; each entry shares its ownership.
    constexpr size_t kPlaces = 15;
    const size_t count = kPlaces + namedCount;
    // Because every entry shares this block, keeping a single target keeps all of them in memory.
    std::shared_ptr<Target[]> block = std::make_shared<Target[]>(count);
    TargetList out;
    out.reserve(count);
    size_t next = 0;
    auto add = [&]() -> Target& {
        Target* t = &block[next++];
        out.emplace_back(block, t);
        return *t;
    };
    // Leaves defenderSaveID at its default; GetEmptyUnitSlots compares that field with -1 to tell
    // a bare place from a unit standing on the board.
    auto place = [&](CardLocation loc, int lane, int slot) {
        Target& t = add();
        t.cardLocation = loc;
        t.laneIndex = lane;
        t.slotIndex = slot;
        t.playerIndex = playerIndex;
    };
    // Three lanes of five places give the 15 in kPlaces, so the two must change together.
    for (int lane = 0; lane < 3; ++lane) {
        place(CardLocation::Traps, lane, -1);
        place(CardLocation::Forts, lane, -1);
        place(CardLocation::Shield, lane, -1);
        place(CardLocation::Board, lane, 0);
        place(CardLocation::Board, lane, 1);
    }
    // Only board units carry a real slot; traps, dice and forts get -1. A card with no player set
    // falls back to this player's index.
    auto named = [&](const Card& c, bool copySlot) {
        Target& t = add();
        t.defenderSaveID = c.saveID;
        t.cardLocation = c.cardLocation;
        t.laneIndex = c.laneIndex;
        t.slotIndex = copySlot ? c.slotIndex : -1;
        t.playerIndex = c.player ? c.player->playerIndex : playerIndex;
    };
    for (const auto& c : cards)
        if (c && IsSetTrap(*c)) named(*c, false);
    for (const auto& c : cards)
        if (c && AsBoardUnit(*c)) named(*c, true);
    for (const auto& c : cards)
        if (c && AsLiveDie(*c)) named(*c, false);
    for (const auto& c : cards)
        if (c && AsLiveFort(*c)) named(*c, false);
    return out;
}

// Starts from the six bare Board places and drops those where a unit has the same lane and slot.
// With units at (0,1) and (2,0) the result is (0,0), (1,0), (1,1) and (2,1), in that order.
TargetList Player::GetEmptyUnitSlots() const {
    TargetList out;
    const auto units = GetBoardUnits();
    for (auto& t : GetAllTargets()) {
        if (t->cardLocation != CardLocation::Board || t->defenderSaveID != -1) continue;
        const bool taken = std::any_of(units.begin(), units.end(), [&](const std::shared_ptr<Unit>& u) {
            return u->laneIndex == t->laneIndex && u->slotIndex == t->slotIndex;
        });
        if (!taken) out.push_back(t);
    }
    return out;
}

Player* Player::GetOpponent() const {
    Battle* battle = GetBattle();
    if (!battle) return nullptr;
    for (const auto& p : battle->players)
        if (p && p.get() != this) return p.get();
    return nullptr;
}

bool Player::CheckIsLastStand() const { return GetCardsAtLocation(CardLocation::Hand).empty(); }

// Shuffles the list returned by the query, so the order of the opponent's own cards is untouched.
// Returns null without a battle, an opponent or an enemy unit.
std::shared_ptr<Unit> Player::GetARandomEnemyUnit() const {
    Player* opponent = GetOpponent();
    if (!opponent) return nullptr;
    auto units = opponent->GetBoardUnits();
    if (units.empty()) return nullptr;
    Shuffle(units);
    return units.front();
}

// Clamps on reading as well, since maxMana is a public, loaded field that may be set without going
// through ChangeMaxMana.
int Player::GetMaxMana() const { return ClampTo(maxMana, 0, kMaxMana); }

// Ranks the non-neutral factions by how many cards in the whole list have them, whatever their
// zone, and returns exactly three entries. Cards A, B, B, C sort to B, B, A, C and give B, A, C.
// With only A, B, B the gap is filled with the leader: B, A, B. With no coloured card all three
// are Neutral.
std::vector<Faction> Player::GetDeckFactions() const {
    std::vector<const Card*> coloured;
    std::map<Faction, int> counts;
    for (const auto& c : cards) {
        if (!c || c->faction == Faction::Neutral) continue;
        coloured.push_back(c.get());
        ++counts[c->faction];
    }
    // The stable sort lets a tie go to the faction whose card comes first in `cards`; a plain sort
    // could change lane colours between calls.
    std::stable_sort(coloured.begin(), coloured.end(),
                     [&](const Card* a, const Card* b) { return counts[a->faction] > counts[b->faction]; });
    std::vector<Faction> out;
    for (const Card* c : coloured) {
        if (out.size() == 3) break;
        if (std::find(out.begin(), out.end(), c->faction) == out.end()) out.push_back(c->faction);
    }
    if (out.empty()) out.push_back(Faction::Neutral);
    while (out.size() < 3) out.push_back(out.front());
    return out;
}

// ---- card flow ------------------------------------------------------------------------------

CardPtr Player::DrawACard(Card* sourceCard, bool isTurnAutoDrawn) {
    for (const auto& c : cards) {
        if (c && c->cardLocation == CardLocation::DrawPile) {
            // Copies the pointer because DrawCard may reorder or grow `cards`, which would leave
            // the reference `c` dangling. Returning at once also means the loop never advances a
            // stale iterator.
            CardPtr card = c;
            return card->DrawCard(sourceCard, isTurnAutoDrawn);
        }
    }
    // An empty pile only logs and returns null; the discard pile is not shuffled in here, so
    // callers must handle null.
    engine::LogInfo("Player has no cards to draw, lose game");
    return nullptr;
}

// Shuffles a copy of the pile, then moves its cards to the end one by one, which writes the new
// order into `cards`. From [D1, H, D2] with the shuffled order D2, D1 the list becomes [H, D2,
// D1], and D2 is drawn next. Cards in other zones keep their relative order.
void Player::ShuffleDrawPile() {
    CardList pile = GetCardsAtLocation(CardLocation::DrawPile);
    Shuffle(pile);
    for (const auto& c : pile) MoveToEnd(c.get());
    auto e = std::make_shared<GameEventPlayerShuffledDrawPile>();
    e->playerIndex = playerIndex;
    Raise(e);
}

void Player::ShuffleDiscardIntoDrawPile() {
    // Sets the zone directly, so this step raises no event itself; the shuffle that follows mixes
    // these cards with those already in the pile and raises a single event.
    for (const auto& c : GetCardsAtLocation(CardLocation::DiscardPile)) c->cardLocation = CardLocation::DrawPile;
    ShuffleDrawPile();
}

void Player::DiscardARandomHandCard(Card* sourceCard) {
    CardList hand = GetCardsAtLocation(CardLocation::Hand);
    if (hand.empty()) return;
    Shuffle(hand);
    hand.front()->DiscardCard(sourceCard);
}

// Appends without checking for duplicates, so the card must not be in the list yet; PlaceTrap and
// SummonUnit test IndexOf first. The card's zone is left as it came. Related cards join right
// behind it, but only the main card gets a creation event.
CardPtr Player::AddCard(const CardPtr& card, bool noCreateTrigger) {
    if (!card) return nullptr;
    // The owner, run and id must be in place before effects are applied or events raised, as
    // events name cards by saveID. Without a run the id is 0.
    auto join = [this](Card& c) {
        c.ForgetKinds();
        c.player = this;
        c.runData = runData;
        c.saveID = runData ? runData->GetNextSaveID() : 0;
    };
    join(*card);
    cards.push_back(card);
    const auto related = card->relatedCards;
    for (const auto& r : related) {
        if (!r) continue;
        join(*r);
        cards.push_back(r);
    }
    // Loops over a copy, so that an ApplyEffect which changes innateEffects cannot invalidate the
    // iteration.
    const auto innate = card->innateEffects;
    for (const auto& effect : innate) {
        if (!effect) continue;
        // The flags are set before ApplyEffect so that it already sees them.
        effect->isPermanent = true;
        effect->isInvisible = true;
        card->ApplyEffect(effect, card.get(), effect->charges);
    }
    // Raised last, so listeners find the card in the list with its id and innate effects.
    if (!noCreateTrigger) {
        auto e = std::make_shared<GameEventPlayerCreatesCard>();
        e->cardSaveID = card->saveID;
        Raise(e);
    }
    return card;
}

CardPtr Player::CreateCardInHand(const CardPtr& cardToCreate) {
    if (!cardToCreate) return nullptr;
    AddCard(cardToCreate, false);
    // The new card reaches the hand through DrawCard, the same path as a card drawn from the pile.
    cardToCreate->DrawCard(nullptr, false);
    return cardToCreate;
}

// A lane holds one trap: another trap already there is discarded, with the new card as the source,
// before the new one is placed. During the first event the card is still in its old zone; by the
// second it is in the lane.
CardPtr Player::PlaceTrap(const CardPtr& card, int laneIndex) {
    if (!card) return nullptr;
    if (IndexOf(card.get()) < 0) AddCard(card, false);
    for (const auto& c : GetPlacedTraps()) {
        if (c != card && c->laneIndex == laneIndex) {
            c->DiscardCard(card.get());
            break;
        }
    }
    auto before = std::make_shared<GameEventBeforeTrapPlaced>();
    before->cardSaveID = card->saveID;
    before->laneIndex = laneIndex;
    Raise(before);
    card->cardLocation = CardLocation::Traps;
    card->laneIndex = laneIndex;
    auto placed = std::make_shared<GameEventTrapPlaced>();
    placed->cardSaveID = card->saveID;
    placed->laneIndex = laneIndex;
    Raise(placed);
    return card;
}

// Follows the same order as PlaceTrap, but for one slot of a lane: join the list if new, discard
// the occupant, announce, place, announce again.
std::shared_ptr<Unit> Player::SummonUnit(const std::shared_ptr<Unit>& card, int laneIndex, int slotIndex) {
    if (!card) return nullptr;
    if (IndexOf(card.get()) < 0) AddCard(card, false);
    for (const auto& u : GetBoardUnits()) {
        if (u != card && u->laneIndex == laneIndex && u->slotIndex == slotIndex) {
            u->DiscardCard(card.get());
            break;
        }
    }
    auto before = std::make_shared<GameEventBeforeUnitSummoned>();
    before->unitSaveID = card->saveID;
    before->laneIndex = laneIndex;
    before->slotIndex = slotIndex;
    Raise(before);
    // Clears damage and the tapped state left from an earlier stay, since the same card object can
    // be summoned again.
    card->missingHP = 0;
    card->tapped = false;
    card->cardLocation = CardLocation::Board;
    card->laneIndex = laneIndex;
    card->slotIndex = slotIndex;
    // Puts the newest unit last among the board units, and so behind the older cards when events
    // are handed out.
    MoveToEnd(card.get());
    auto summoned = std::make_shared<GameEventUnitSummoned>();
    summoned->unitSaveID = card->saveID;
    summoned->laneIndex = laneIndex;
    summoned->slotIndex = slotIndex;
    Raise(summoned);
    return card;
}

void Player::ResolveSpell(const std::shared_ptr<Spell>& card, const TargetPtr& target) {
    if (!card) return;
    auto before = std::make_shared<GameEventBeforeSpellCast>();
    before->cardSaveID = card->saveID;
    before->target = target;
    Raise(before);
    // While the spell takes effect it is in neither the hand nor the discard pile, so zone queries
    // made by its own effect do not find it there.
    card->cardLocation = CardLocation::Limbo;
    card->PerformCastSpell(target);
    // Applied whatever the zone is after the cast. Moving the card to the end of the list then
    // makes it the top of the discard pile.
    card->cardLocation = CardLocation::DiscardPile;
    MoveToEnd(card.get());
    auto after = std::make_shared<GameEventAfterSpellCast>();
    after->cardSaveID = card->saveID;
    after->target = target;
    Raise(after);
}

// Exchanges lanes and slots only; list order stays, so the order in which events reach the units
// does not change. The event carries the new places: units at (0,1) and (2,0) are reported at
// (2,0) and (0,1).
void Player::SwapUnitsOnBoard(const std::shared_ptr<Unit>& unit1, const std::shared_ptr<Unit>& unit2) {
    if (!unit1 || !unit2) return;
    std::swap(unit1->laneIndex, unit2->laneIndex);
    std::swap(unit1->slotIndex, unit2->slotIndex);
    auto e = std::make_shared<GameEventUnitsSwappedPosition>();
    e->unit1SaveID = unit1->saveID;
    e->unit2SaveID = unit2->saveID;
    e->unit1LaneIndex = unit1->laneIndex;
    e->unit1SlotIndex = unit1->slotIndex;
    e->unit2LaneIndex = unit2->laneIndex;
    e->unit2SlotIndex = unit2->slotIndex;
    Raise(e);
}

void Player::PlayWarcryForCard(const CardPtr& warcryCard, const TargetPtr& target) {
    // The cast of a null pointer gives null, so a missing card takes the same warning path as a
    // card without a warcry, and no event is raised.
    auto* warcry = dynamic_cast<IWarcry*>(warcryCard.get());
    if (!warcry) {
        engine::LogWarning("PlayWarcryForCard: " + (warcryCard ? warcryCard->GetClassName() : std::string("none")) +
                           " has no warcry");
        return;
    }
    auto before = std::make_shared<GameEventUnitBeforeWarcry>();
    before->unitSaveID = warcryCard->saveID;
    Raise(before);
    warcry->PerformWarcry(target);
    auto after = std::make_shared<GameEventUnitAfterWarcry>();
    after->unitSaveID = warcryCard->saveID;
    Raise(after);
}

// ---- mana -----------------------------------------------------------------------------------

void Player::ReplenishMana() {
    // Sets the value instead of adding, so unspent mana does not carry over and any surplus above
    // the maximum is lost.
    currentMana = GetMaxMana();
    auto e = std::make_shared<GameEventPlayerReplenishedMana>();
    e->playerIndex = playerIndex;
    e->currentMana = currentMana;
    Raise(e);
}

// The limit is kMaxMana, not maxMana, so a gain can lift current mana above the player's own
// maximum. The event reports the requested amount, not the applied one: 8 plus 5 gives currentMana
// 10 with amount 5.
void Player::ChangeMana(int amount) {
    // Widened to 64 bits so the sum cannot overflow before it is clamped.
    currentMana = ClampTo(static_cast<int64_t>(currentMana) + amount, 0, kMaxMana);
    auto e = std::make_shared<GameEventPlayerChangedMana>();
    e->playerIndex = playerIndex;
    e->currentMana = currentMana;
    e->amount = amount;
    Raise(e);
}

void Player::ChangeMaxMana(int amount) {
    // Leaves currentMana alone, even when the new maximum is lower; the next ReplenishMana brings
    // the two together.
    maxMana = ClampTo(static_cast<int64_t>(maxMana) + amount, 0, kMaxMana);
    auto e = std::make_shared<GameEventPlayerChangedMaxMana>();
    e->playerIndex = playerIndex;
    e->maxMana = maxMana;
    e->amount = amount;
    Raise(e);
}

// ---- choices --------------------------------------------------------------------------------

void Player::PerformMulligan(const CardList& cardsToReplace) {
    // Splits the hand once, before the first event, and works from that split to the end. With
    // five cards and two to replace, three ids are kept, two cards go back and two are drawn.
    const CardList hand = GetCardsAtLocation(CardLocation::Hand);
    std::vector<int32_t> kept;
    CardList returning;
    for (const auto& c : hand) {
        if (Contains(cardsToReplace, c.get()))
            returning.push_back(c);
        else
            kept.push_back(c->saveID);
    }
    const std::vector<int32_t> replaced = SaveIDsOf(cardsToReplace);
    auto chosen = std::make_shared<GameEventMulliganCardsChosen>();
    chosen->playerIndex = playerIndex;
    chosen->saveIDsToKeep = kept;
    chosen->cardSaveIDsToReplace = replaced;
    Raise(chosen);
    // The cards go back before the shuffle and the draws, so a replaced card can be drawn again.
    for (const auto& c : returning) c->ChangeLocation(c.get(), CardLocation::DrawPile, false);
    ShuffleDrawPile();
    std::vector<int32_t> drawn;
    // Draws once per requested card, not per card returned, so the hand keeps its size only if
    // each entry of cardsToReplace was in it. Draws that give null are left out of the reported
    // ids.
    for (size_t i = 0; i < cardsToReplace.size(); ++i)
        if (CardPtr c = DrawACard(nullptr, false)) drawn.push_back(c->saveID);
    auto done = std::make_shared<GameEventMulliganAfterCompleted>();
    done->playerIndex = playerIndex;
    done->saveIDsToKeep = kept;
    done->cardSaveIDsToReplace = replaced;
    done->saveIDsDrawnAfter = drawn;
    Raise(done);
}

void Player::PerformEndOfTurnDiscard(const CardList& cardsToDiscard) {
    const std::vector<int32_t> ids = SaveIDsOf(cardsToDiscard);
    auto chosen = std::make_shared<GameEventEndOfTurnDiscardCardsChosen>();
    chosen->cardSaveIDsToDiscard = ids;
    Raise(chosen);
    CardList discarding;
    // The hand is read after the first event, so a card that left it meanwhile is skipped, though
    // both events still list its id. Collecting before discarding keeps the loop clear of changes
    // to `cards`; the discards follow hand order, not the order of the request.
    for (const auto& c : GetCardsAtLocation(CardLocation::Hand))
        if (Contains(cardsToDiscard, c.get())) discarding.push_back(c);
    for (const auto& c : discarding) c->DiscardCard(c.get());
    auto done = std::make_shared<GameEventEndOfTurnDiscardAfterCompleted>();
    done->cardSaveIDsToDiscard = ids;
    Raise(done);
}

}  // namespace fb
