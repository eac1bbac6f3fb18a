#pragma once
// Card: everything a player owns in a battle (creatures, spells, dice, forts, attached effects,
// rule objects); RelatedCard: a card attached to another card; Effect: a keyword or temporary
// modifier attached to a card; BattleModifier: a rule object with no card of its own to play.
//
// Cards live in std::shared_ptr (a player's list, a room's lists, a parent's relatedCards).
// Back links (player, parentCard, runData) are plain pointers and are not saved.
// Source cards are passed as plain pointers and may be null (recorded as -1).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/enums.h"
#include "game/game_item.h"
#include "game/target.h"

namespace fb {

class Player;
class Battle;
class Unit;
class Spell;
class Dice;
class Fort;
struct IWarcry;
struct IFortBreak;
struct ITrap;
struct IGameEventOccurred;
struct ICostModifier;
struct ITrapCostModifier;
struct IDamageModifier;
struct IPowerModifier;
struct IMaxHitPointsModifier;
struct ISetModifierOverride;
struct IPreventTargeting;
struct IPreventBlock;
struct IPreventAttack;
struct IMustBeBlocked;
struct ICanPlayCardModifier;
struct IPreventEndTurn;
class GameEvent;
class Effect;
class RelatedCard;
class Card;

using CardPtr = std::shared_ptr<Card>;

// What a card is: its kind and the rule interfaces it offers, found once per card (a card's class
// never changes) so that the pipelines and the event delivery need no dynamic_cast per query.
struct CardKinds {
    Unit* unit = nullptr;
    Spell* spell = nullptr;
    Dice* dice = nullptr;
    Fort* fort = nullptr;
    RelatedCard* related = nullptr;
    Effect* effect = nullptr;
    IWarcry* warcry = nullptr;
    IFortBreak* fortBreak = nullptr;
    ITrap* trap = nullptr;
    IGameEventOccurred* listener = nullptr;
    ICostModifier* cost = nullptr;
    ITrapCostModifier* trapCost = nullptr;
    IDamageModifier* damage = nullptr;
    IPowerModifier* power = nullptr;
    IMaxHitPointsModifier* maxHitPoints = nullptr;
    ISetModifierOverride* setOverride = nullptr;
    IPreventTargeting* preventTargeting = nullptr;
    IPreventBlock* preventBlock = nullptr;
    IPreventAttack* preventAttack = nullptr;
    IMustBeBlocked* mustBeBlocked = nullptr;
    ICanPlayCardModifier* canPlay = nullptr;
    IPreventEndTurn* preventEndTurn = nullptr;
};
// A list of cards. Its static GetAllCards is the catalogue: a new list of the 150 collectible
// cards, new objects in catalogue order; it is defined by the cards library, which also installs
// it behind Card::GetAllCards.
class CardList : public std::vector<CardPtr> {
public:
    using std::vector<CardPtr>::vector;
    CardList() = default;
    CardList(std::vector<CardPtr> cards) : std::vector<CardPtr>(std::move(cards)) {}
    static CardList GetAllCards();
};

class Card : public GameItem, public std::enable_shared_from_this<Card> {
    FB_CLASS(Card)
public:
    Card() = default;

    // ---- saved fields, in declared order ----
    Faction faction = Faction::Neutral;
    CardLocation cardLocation = CardLocation::DrawPile;
    // (not saved)
    Player* player = nullptr;
    int32_t xValue = 0;
    int32_t yValue = 0;
    int32_t charges = 0;
    Rarity rarity = Rarity::Basic;
    int32_t initialCost = 0;
    bool isPermanent = false;
    // (not saved) kept empty; no rule reads it
    std::vector<std::shared_ptr<Effect>> summonEffects;
    // (not saved) keywords the class adds in its constructor; AddCard applies them
    std::vector<std::shared_ptr<Effect>> innateEffects;
    // (not saved) attached cards, removed ones included, in attach order
    std::vector<std::shared_ptr<RelatedCard>> relatedCards;
    std::vector<int32_t> relatedCardSaveIDs;
    int32_t laneIndex = 0;
    int32_t slotIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameItem::Fields(v);
        v("faction", faction);
        v("cardLocation", cardLocation);
        v("xValue", xValue);
        v("yValue", yValue);
        v("charges", charges);
        v("rarity", rarity);
        v("initialCost", initialCost);
        v("isPermanent", isPermanent);
        v("relatedCardSaveIDs", relatedCardSaveIDs);
        v("laneIndex", laneIndex);
        v("slotIndex", slotIndex);
    }
    FB_SAVED_FIELDS()

    // ---- GameItem hooks ----
    void BeforeSerialise() override;
    void AfterDeSerialise() override;

    // ---- virtual operations, in slot order ----
    virtual int GetInitialCost() { return initialCost; }
    virtual int LastUpdateIndex() { return 0; }
    // Valid targets of the card now, with the trap slots and the targeting refusals.
    virtual TargetList GetTargets(bool forAI);
    virtual TargetList GetOverridableTargets(bool forAI);
    virtual bool CanAffordCost(const TargetPtr& target);
    virtual std::string GetIDForText() { return GetUniqueID(); }
    virtual std::string ReplaceTextWithStats(std::string textToShow);
    virtual std::string ReplaceXText();
    virtual std::string ReplaceYText();
    virtual CardList GetCardsReferencedForInspector() { return {}; }

    // ---- cost pipeline ----
    // The mana the card costs when played on `target` (may be null).
    int GetCost(const TargetPtr& target = nullptr);

