#pragma once
// The UI message catalogue: every message that screens and widgets publish on the process-wide
// message broker (`fb::engine::MessageBroker::Instance()`), delivered by exact type. Each is a
// plain struct whose public fields the publisher sets; lists start empty. Callbacks are
// std::function<void()>; choice callbacks take the chosen indices.
//
// The rules engine's two messages (a game event was raised, a battle was built) and the tutorial
// messages are defined beside their publishers and included here, so that everything above the
// rules sees one catalogue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battles/tutorial_messages.h"
#include "engine/core/broker.h"
#include "engine/core/vec.h"
#include "game/ui_messages.h"

namespace fb {

namespace engine {
class Node;
}

class BasicMenu;
class Card;
class GameEvent;
class RoomBattle;
class VisibleCard;
class BoardPosition;

using ChoiceCallback = std::function<void(const std::vector<int>&)>;

enum class VFXType { FortHit = 0, UnitHit = 1, DiceHit = 2 };

// ---- screens and navigation ---------------------------------------------------------------

struct UIEventMenuOpened {
    BasicMenu* basicMenu = nullptr;
};
struct UIEventMenuClosed {
    BasicMenu* basicMenu = nullptr;
};
struct UIEventShowMainMenu {};
struct UIEventShowSettings {
    bool inRun = false;
};
struct UIEventShowAdventureMenu {};
struct UIEventShowRealms {};
struct UIEventShowingAdventureBattle {
    int battleIndexShown = 0;
};
struct UIEventShowCollection {
    bool inRun = false;
    std::function<void()> action;  // run when the collection is left
};
struct UIEventCreatePvEDeck {};
struct UIEventShowAllCards {};
struct UIEventShowDraftMenu {};
struct UIEventShowPreBattleDialogue {
    std::shared_ptr<RoomBattle> nextBattle;
    std::function<void()> actionToPerform;
};
struct UIEventShowPostBattleDialogue {
    std::shared_ptr<RoomBattle> lastBattle;
    std::function<void()> actionToPerform;
};
struct UIEventShowVictory {};
struct UIEventShowDefeat {};
struct UIEventPlayVictoryAnimation {
    std::function<void()> action;
};
struct UIEventPlayDefeatAnimation {
    std::function<void()> action;
};

// ---- battle --------------------------------------------------------------------------------

struct UIEventLoadBattle {};
struct UIEventRenderingGameEvent {
    std::shared_ptr<GameEvent> gameEvent;
};

// The card-choice messages made with their four values.
struct UIEventShowMulligan {
    UIEventShowMulligan() = default;
    UIEventShowMulligan(std::vector<std::shared_ptr<Card>> cards, int minC, int maxC, ChoiceCallback onConfirm)
        : cardsToShow(std::move(cards)), minChosen(minC), maxChosen(maxC), actionToPerformOnConfirm(std::move(onConfirm)) {}
    std::vector<std::shared_ptr<Card>> cardsToShow;
    int minChosen = 0;
    int maxChosen = 0;
    ChoiceCallback actionToPerformOnConfirm;
};
struct UIEventShowEndTurnDiscard {
    UIEventShowEndTurnDiscard() = default;
    UIEventShowEndTurnDiscard(std::vector<std::shared_ptr<Card>> cards, int minC, int maxC, ChoiceCallback onConfirm)
        : cardsToShow(std::move(cards)), minChosen(minC), maxChosen(maxC), actionToPerformOnConfirm(std::move(onConfirm)) {}
    std::vector<std::shared_ptr<Card>> cardsToShow;
    int minChosen = 0;
    int maxChosen = 0;
    ChoiceCallback actionToPerformOnConfirm;
};
struct UIEventShowDiscover {
    std::string promptID;
    std::vector<std::shared_ptr<Card>> cardsToShow;
    int minChosen = 0;
    int maxChosen = 0;
    ChoiceCallback actionToPerformOnConfirm;
};
struct UIEventShowCardList {
    std::string promptToShow;
    std::vector<std::shared_ptr<Card>> cardsToShow;
};
struct UIEventShowBattleRewards {
    ChoiceCallback actionToPerform;
    std::string promptToShow;
    std::vector<std::shared_ptr<Card>> cardsToShow;
};
struct UIEventRefreshUI {};
struct UIEventRefreshValidTargetHighlights {};
struct UIEventBoardPositionHovered {
    BoardPosition* boardPosition = nullptr;
};
struct UIEventBoardPositionUnhovered {
    BoardPosition* boardPosition = nullptr;
};
struct UIEventNextBackground {};
struct UIEventStartVFX {};
struct UIEventCloseVFX {};
struct UIEventPlayVFX {
    VFXType type = VFXType::FortHit;
    engine::Node* transform = nullptr;  // where
};
struct UIEventPlayDamageIndicator {
    int amount = 0;
    engine::Vec3 position;
};

// ---- cards, tooltips and inspector ---------------------------------------------------------

struct UIEventShowZoomedCard {
    std::shared_ptr<Card> card;
    std::string additionalText;
    bool displayHand = false;
    VisibleCard* vc = nullptr;
};
struct UIEventHideZoomedCard {};
struct UIEventVisibleCardDestroyed {
    VisibleCard* vc = nullptr;
};
struct UIEventInspectCard {
    std::shared_ptr<Card> card;
};
struct UIEventShowTooltip {
    std::string textToShow;
};
struct UIEventHideTooltip {};
struct UIEventToolTipHovered {
    const engine::Node* rectTrans = nullptr;
};
struct UIEventToolTipUnhovered {
    const engine::Node* rectTrans = nullptr;
};

// Publishes a message on the process-wide broker.
template <class M>
void Publish(const M& m) {
    engine::MessageBroker::Instance().Publish(m);
}

}  // namespace fb
