#pragma once
// PlayHistory: the battle screen's history of plays. Its button opens a panel with the last five
// creatures and spells played in the battle, by either player, oldest first; a row of the
// opponent's cards shows the opponent marker, and hovering a row zooms its card in the inspector.
// The panel is filled when it opens and does not follow the battle while open; the hand closes it
// at every turn step, on a reset and on every frame of targeting.
//
// Layout (assets/layouts/BattleHud.json, group HistoryGroup), nodes found by name:
// HistoryButton (the toggle, which flips its own scale: mirrored while the panel is closed),
// HistoryPanel, and below it the holders HistorySlot0, HistorySlot1, ... in display order, each
// with the opponent marker as its first child; each holder gets one compact card row.
#include <functional>
#include <vector>

#include "engine/core/reactive.h"
#include "engine/sdl/node.h"
#include "game/card.h"

namespace fb {

class DeckVisibleCard;
class RunData;
struct VisibleCardInteraction;

namespace engine {
class Button;
}

class PlayHistory {
public:
    static constexpr size_t kShown = 5;

    engine::Button* historyPanelButton = nullptr;
    engine::Node* historyPanel = nullptr;
    std::vector<DeckVisibleCard*> historyVCs;

    // Finds the button, the panel and the slots below `root` and makes a row in each slot.
    void Bind(engine::Node& root);
    // Subscribes the toggle, the rows' hovers and the button's tooltip; `owner` holds the
    // subscriptions, `active` says whether the hand listens now.
    void Start(void* owner, std::function<bool()> active);

    void Toggle();
    void Hide();
    bool IsShown() const;

    // The cards of the last `count` plays of creatures and spells in the log, oldest first.
    static CardList LastPlayed(const RunData& run, size_t count);

private:
    void Show();
    void OnInteraction(const VisibleCardInteraction& m);

    std::vector<engine::Node*> holders_;
    std::function<bool()> active_;
};

}  // namespace fb