    // ---- zone moves ----
    CardPtr DrawCard(Card* sourceCard = nullptr, bool isTurnAutoDrawn = false);
    void DiscardCard(Card* sourceCard = nullptr);
    void RemoveFromGame(Card* sourceCard = nullptr);
    // firstIndex true: moved to the end of the owner's list; false: to its front.
    void ChangeLocation(Card* sourceCard, CardLocation newLocation, bool firstIndex);
    void TriggerThisTrapAndDiscard();
    CardPtr TransformIntoCard(const CardPtr& card, Card* sourceCard = nullptr);

    // Attaches `effect`, or adds `chargesAmount` charges to an attached effect of exactly its
    // class. Returns the effect now attached (null when effect is null).
    std::shared_ptr<Effect> ApplyEffect(const std::shared_ptr<Effect>& effect, Card* sourceCard,
                                        int chargesAmount);

    // Attached, not removed related cards, in attach order.
    std::vector<std::shared_ptr<RelatedCard>> GetRelatedCards() const;
    // The same, keeping only those of exactly the named class.
    std::vector<std::shared_ptr<RelatedCard>> GetRelatedCards(std::string_view className) const;
    // True when an attached, not removed effect of exactly one of these classes is on the card.
    bool HasEffect(std::initializer_list<std::string_view> classNames) const;

    Rarity GetRarity() const { return rarity; }
    // Called by a card instead of acting when its effect has nothing to act on.
    void ThisCardFizzles() {}

    // A new card of the class named `uniqueID`, or null (unknown name, not a card class, or a
    // failure while making it). Never throws.
    static CardPtr GetCardByUniqueID(std::string_view uniqueID);
    // The catalogue: new collectible cards, from the provider the cards library installs.
    static CardList GetAllCards();
    static void SetAllCardsProvider(std::function<CardList()> provider);

    // ---- helpers ----
    CardPtr SharedFromThis() { return weak_from_this().lock(); }
    // The card's kind and interfaces (computed on first use, never during construction).
    const CardKinds& Kinds() const {
        if (!kindsKnown_) FindKinds();
        return kinds_;
    }
    // Drops what Kinds() found (Player::AddCard calls it, in case a constructor already asked).
    void ForgetKinds() const { kindsKnown_ = false; }
    // The battle of this card's run, or null.
    Battle* GetBattle() const;
    // Raises an event through the battle of this card's run (does nothing without a battle).
    void Raise(const std::shared_ptr<GameEvent>& gameEvent) const;
    // The save id of a source card, or -1.
    static int32_t SaveIDOf(const Card* card) { return card ? card->saveID : -1; }
    // The card `target` names in this card's run when it is a T, else null: a warcry, spell
    // or fort break given a missing target or one of the wrong kind fizzles on null.
    template <class T = Card>
    std::shared_ptr<T> TargetedCard(const TargetPtr& target) const {
        if (!target) return nullptr;
        return std::dynamic_pointer_cast<T>(target->GetDefenderCard(runData));
    }

private:
    void FindKinds() const;
    mutable CardKinds kinds_;
    mutable bool kindsKnown_ = false;
};

class RelatedCard : public Card {
    FB_CLASS(RelatedCard)
public:
    bool isRemoved = false;
    // (not saved)
    Card* parentCard = nullptr;
    int32_t parentCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        Card::Fields(v);
        v("isRemoved", isRemoved);
        v("parentCardSaveID", parentCardSaveID);
    }
    FB_SAVED_FIELDS()

    void BeforeSerialise() override;
    void AfterDeSerialise() override;
};

class Effect : public RelatedCard {
    FB_CLASS(Effect)
public:
    bool isInvisible = false;
    bool isPositive = false;
    bool multipleInstances = false;
    bool cannotBePurged = false;
    int32_t maxCharges = 2147483647;

    template <class V>
    void Fields(V& v) {
        RelatedCard::Fields(v);
        v("isInvisible", isInvisible);
        v("isPositive", isPositive);
        v("multipleInstances", multipleInstances);
        v("cannotBePurged", cannotBePurged);
        v("maxCharges", maxCharges);
    }
    FB_SAVED_FIELDS()

    void RemoveThisEffect(Card* sourceCard);
    void ConsumeCharges(int amount);
    // One new instance of each of the fourteen effect classes (null entries are skipped
    // when a class is not registered).
    static std::vector<std::shared_ptr<Effect>> GetAllEffects();
};

class BattleModifier : public Card {
    FB_CLASS(BattleModifier)
};

// Whether a card takes part in a battle: it hears events and answers the rule hooks unless it
// was removed from the game or is a removed effect.
inline bool IsActiveCard(const Card& c) {
    if (c.cardLocation == CardLocation::RemovedFromGame) return false;
    const Effect* e = c.Kinds().effect;
    return !(e && e->isRemoved);
}

// What a player shows on the table, as Player::GetPlacedTraps, GetBoardUnits, GetDice and
// GetForts find it: the card as that kind, or null.
inline bool IsSetTrap(const Card& c) { return c.cardLocation == CardLocation::Traps; }
inline Unit* AsBoardUnit(const Card& c) { return c.cardLocation == CardLocation::Board ? c.Kinds().unit : nullptr; }
inline Dice* AsLiveDie(const Card& c) { return c.cardLocation != CardLocation::RemovedFromGame ? c.Kinds().dice : nullptr; }
inline Fort* AsLiveFort(const Card& c) { return c.cardLocation != CardLocation::RemovedFromGame ? c.Kinds().fort : nullptr; }

}  // namespace fb
