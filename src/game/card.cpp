// Card, RelatedCard and Effect: zone moves, attaching effects, related cards and text hooks.
#include "game/card.h"

#include <algorithm>

#include "game/battle.h"
#include "game/clamp.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/text_tokens.h"
#include "game/unit.h"

namespace fb {

namespace {

// The die on `card` when it is a unit carrying one.
std::shared_ptr<Dice> DieOn(Card* card) {
    Unit* unit = card ? card->Kinds().unit : nullptr;
    return unit ? unit->GetAumentingDice() : nullptr;
}

// The provider lives inside the function so that it is built on first use, which lets other static
// initialisers set it in any order. The reference returned is what SetAllCardsProvider assigns to.
std::function<CardList()>& AllCardsProvider() {
    static std::function<CardList()> provider;
    return provider;
}

}  // namespace

// Fills the table of what this card is, leaving null for each kind it is not, so later checks are
// plain pointer tests. It must not run from a base constructor, where dynamic_cast cannot yet see
// the derived class.
void Card::FindKinds() const {
    Card* self = const_cast<Card*>(this);
    kinds_.unit = dynamic_cast<Unit*>(self);
    kinds_.spell = dynamic_cast<Spell*>(self);
    kinds_.dice = dynamic_cast<Dice*>(self);
    kinds_.fort = dynamic_cast<Fort*>(self);
    kinds_.related = dynamic_cast<RelatedCard*>(self);
    kinds_.effect = dynamic_cast<Effect*>(self);
    // From here on the casts look for interfaces rather than card classes; dynamic_cast finds them
    // anywhere in the complete object, even when the interface is not derived from Card.
    kinds_.warcry = dynamic_cast<IWarcry*>(self);
    kinds_.fortBreak = dynamic_cast<IFortBreak*>(self);
    kinds_.trap = dynamic_cast<ITrap*>(self);
    kinds_.listener = dynamic_cast<IGameEventOccurred*>(self);
    kinds_.cost = dynamic_cast<ICostModifier*>(self);
    kinds_.trapCost = dynamic_cast<ITrapCostModifier*>(self);
    kinds_.damage = dynamic_cast<IDamageModifier*>(self);
    kinds_.power = dynamic_cast<IPowerModifier*>(self);
    kinds_.maxHitPoints = dynamic_cast<IMaxHitPointsModifier*>(self);
    kinds_.setOverride = dynamic_cast<ISetModifierOverride*>(self);
    kinds_.preventTargeting = dynamic_cast<IPreventTargeting*>(self);
    kinds_.preventBlock = dynamic_cast<IPreventBlock*>(self);
    kinds_.preventAttack = dynamic_cast<IPreventAttack*>(self);
    kinds_.mustBeBlocked = dynamic_cast<IMustBeBlocked*>(self);
    kinds_.canPlay = dynamic_cast<ICanPlayCardModifier*>(self);
    kinds_.preventEndTurn = dynamic_cast<IPreventEndTurn*>(self);
    kindsKnown_ = true;
}

// The pointer does not own the battle, and it is null for a card without a run or a run without a
// battle.
Battle* Card::GetBattle() const { return runData ? runData->battle.get() : nullptr; }

// Without a battle the event is dropped, so the zone moves below still change the card outside a
// battle but nobody hears of it.
void Card::Raise(const std::shared_ptr<GameEvent>& gameEvent) const {
    if (Battle* battle = GetBattle()) battle->BroadCastGameEvent(gameEvent);
}

// Only asks and spends nothing. The target is passed on because the cost may depend on it; mana
// equal to the cost is enough, and a card without a player can never be paid for.
bool Card::CanAffordCost(const TargetPtr& target) {
    if (!player) return false;
    return player->currentMana >= GetCost(target);
}

// ---- zone moves -----------------------------------------------------------------------------

CardPtr Card::DrawCard(Card* sourceCard, bool isTurnAutoDrawn) {
    // A draw with no source names the card itself as the source in the event.
    Card* source = sourceCard ? sourceCard : this;
    if (Unit* unit = Kinds().unit) {
        // The die does not follow its unit into the hand: it is sent to Limbo before the unit is
        // reset.
        if (auto die = unit->GetAumentingDice()) die->ChangeLocation(source, CardLocation::Limbo, false);
        unit->ResetUnit();
    }
    // Kept now because the next line overwrites it and the event has to report where the card came
    // from.
    const CardLocation oldLocation = cardLocation;
    cardLocation = CardLocation::Hand;
    if (player) player->MoveToEnd(this);
    auto e = std::make_shared<GameEventPlayerDrawsCard>();
    e->cardSaveID = saveID;
    e->oldLocation = oldLocation;
    e->sourceCardSaveID = source->saveID;
    e->isTurnAutoDrawn = isTurnAutoDrawn;
    // Taken before the broadcast, so the card stays alive for the return even if a listener drops
    // other references to it.
    CardPtr self = SharedFromThis();
    Raise(e);
    return self;
}

void Card::DiscardCard(Card* sourceCard) {
    if (Unit* unit = Kinds().unit) {
        if (auto die = unit->GetAumentingDice()) die->ChangeLocation(sourceCard, CardLocation::Limbo, false);
        unit->ResetUnit();
    }
    // The card is already in the discard pile when the event goes out, so listeners see the
    // finished move.
    cardLocation = CardLocation::DiscardPile;
    if (player) player->MoveToEnd(this);
    auto e = std::make_shared<GameEventCardDiscarded>();
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->cardSaveID = saveID;
    Raise(e);
}

void Card::RemoveFromGame(Card* sourceCard) {
    if (auto die = DieOn(this)) die->ChangeLocation(sourceCard, CardLocation::Limbo, false);
    // The card is not taken out of the player's list here; only its location marks it as gone, so
    // a lookup by save ID can still find it.
    cardLocation = CardLocation::RemovedFromGame;
    auto e = std::make_shared<GameEventCardRemoved>();
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->cardSaveID = saveID;
    Raise(e);
}

void Card::ChangeLocation(Card* sourceCard, CardLocation newLocation, bool firstIndex) {
    const CardLocation oldLocation = cardLocation;
    // A die that leaves the Augments zone forgets its unit, while a move from Augments to Augments
    // keeps the link.
    if (auto* die = dynamic_cast<Dice*>(this);
        die && oldLocation == CardLocation::Augments && newLocation != CardLocation::Augments)
        die->augmentedUnitSaveID = 0;
    if (player) {
        if (firstIndex)
            player->MoveToEnd(this);
        else
            player->MoveToFront(this);
    }
    cardLocation = newLocation;
    auto e = std::make_shared<GameEventCardChangedLocation>();
    e->cardSaveID = saveID;
    e->oldLocation = oldLocation;
    e->newLocation = newLocation;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    Raise(e);
}

// The trigger event goes out before the discard, so listeners find the trap still in its old
// place. The card is its own source for the discard.
void Card::TriggerThisTrapAndDiscard() {
    auto e = std::make_shared<GameEventCardTrapTriggered>();
    e->cardSaveID = saveID;
    Raise(e);
    DiscardCard(this);
}

CardPtr Card::TransformIntoCard(const CardPtr& card, Card* sourceCard) {
    if (!card) return nullptr;
    // The zone and the list position must be read before RemoveFromGame, which overwrites this
    // card's location.
    const CardLocation zone = cardLocation;
    card->cardLocation = zone;
    Player* owner = player;
    const int index = owner ? owner->IndexOf(this) : -1;
    RemoveFromGame(sourceCard);
    if (!owner) return card;
    // A replacement in the hand goes through CreateCardInHand, and callers should use the card it
    // returns.
    if (zone == CardLocation::Hand) return owner->CreateCardInHand(card);
    owner->AddCard(card, false);
    auto& list = owner->cards;
    // Wherever AddCard put the new card, it is taken out and inserted at the old card's position.
    // Replacing B by N in A, B, C gives A, N, B, C, where B stays in the list marked as removed.
    auto it = std::find(list.begin(), list.end(), card);
    if (it != list.end()) list.erase(it);
    // An unknown position means the end of the list, and the upper limit keeps the insert from
    // pointing past the end.
    const size_t at = index < 0 ? list.size() : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), card);
    return card;
}

