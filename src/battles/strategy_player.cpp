/*
 * Plays player 0's side of a battle by asking a PvEBattle strategy for its choices and turning
 * them into battle commands. The caller calls Act repeatedly; each call gives at most one command
 * from the step handlers' own code or one strategy action, and the returned Move says whether to
 * go on, wait, end the step or give up. Choices draw from the driver's own random_, commands from
 * the rules' source. When the strategy has nothing to do, EndOrFollow checks whether the step may
 * end and otherwise looks for a command the restrictions allow.
 */
#include "battles/strategy_player.h"

#include <algorithm>
#include <utility>

#include "game/battle.h"
#include "game/dice.h"
#include "game/enums.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {

namespace {

// The first target of the card it can use now; for a hand card the first it can pay for.
TargetPtr FirstUsableTarget(Card& card) {
    // List order decides, and null entries are skipped. Cost is asked only for hand cards, so a
    // creature or die on the board takes its first target.
    for (const TargetPtr& t : card.GetTargets(false))
        if (t && (card.cardLocation != CardLocation::Hand || card.CanAffordCost(t))) return t;
    return nullptr;
}

}  // namespace

StrategyPlayer::StrategyPlayer(std::shared_ptr<PvEBattle> strategy, uint64_t seed)
    : strategy_(std::move(strategy)), random_(seed ^ 0x5851F42D4C957F2Dull) {}  // not the rules' sequence

bool StrategyPlayer::MayPickUp(const Battle& battle, Card& card) {
    if (card.cardLocation != CardLocation::Hand) return true;
    // One refusal among the active cards is enough, and cards without a canPlay rule have no say.
    for (const CardPtr& c : battle.GetAllActiveCards())
        if (ICanPlayCardModifier* m = c->Kinds().canPlay; m && !m->CanPlayCard(&card)) return false;
    return true;
}

bool StrategyPlayer::MayEndTurn(const Battle& battle) {
    for (const CardPtr& c : battle.GetAllActiveCards())
        if (IPreventEndTurn* p = c->Kinds().preventEndTurn; p && !p->CanEndTurn()) return false;
    return true;
}

// All or nothing: costs 3, 2, 4 give indices 0, 1, 2, while 3, 1, 4 give an empty list because one
// card costs less than 2. An empty hand also gives an empty list.
std::vector<int> StrategyPlayer::MulliganChoice(const Player& human) {
    const CardList hand = human.GetCardsAtLocation(CardLocation::Hand);
    const bool keep = std::any_of(hand.begin(), hand.end(), [](const CardPtr& c) { return c->GetCost() < 2; });
    std::vector<int> out;
    if (!keep)
        for (int i = 0; i < static_cast<int>(hand.size()); ++i) out.push_back(i);
    return out;
}

std::vector<int> StrategyPlayer::DiscardChoice(const Player& human, int count) {
    const int held = static_cast<int>(human.GetCardsAtLocation(CardLocation::Hand).size());
    std::vector<int> out;
    // The smaller of the two numbers keeps the indices inside the hand: asked for 3 with 2 held,
    // it returns 0 and 1.
    for (int i = 0; i < std::min(count, held); ++i) out.push_back(i);
    return out;
}

// The list is emptied as it is handed over, so each problem is reported once.
std::vector<std::string> StrategyPlayer::TakeProblems() { return std::exchange(problems_, {}); }

StrategyPlayer::Move StrategyPlayer::Stuck(std::string problem) {
    problems_.push_back(std::move(problem));
    return Move::Stuck;
}

void StrategyPlayer::NoteStep(const Battle& battle) {
    const int stepIndex = static_cast<int>(battle.currentStep);
    // Round, player and step together identify a stay in a step. Counters survive only while all
    // three are unchanged, so a warcry answered between two main-phase calls starts the main
    // phase's count again from 0.
    if (battle.roundNumber == round_ && battle.currentPlayerIndex == player_ && stepIndex == step_) return;
    round_ = battle.roundNumber;
    player_ = battle.currentPlayerIndex;
    step_ = stepIndex;
    commands_ = 0;
    stepDone_ = false;
}

bool StrategyPlayer::CountCommand(const Battle& battle, const char* step) {
    NoteStep(battle);
    // The count rises before the strategy is asked, so a question that yields no command counts
    // too. The first call over the limit logs the problem; later ones in the same step only return
    // false, which ends the step.
    if (++commands_ <= kMaxCommandsPerStep) return true;
    if (commands_ == kMaxCommandsPerStep + 1)
        problems_.push_back(std::string("player 0's ") + step + " did not stop after " +
                            std::to_string(kMaxCommandsPerStep) + " commands");
    return false;
}

StrategyPlayer::Move StrategyPlayer::Act(Battle& battle) {
    Player* human = battle.GetPlayer(0);
    if (!human || battle.HasGameEnded()) return Move::Wait;
    const bool humansTurn = battle.currentPlayerIndex == 0;
    // Once player 0 is done with a step the strategy is not asked again while the caller ends it
    // (nothing logged since): its search may draw from the random source.
    NoteStep(battle);
    // A grown event log means something happened since the step was declared done, so the strategy
    // is asked afresh.
    if (stepDone_ && battle.gameEvents.size() == doneAt_) return Move::EndStep;
    const Move move = [&] {
        switch (battle.currentStep) {
            case GameStep::Main: return humansTurn ? Main(battle, *human) : Move::Wait;
            case GameStep::WarcryTrigger: return humansTurn ? Warcry(battle) : Move::Wait;
            case GameStep::Attacking: return humansTurn ? Attack(battle, *human) : Move::Wait;
            // Blocking falls to the side whose turn it is not, hence the reversed test.
            case GameStep::Defending: return humansTurn ? Move::Wait : Block(battle, *human);
            default: return Move::Wait;
        }
    }();
    stepDone_ = move == Move::EndStep;
    // Taken after the move, so events logged by the move itself do not count as news.
    doneAt_ = battle.gameEvents.size();
    return move;
}

