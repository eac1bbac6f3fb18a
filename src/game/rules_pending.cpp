// Placeholder bodies of the rules core, replaced file by file as the behaviour lands.
#include "game/battle.h"
#include "game/card.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_event.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

// ---- Card ----
void Card::BeforeSerialise() {}
// LoadRun calls this on the rebuilt cards once all of them exist, which is the moment for links
// found by save id. This body restores none.
void Card::AfterDeSerialise() {}
TargetList Card::GetTargets(bool) { return {}; }
TargetList Card::GetOverridableTargets(bool) { return {}; }
bool Card::CanAffordCost(const TargetPtr&) { return false; }
// The text comes back as it was given, with no stat filled in.
std::string Card::ReplaceTextWithStats(std::string textToShow) { return textToShow; }
std::string Card::ReplaceXText() { return std::to_string(xValue); }
std::string Card::ReplaceYText() { return std::to_string(yValue); }
// The target plays no part in the cost. The computer's mulligan compares this value with 2, so
// here it is the initial cost that decides whether the hand is kept.
int Card::GetCost(const TargetPtr&) { return initialCost; }
// Returns the card itself as a shared pointer and leaves its location as it was.
CardPtr Card::DrawCard(Card*, bool) { return SharedFromThis(); }
void Card::DiscardCard(Card*) {}
void Card::RemoveFromGame(Card*) {}
// Just the field changes: no event is raised and the owner's card list keeps its order.
void Card::ChangeLocation(Card*, CardLocation newLocation, bool) { cardLocation = newLocation; }
void Card::TriggerThisTrapAndDiscard() {}
CardPtr Card::TransformIntoCard(const CardPtr& card, Card*) { return card; }
// The effect is handed back without being attached to this card, so a non-null result does not
// mean that it is in force.
std::shared_ptr<Effect> Card::ApplyEffect(const std::shared_ptr<Effect>& effect, Card*, int) { return effect; }
// With an empty list, a loop over related cards, such as the one in RemoveOldEtchBonuses, has
// nothing to visit.
std::vector<std::shared_ptr<RelatedCard>> Card::GetRelatedCards() const { return {}; }
std::vector<std::shared_ptr<RelatedCard>> Card::GetRelatedCards(std::string_view) const { return {}; }
bool Card::HasEffect(std::initializer_list<std::string_view>) const { return false; }
CardList Card::GetAllCards() { return {}; }
// The provider is dropped, which is why GetAllCards above stays empty whatever is installed here.
void Card::SetAllCardsProvider(std::function<CardList()>) {}
// Null is a normal answer here, so a caller has to test it before reaching into the battle.
Battle* Card::GetBattle() const { return nullptr; }
void Card::Raise(const std::shared_ptr<GameEvent>&) const {}
void RelatedCard::BeforeSerialise() {}
void RelatedCard::AfterDeSerialise() {}
void Effect::RemoveThisEffect(Card*) {}
void Effect::ConsumeCharges(int) {}
std::vector<std::shared_ptr<Effect>> Effect::GetAllEffects() { return {}; }

// ---- Unit ----
TargetList Unit::GetTargets(bool) { return {}; }
TargetList Unit::GetOverridableTargets(bool) { return {}; }
TargetList Unit::GetValidSwappingTargets() { return {}; }
TargetList Unit::GetValidSummonTargets(bool) { return {}; }
TargetList Unit::GetValidAttackingTargets(bool) { return {}; }
TargetList Unit::GetValidDefendingTargets(bool) { return {}; }
int Unit::GetPower(const TargetPtr&) { return initialPower; }
int Unit::GetInitialHP() { return initialHP; }
// Health is derived from two fields instead of being stored: initialHP 5 with missingHP 2 gives 3.
// Nothing is clamped, so a missingHP of 6 would give -1.
int Unit::GetHP(bool) { return initialHP - missingHP; }
// Being untapped is the sole condition; the target is not looked at.
bool Unit::CanAttack(const TargetPtr&) { return !tapped; }
bool Unit::CanBlock(Unit*, Unit*) { return !tapped; }
// A null die makes RemoveOldEtchBonuses pass over the unit before it looks at the related cards.
std::shared_ptr<Dice> Unit::GetAumentingDice() { return nullptr; }
std::shared_ptr<Dice> Unit::GetShieldInLane() { return nullptr; }
std::shared_ptr<Fort> Unit::GetFortInLane() { return nullptr; }
CardPtr Unit::GetTrapInLane() { return nullptr; }
// False reports that the tapped state did not change, and it is indeed left alone.
bool Unit::Tap(Card*, bool) { return false; }
bool Unit::UnTap(Card*) { return false; }
void Unit::ChangeBoardPosition(int, int) {}
void Unit::TakeDamage(Card*, int) {}
void Unit::DestroyUnit(Card*) {}
void Unit::HealUnit(Card*, int) {}
void Unit::ResetUnit() {}
void Unit::TriggerPassive() {}
bool Unit::HasAssassin() const { return false; }
bool Unit::HasDeadly() const { return false; }