// ---- effects --------------------------------------------------------------------------------

std::shared_ptr<Effect> Card::ApplyEffect(const std::shared_ptr<Effect>& effect, Card* sourceCard,
                                          int chargesAmount) {
    if (!effect) return nullptr;
    effect->runData = runData;
    effect->player = player;
    const std::string className = effect->GetClassName();
    std::shared_ptr<Effect> found;
    for (const auto& related : relatedCards) {
        // Removed effects are skipped, so a used-up one is not brought back; a new one is attached
        // instead.
        if (!related || related->isRemoved || related->GetClassName() != className) continue;
        found = std::dynamic_pointer_cast<Effect>(related);
        if (found) break;
    }
    auto e = std::make_shared<GameEventEffectApplied>();
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->charges = chargesAmount;
    // An effect that does not allow several instances adds its charges to the one already
    // attached. The object passed in is then not attached, so callers must go on with the returned
    // one.
    if (found && !effect->multipleInstances) {
        // The sum is made in 64 bits so that two large charge counts cannot overflow before the
        // clamp. With 2 charges, a maximum of 3 and 5 more, the total of 7 is cut to 3.
        const int64_t total = static_cast<int64_t>(found->charges) + chargesAmount;
        found->charges = ClampTo(total, 0, std::max<int32_t>(found->maxCharges, 0));
        e->effectSaveID = found->saveID;
        e->existingEffect = false;
        Raise(e);
        return found;
    }
    effect->charges = chargesAmount;
    effect->saveID = runData ? runData->GetNextSaveID() : 0;
    // A plain pointer that does not keep the parent alive; the parent owns the effect through
    // relatedCards.
    effect->parentCard = this;
    effect->cardLocation = CardLocation::Attached;
    relatedCards.push_back(effect);
    // The effect also joins the player's cards, which is where the lookup by save ID and the list
    // of active cards search.
    if (player) player->cards.push_back(effect);
    e->effectSaveID = effect->saveID;
    e->existingEffect = true;
    Raise(e);
    return effect;
}