StrategyPlayer::Move StrategyPlayer::Main(Battle& battle, Player& human) {
    if (!CountCommand(battle, "main phase")) return Move::EndStep;
    // The strategy's commands pass the screen's checks; a refused one sends it to its next choice.
    // Its choosing draws from the driver's source; the commands it gives, from the rules'.
    ai::ScopedCommandCheck check(
        [this](Player& player, const CardPtr& card, const TargetPtr&) {
            Battle* b = player.GetBattle();
            // Only player 0's commands are restricted; a refusal is counted and makes GiveCommand
            // return false.
            if (player.playerIndex != 0 || !b || MayPickUp(*b, *card)) return true;
            ++refused_;
            return false;
        },
        &engine::RulesSource());
    // The check is built before random_ is put in place, so the source it holds for commands is
    // the rules' own. The block then ends the swap before EndOrFollow gives commands directly.
    bool commanded = false;
    {
        engine::ScopedRulesSource own(random_);
        commanded = strategy_->PlayMainPhase(&human);
    }
    if (commanded) return Move::Command;
    return EndOrFollow(battle, human);
}

StrategyPlayer::Move StrategyPlayer::Warcry(Battle& battle) {
    RunData* run = battle.runData;
    CardPtr card = run ? run->GetCardBySaveID(battle.PendingWarcryCardSaveID()) : nullptr;
    if (!card) return Stuck("a warcry target is awaited for no creature");
    TargetPtr target;
    {
        // The strategy's pick among the targets draws from the driver's source, not the rules'.
        engine::ScopedRulesSource own(random_);
        target = strategy_->ChooseWarcryTarget(card);
    }
    if (!target) {
        // Player 0 must answer: any valid target of the warcry.
        TargetList valid = card->GetTargets(false);
        if (valid.empty()) return Stuck("a warcry target is awaited but " + card->GetClassName() + " has none");
        // The index relies on Range leaving out its upper bound: three targets give 0, 1 or 2. The
        // empty list was turned away above.
        target = valid[static_cast<size_t>(random_.Range(0, static_cast<int>(valid.size())))];
    }
    battle.PlayerCommand(card, target, true);
    return Move::Command;
}

StrategyPlayer::Move StrategyPlayer::Attack(Battle& battle, Player& human) {
    if (!CountCommand(battle, "attack step")) return Move::EndStep;
    TargetPtr chosen;
    {
        engine::ScopedRulesSource own(random_);
        chosen = strategy_->BuildAttackTarget(&human);
    }
    if (!chosen) return EndOrFollow(battle, human);
    // The strategy's target serves only to name attacker and defender. The command needs one of
    // the creature's own targets, so it is looked up by defender; if several match, the last is
    // used.
    CardPtr attacker = battle.runData ? battle.runData->GetCardBySaveID(chosen->sourceCardSaveID) : nullptr;
    TargetPtr target;
    if (attacker)
        for (const TargetPtr& t : attacker->GetTargets(false))
            if (t->defenderSaveID == chosen->defenderSaveID) target = t;
    if (!target) return Stuck("player 0's strategy chose an attack its creature cannot make");
    battle.PlayerCommand(attacker, target, true);
    return Move::Command;
}

StrategyPlayer::Move StrategyPlayer::Block(Battle& battle, Player& human) {
    if (!CountCommand(battle, "defence")) return Move::EndStep;
    std::shared_ptr<Unit> blocker;
    {
        engine::ScopedRulesSource own(random_);
        blocker = strategy_->ChooseDefender(&human);
    }
    if (blocker) {
        // A block needs no target: the blocking creature is the whole command.
        battle.PlayerCommand(blocker, nullptr, true);
        return Move::Command;
    }
    return EndOrFollow(battle, human);
}

StrategyPlayer::Move StrategyPlayer::EndOrFollow(Battle& battle, Player& human) {
    if (MayEndTurn(battle)) return Move::EndStep;
    // The turn may not end yet: the instruction wants something done. The first hand card the
    // player may pick up (main phase only), then the creatures, then the dice.
    auto commandFirst = [&](const CardList& cards) {
        for (const CardPtr& card : cards) {
            if (!card || !MayPickUp(battle, *card)) continue;
            // MayPickUp lets board cards through, so for creatures and dice this is the only test.
            // A card without a usable target is passed over for the next.
            if (TargetPtr t = FirstUsableTarget(*card)) {
                battle.PlayerCommand(card, t, true);
                return true;
            }
        }
        return false;
    };
    CardList creatures;
    for (const auto& unit : human.GetBoardUnits()) creatures.push_back(unit);
    CardList dice;
    for (const auto& die : human.GetDice()) dice.push_back(die);
    const bool main = battle.currentStep == GameStep::Main;
    // The chain stops at the first command given, so one call never gives two. Outside the main
    // phase only the creatures are tried.
    if ((main && commandFirst(human.GetCardsAtLocation(CardLocation::Hand))) || commandFirst(creatures) ||
        (main && commandFirst(dice)))
        return Move::Command;
    return Stuck("player 0 may neither end step " + std::string(ToString(battle.currentStep)) +
                 " nor do anything the restrictions allow");
}

}  // namespace fb