// ---- Spell, Dice, Fort ----
TargetList Spell::GetTargets(bool) { return {}; }
std::string Spell::ReplaceTextWithStats(std::string textToShow) { return textToShow; }
int Spell::GetSpellPower(DamageTag) { return 0; }
TargetList Dice::GetOverridableTargets(bool) { return {}; }
// The number is stored as given, without a range check.
void Dice::ChangeNumber(int newNumber) { currentNumber = newNumber; }
void Dice::TakeDamage(Card*, int) {}
void Dice::ChangeToShield(int) {}
void Dice::AugmentUnit(Unit*) {}
void Dice::HideDice(Card*, bool) {}
std::shared_ptr<Unit> Dice::GetAugmentedUnit() const { return nullptr; }
void Dice::DestroyUnitsWithNoHealth() {}
// Same derivation as Unit::GetHP, also without a lower limit.
int Fort::GetHP() { return initialHP - missingHP; }
int Fort::GetInitialHP() { return initialHP; }
void Fort::TakeDamage(Card*, int) {}
void Fort::HealFort(Card*, int) {}
void Fort::DestroyFort(Card*) {}

// ---- Player ----
CardList Player::GetCardsAtLocation(CardLocation) const { return {}; }
std::vector<std::shared_ptr<Fort>> Player::GetForts() const { return {}; }
std::vector<std::shared_ptr<Dice>> Player::GetDice() const { return {}; }
// With no board units, RoomBattle::ChooseDefender runs through an empty loop and answers null.
std::vector<std::shared_ptr<Unit>> Player::GetBoardUnits() const { return {}; }
CardList Player::GetPlacedTraps() const { return {}; }
std::vector<std::shared_ptr<Unit>> Player::GetUnitsInLane(int) const { return {}; }
TargetList Player::GetEmptyUnitSlots() const { return {}; }
TargetList Player::GetAllTargets() const { return {}; }
Player* Player::GetOpponent() const { return nullptr; }
bool Player::CheckIsLastStand() const { return false; }
std::shared_ptr<Unit> Player::GetARandomEnemyUnit() const { return nullptr; }
int Player::GetMaxMana() const { return maxMana; }
// One entry for each of the three lanes, so SetupRestOfBattle gives its forts and dice the Neutral
// faction without needing its own fallback.
std::vector<Faction> Player::GetDeckFactions() const { return {Faction::Neutral, Faction::Neutral, Faction::Neutral}; }
// Null means that no card was drawn. The opening draw in SetupRestOfBattle ignores the result.
CardPtr Player::DrawACard(Card*, bool) { return nullptr; }
void Player::ShuffleDrawPile() {}
void Player::ShuffleDiscardIntoDrawPile() {}
void Player::DiscardARandomHandCard(Card*) {}
// The card is returned but not stored in the player's cards, and its player link is not set.
CardPtr Player::AddCard(const CardPtr& card, bool) { return card; }
CardPtr Player::CreateCardInHand(const CardPtr& cardToCreate) { return cardToCreate; }
CardPtr Player::PlaceTrap(const CardPtr& card, int) { return card; }
std::shared_ptr<Unit> Player::SummonUnit(const std::shared_ptr<Unit>& card, int, int) { return card; }
void Player::ResolveSpell(const std::shared_ptr<Spell>&, const TargetPtr&) {}
void Player::SwapUnitsOnBoard(const std::shared_ptr<Unit>&, const std::shared_ptr<Unit>&) {}
void Player::PlayWarcryForCard(const CardPtr&, const TargetPtr&) {}
void Player::ReplenishMana() {}
void Player::ChangeMana(int) {}
void Player::ChangeMaxMana(int) {}
void Player::PerformMulligan(const CardList&) {}
void Player::PerformEndOfTurnDiscard(const CardList&) {}
Battle* Player::GetBattle() const { return nullptr; }
void Player::Raise(const std::shared_ptr<GameEvent>&) const {}
// -1 stands for "not in the list", so the result must be tested before it is used as an index.
int Player::IndexOf(const Card*) const { return -1; }
void Player::MoveToEnd(const Card*) {}
void Player::MoveToFront(const Card*) {}

// ---- GameEvent ----
void GameEvent::BroadCastGameEvent() {}
std::string GameEvent::SaveToString() { return {}; }
json::Json GameEvent::ToJson() { return json::Json::object(); }
// False says that nothing was read, and the event keeps the fields it had.
bool GameEvent::ReadFromString(const std::string&) { return false; }
CardList GameEvent::GetHandCardsAtThisTime(int) const { return {}; }
// The event is neither appended to gameEvents nor passed to a listener.
void Battle::BroadCastGameEvent(const GameEventPtr&) {}

}  // namespace fb