std::vector<std::shared_ptr<RelatedCard>> Card::GetRelatedCards() const {
    std::vector<std::shared_ptr<RelatedCard>> out;
    for (const auto& r : relatedCards)
        if (r && !r->isRemoved) out.push_back(r);
    return out;
}

// The class name must match exactly, so a related card of a derived class with its own name is not
// returned.
std::vector<std::shared_ptr<RelatedCard>> Card::GetRelatedCards(std::string_view className) const {
    std::vector<std::shared_ptr<RelatedCard>> out;
    for (const auto& r : relatedCards)
        if (r && !r->isRemoved && r->GetClassName() == className) out.push_back(r);
    return out;
}

// One matching name is enough. Related cards that are not effects are ignored, and an empty list
// of names gives false.
bool Card::HasEffect(std::initializer_list<std::string_view> classNames) const {
    for (const auto& r : relatedCards) {
        if (!r || r->isRemoved || !dynamic_cast<const Effect*>(r.get())) continue;
        const std::string name = r->GetClassName();
        for (std::string_view wanted : classNames)
            if (name == wanted) return true;
    }
    return false;
}

void Effect::RemoveThisEffect(Card* sourceCard) {
    // Set before the removal is announced, so listeners that ask HasEffect no longer find it.
    isRemoved = true;
    RemoveFromGame(sourceCard);
}

// An effect with 3 charges that loses 1 stays with 2. At zero or below, a permanent effect stays
// attached with 0 charges and any other is removed, naming itself as the source.
void Effect::ConsumeCharges(int amount) {
    charges = SubSat(charges, amount);
    if (charges > 0) return;
    if (isPermanent) {
        charges = 0;
        return;
    }
    isRemoved = true;
    RemoveFromGame(this);
}

std::vector<std::shared_ptr<Effect>> Effect::GetAllEffects() {
    static const char* const kNames[] = {
        "PreventBlockEOT", "PreventAttackEOT", "PlusXYPowerHPModifierEOT", "PlusXYPowerHPModifier",
        "MustBeBlockedEOT", "InvadeEOT", "Invade", "AssassinEOT", "Assassin", "ImmuneBlackEOT",
        "SetManaCost", "Deadly", "DeadlyEOT", "BlueCreature17Effect"};
    std::vector<std::shared_ptr<Effect>> out;
    // A name that does not lead to an effect is left out, so the result can be shorter than the
    // table.
    for (const char* name : kNames)
        if (auto e = std::dynamic_pointer_cast<Effect>(Card::GetCardByUniqueID(name))) out.push_back(e);
    return out;
}

// ---- catalogue ------------------------------------------------------------------------------

CardList Card::GetAllCards() {
    auto& provider = AllCardsProvider();
    // Calling an empty std::function would throw, so without a provider the catalogue is an empty
    // list.
    return provider ? provider() : CardList{};
}

void Card::SetAllCardsProvider(std::function<CardList()> provider) { AllCardsProvider() = std::move(provider); }

// ---- saving ---------------------------------------------------------------------------------

void Card::BeforeSerialise() {
    // Cleared first so that saving twice does not list the same IDs twice.
    relatedCardSaveIDs.clear();
    for (const auto& r : relatedCards)
        if (r) relatedCardSaveIDs.push_back(r->saveID);
}

// Turns the saved IDs back into pointers, so the run, its battle and the players' cards must be in
// place first. An ID that finds no related card is skipped.
void Card::AfterDeSerialise() {
    if (!runData) return;
    for (int32_t id : relatedCardSaveIDs) {
        auto related = std::dynamic_pointer_cast<RelatedCard>(runData->GetCardBySaveID(id));
        if (!related) continue;
        // This check lets the method run again without attaching the same card twice.
        if (std::find(relatedCards.begin(), relatedCards.end(), related) == relatedCards.end())
            relatedCards.push_back(related);
    }
}

void RelatedCard::BeforeSerialise() {
    Card::BeforeSerialise();
    // Without a parent pointer the ID saved earlier is kept.
    if (parentCard) parentCardSaveID = parentCard->saveID;
}

void RelatedCard::AfterDeSerialise() {
    Card::AfterDeSerialise();
    // The parent is found by its ID in the players' lists, which keep it alive; it becomes null if
    // the ID finds nothing.
    parentCard = runData ? runData->GetCardBySaveID(parentCardSaveID).get() : nullptr;
}

// ---- text -----------------------------------------------------------------------------------

std::string Card::ReplaceXText() { return std::to_string(xValue); }
std::string Card::ReplaceYText() { return std::to_string(yValue); }

std::string Card::ReplaceTextWithStats(std::string textToShow) {
    // Only the keys X and Y get a value here, each shown in white; for any other key the empty
    // result tells ReplaceValueTokens that this card has no value for it.
    return ReplaceValueTokens(std::move(textToShow), [this](std::string_view key) -> std::optional<std::string> {
        if (key == "X") return "<color=white>" + ReplaceXText() + "</color>";
        if (key == "Y") return "<color=white>" + ReplaceYText() + "</color>";
        return std::nullopt;
    });
}

}  // namespace fb
