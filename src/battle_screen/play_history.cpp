/*
 * The panel's rows are made once and refilled from the battle's event log each time it opens. Bind
 * has to run before Start, since it finds the button that Start subscribes to and builds the rows.
 * A click runs Toggle, which calls Show or Hide; Show takes its cards from LastPlayed. The holders
 * and the card rows are parallel lists, so one index means the same slot in both.
 */
#include "battle_screen/play_history.h"

#include <algorithm>
#include <string>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/controls.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "shell/menu_control.h"
#include "shell/ui_events.h"
#include "shell/ui_helpers.h"
#include "shell/widgets/deck_widgets.h"

namespace fb {

using engine::Node;

namespace {

// A row at this scale is as wide as its slot.
constexpr float kRowScale = 0.72f;

}  // namespace

// When the button or the panel is missing this returns early with no rows, possibly with one of
// the two pointers set, which is why the other methods test them again.
void PlayHistory::Bind(Node& root) {
    if (Node* b = root.Find("HistoryButton")) historyPanelButton = b->GetComponent<engine::Button>();
    historyPanel = root.Find("HistoryPanel");
    if (!historyPanelButton || !historyPanel) {
        engine::LogWarning("Battle screen: the HUD has no HistoryButton or HistoryPanel; the play history is off");
        return;
    }
    if (!historyPanelButton->GetNode()->GetComponent<Tooltip>()) historyPanelButton->GetNode()->AddComponent<Tooltip>();
    // Slots are numbered from 0 and the search stops at the first missing name, so a gap in the
    // numbering hides all later slots. Holder and row are stored together only after both exist,
    // which keeps the two lists the same length.
    for (size_t i = 0;; ++i) {
        Node* holder = historyPanel->Find("HistorySlot" + std::to_string(i));
        if (!holder) break;
        DeckVisibleCard* row = DeckVisibleCard::Create(holder);
        if (!row) break;
        row->GetNode()->SetLocalScale(kRowScale);
        holders_.push_back(holder);
        historyVCs.push_back(row);
    }
    historyPanel->SetActive(false);
}

// The handlers capture this object, so it must stay at its address for as long as the owner's
// subscriptions live. `active` is consulted for hovers over the rows only; the toggle and the
// tooltip work regardless of it.
void PlayHistory::Start(void* owner, std::function<bool()> active) {
    active_ = std::move(active);
    if (historyPanelButton) historyPanelButton->onClick.Subscribe([this] { Toggle(); }, owner);
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<VisibleCardInteraction>(owner, [this](const VisibleCardInteraction& m) { OnInteraction(m); });
    auto isButton = [this](const Node* rect) { return historyPanelButton && rect && rect == historyPanelButton->GetNode(); };
    broker.Subscribe<UIEventToolTipHovered>(owner, [isButton](const UIEventToolTipHovered& m) {
        if (!isButton(m.rectTrans)) return;
        UIEventShowTooltip show;
        // Without a MenuControl the tooltip shows the term's key itself.
        show.textToShow = MenuControl::Instance ? MenuControl::Instance->GetLocalizedString("HistoryPrompt") : "HistoryPrompt";
        Publish(show);
    });
    broker.Subscribe<UIEventToolTipUnhovered>(owner, [isButton](const UIEventToolTipUnhovered& m) {
        if (isButton(m.rectTrans)) Publish(UIEventHideTooltip{});
    });
}

// The panel's own active flag is the only record of whether the history is open.
bool PlayHistory::IsShown() const { return historyPanel && historyPanel->ActiveSelf(); }

void PlayHistory::Toggle() {
    if (!historyPanelButton || !historyPanel) return;
    if (MenuControl* mc = MenuControl::Instance) mc->PlaySound("SFX", "PressButton");
    if (IsShown()) {
        Hide();
    } else {
        historyPanelButton->GetNode()->SetLocalScale({1, 1, 1});
        Show();
    }
}

// Closed by the player or by the battle (a turn step, a reset, aiming): the button's arrow turns
// back with the panel, so it never says "open" over a closed panel.
void PlayHistory::Hide() {
    if (historyPanelButton) historyPanelButton->GetNode()->SetLocalScale({-1, 1, 1});
    if (historyPanel) historyPanel->SetActive(false);
}

void PlayHistory::Show() {
    MenuControl* mc = MenuControl::Instance;
    // The count is limited by the rows that exist, so each card returned has a slot. Without run
    // data the list is empty and the panel opens with all its holders hidden.
    const CardList cards = mc && mc->runData ? LastPlayed(*mc->runData, std::min(kShown, historyVCs.size())) : CardList{};
    for (size_t i = 0; i < historyVCs.size(); ++i) {
        Node* holder = holders_[i];
        // With two plays in the log, slots 0 and 1 are filled and the others are switched off,
        // which also hides rows left from an earlier opening.
        const bool used = i < cards.size();
        holder->SetActive(used);
        if (!used) continue;
        const CardPtr& card = cards[i];
        // The first child is the opponent marker, unless the layout has none; then it is the card
        // row itself, which must not be switched off here. Player index 1 is the opponent.
        if (holder->ChildCount() > 0 && holder->Child(0) != historyVCs[i]->GetNode())
            holder->Child(0)->SetActive(card->player && card->player->playerIndex == 1);
        historyVCs[i]->RenderCard(card.get());
    }
    historyPanel->SetActive(true);
}

// The log is read from its end so that the walk can stop as soon as enough plays are found, and
// the result is then reversed. For plays A, B, C and a count of 2 it collects C, B and returns B,
// C.
CardList PlayHistory::LastPlayed(const RunData& run, size_t count) {
    CardList out;
    if (!run.battle) return out;
    const auto& log = run.battle->gameEvents;
    // The index is tested before it is decremented, so the unsigned counter reaches 0 inside the
    // loop and an empty log never enters it.
    for (size_t i = log.size(); i-- > 0 && out.size() < count;) {
        auto* played = EventCast<GameEventAfterCardPlayed>(log[i]);
        if (!played) continue;
        CardPtr card = run.GetCardBySaveID(played->cardSaveID);
        // Plays whose card cannot be found, or is neither creature nor spell, are skipped without
        // using up the count. A card played twice is listed twice.
        if (card && (card->Kinds().unit || card->Kinds().spell)) out.push_back(card);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

void PlayHistory::OnInteraction(const VisibleCardInteraction& m) {
    if (!m.vc || (active_ && !active_())) return;
    // The message also arrives for cards that are not history rows, so anything outside this
    // panel's own rows is ignored.
    if (std::find(historyVCs.begin(), historyVCs.end(), m.vc) == historyVCs.end()) return;
    if (m.interactionType == UIInteractionType::PointerEnter) {
        UIEventShowZoomedCard zoom;
        zoom.card = m.vc->GetCard();
        zoom.vc = m.vc;
        Publish(zoom);
    } else if (m.interactionType == UIInteractionType::PointerExit) {
        Publish(UIEventHideZoomedCard{});
    }
}

}  // namespace fb
