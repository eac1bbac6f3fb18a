/*
 * Builds the controls around the battle board from a layout, wires them to messages and counters,
 * and keeps their state current. Build finds the widgets by name and lends some of them to the
 * hand and the board; Start then subscribes clicks, broker messages and the reactive counters.
 * Update works out from the run and the replay flags which buttons can be pressed, while messages
 * and the end of a replay refresh the card highlights. Ending a turn goes through the renderer's
 * CommitPlayerAction. A widget the layout lacks leaves a null field, so later code checks before
 * use.
 */
#include "battle_screen/battle_hud.h"

#include "battle_screen/arrow_control.h"
#include "battle_screen/battle_menu.h"
#include "battle_screen/board_control.h"
#include "battle_screen/game_input.h"
#include "battle_screen/hand_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/scene.h"
#include "game/battle.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/canvas_fit.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/ui_events.h"
#include "shell/ui_helpers.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;

namespace {

// Null while there is no menu control or no loaded run; callers test the result before touching
// the battle.
RunData* Run() { return Mc() && Mc()->runData ? Mc()->runData.get() : nullptr; }

// Falls back to the untranslated term when no menu control exists.
std::string Localized(const char* term) { return Mc() ? Mc()->GetLocalizedString(term) : term; }

// Finds a component by its node's name. A missing node and a node without the component both give
// the same warning and a null result, so a changed layout costs one control and not the screen.
template <class T>
T* Named(Node& root, const char* name) {
    Node* n = root.Find(name);
    T* c = n ? n->GetComponent<T>() : nullptr;
    if (!c) engine::LogWarning(std::string("Battle HUD: no ") + name);
    return c;
}

// The card-choice panel is open (the screen may not exist yet).
bool ChoicePanelOpen() {
    // Walks every registered menu, since the panel is known here only by its screen name; null
    // entries are skipped.
    if (MenuControl* mc = Mc())
        for (BasicMenu* m : mc->menues)
            if (m && m->IsOpen() && m->ScreenName() == "DiscoverMenu") return true;
    return false;
}

}  // namespace

// The HUD is registered with the renderer before the layout is checked, so even a failed load
// returns a usable component whose widget fields are all null.
BattleHudControl* BattleHudControl::Build(Node& holder, VisualsControl& visuals, HandControl* hand, BoardControl* board) {
    Node* content = ScreenLayout::Load("BattleHud", &holder, ScreenLayout::CurrentTerms());
    auto* hud = holder.AddComponent<BattleHudControl>();
    hud->visualsControl = &visuals;
    hud->handControl = hand;
    hud->boardControl = board;
    visuals.hud = hud;
    if (!content) {
        engine::LogError("Battle screen: the HUD's layout is missing");
        return hud;
    }
    content->StretchToParent();
    hud->endTurnButton = Named<engine::Button>(*content, "EndTurnButton");
    hud->settingsButton = Named<engine::Button>(*content, "SettingsButton");
    hud->drawPileButton = Named<engine::Button>(*content, "DrawPileButton");
    hud->discardPileButton = Named<engine::Button>(*content, "DiscardPileButton");
    hud->enemyDrawPileButton = Named<engine::Button>(*content, "EnemyDrawPileButton");
    hud->enemyDiscardPileButton = Named<engine::Button>(*content, "EnemyDiscardPileButton");
    hud->drawPileText = Named<engine::RichText>(*content, "DrawPileText");
    hud->discardPileText = Named<engine::RichText>(*content, "DiscardPileText");
    hud->manaText = Named<engine::RichText>(*content, "ManaText");
    hud->drawPileTextAI = Named<engine::RichText>(*content, "DrawPileTextAI");
    hud->discardPileTextAI = Named<engine::RichText>(*content, "DiscardPileTextAI");
    hud->manaTextAI = Named<engine::RichText>(*content, "ManaTextAI");
    // A label that was already assigned is kept; the layout's one only fills an empty field.
    if (!visuals.endTurnButtonText) visuals.endTurnButtonText = Named<engine::RichText>(*content, "EndTurnText");
    // The six tooltip areas announce their hovers.
    for (engine::RichText* t : {hud->drawPileText, hud->discardPileText, hud->manaText, hud->manaTextAI})
        if (t && t->GetNode()->Parent() && !t->GetNode()->Parent()->GetComponent<Tooltip>())
            t->GetNode()->Parent()->AddComponent<Tooltip>();
    // The enemy piles take the tooltip on the button's own node, whereas the four texts above take
    // it on their parent. OnTooltip compares against exactly these nodes, so the two places have
    // to change together.
    for (engine::Button* b : {hud->enemyDrawPileButton, hud->enemyDiscardPileButton})
        if (b && !b->GetNode()->GetComponent<Tooltip>()) b->GetNode()->AddComponent<Tooltip>();
    // Records anchor, position and scale as the layout gives them. This has to happen before the
    // first FitToScreen, which moves these nodes and later restores them from here. Names the
    // layout lacks are left out.
    for (const char* name : {"ManaHolder", "DrawPileButton", "DiscardPileButton", "ManaHolderAI", "EnemyDrawPileButton",
                             "EnemyDiscardPileButton", "EndTurnButton", "SettingsButton"})
        if (Node* n = content->Find(name)) hud->wide_.push_back({n, n->AnchorMin(), n->AnchoredPosition(), n->LocalScale().x});
    if (hand && hud->discardPileButton) hand->discardPileButton = hud->discardPileButton->GetNode();
    // Binding the history comes before its panel is read below; without a hand there is no panel
    // and FitHistory places the group alone.
    if (hand) hand->history.Bind(*content);
    hud->historyGroup_ = content->Find("HistoryGroup");
    hud->historyPanel_ = hand ? hand->history.historyPanel : nullptr;
    if (hud->historyGroup_) hud->historyGroupAnchor_ = hud->historyGroup_->AnchorMin();
    if (Node* p = hud->historyPanel_) {
        hud->historyPanelAnchor_ = p->AnchorMin();
        hud->historyPanelPivot_ = p->Pivot();
        hud->historyPanelPos_ = p->AnchoredPosition();
    }
    // Lends the board the node of the opponent's discard pile, as the hand was lent the human's.
    if (board && hud->enemyDiscardPileButton) board->enemyDiscardPile = hud->enemyDiscardPileButton->GetNode();
    return hud;
}

// Connects the widgets that Build found. Click and broker subscriptions carry this object as
// owner, and the counter subscriptions are kept in subs_, so that OnDestroy can release the latter
// two.
void BattleHudControl::Start() {
    if (!boardControl && visualsControl && visualsControl->battleMenu) boardControl = visualsControl->battleMenu->boardControl;
    auto& broker = engine::MessageBroker::Instance();
    if (settingsButton)
        settingsButton->onClick.Subscribe([] { Publish(UIEventShowSettings{}); }, this);
    if (endTurnButton) endTurnButton->onClick.Subscribe([this] { PressedEndTurn(); }, this);
    engine::Button* piles[] = {drawPileButton, discardPileButton, enemyDrawPileButton, enemyDiscardPileButton};
    // The array order is the meaning of the index passed to ShowPileList: 0 and 1 are the human's
    // draw and discard piles, 2 and 3 the opponent's.
    for (int i = 0; i < 4; ++i)
        if (piles[i]) piles[i]->onClick.Subscribe([this, i] { ShowPileList(i); }, this);
    broker.Subscribe<UIEventRefreshUI>(this, [this](const UIEventRefreshUI&) {
        if (!visualsControl) return;
        // A refresh recounts the two draw piles from the battle itself; the mana and discard
        // counters are not touched here. A player who does not exist leaves the old number
        // standing.
        if (Player* h = VisualsControl::Human()) visualsControl->drawPileCount.Set(static_cast<int>(h->GetCardsAtLocation(CardLocation::DrawPile).size()));
        if (Player* o = VisualsControl::Opponent()) visualsControl->drawPileCountAI.Set(static_cast<int>(o->GetCardsAtLocation(CardLocation::DrawPile).size()));
    });
    broker.Subscribe<UIEventRefreshValidTargetHighlights>(this, [this](const UIEventRefreshValidTargetHighlights&) {
        RunData* run = Run();
        if (!run || !run->inRun || !run->battle) return;
        // Idle highlights matter when the human can act: on the turn of player 0, or in the
        // defending step, which also comes up when the other player's index is current.
        if (run->battle->currentPlayerIndex == 0 || run->battle->currentStep == GameStep::Defending) RefreshHighlights();
    });
    broker.Subscribe<UIEventToolTipHovered>(this, [this](const UIEventToolTipHovered& m) { OnTooltip(m.rectTrans, true); });
    broker.Subscribe<UIEventToolTipUnhovered>(this, [this](const UIEventToolTipUnhovered& m) { OnTooltip(m.rectTrans, false); });
    broker.Subscribe<UIEventNextBackground>(this, [this](const UIEventNextBackground&) {
        if (visualsControl) visualsControl->NextBackground();
    });
    if (visualsControl) {
        // Ties one reactive number to one text. The callback holds the raw text pointer, so the
        // subscription must not outlive the widget; a missing text is simply not subscribed.
        auto counter = [this](engine::ReactiveValue<int>& value, engine::RichText* text) {
            if (text) subs_ += value.Subscribe([text](const int& v) { text->SetText(std::to_string(v)); });
        };
        counter(visualsControl->drawPileCount, drawPileText);
        counter(visualsControl->discardPileCount, discardPileText);
        counter(visualsControl->manaCount, manaText);
        counter(visualsControl->drawPileCountAI, drawPileTextAI);
        counter(visualsControl->discardPileCountAI, discardPileTextAI);
        counter(visualsControl->manaCountAI, manaTextAI);
    }
}

// The broker and the reactive values hold callbacks that capture this object, so both sets are
// dropped before it goes away.
void BattleHudControl::OnDestroy() {
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
    subs_.Clear();
}

// Copies the renderer's flags by position, so the order here must match the fields of ReplayFlags.
// Without a renderer the default flags are returned.
ReplayFlags BattleHudControl::Flags() const {
    if (!visualsControl) return {};
    return {visualsControl->processingEvents, visualsControl->processingEnemyEvents, visualsControl->lastGameEventIndex};
}

bool BattleHudControl::InRun() const {
    RunData* run = Run();
    return run && run->inRun;
}

// Gathers what the rule needs from the screen: the replay flags, whether a targeting drag is under
// way in the hand, and whether the card choice is open. The decision itself is made in play_rules.
bool BattleHudControl::CanPlayerInterract() const {
    return play_rules::CanPlayerInteract(Run(), Flags(), handControl && handControl->HoldsTargetingOrigin(), ChoicePanelOpen());
}

// Puts every recorded control back to its layout place first and only then applies the upright
// one. Running it again for a new shape therefore gives the same result as running it once, and a
// return to a wide screen needs nothing more.
void BattleHudControl::FitToScreen(const UprightLayout& layout) {
    for (const Placement& p : wide_) {
        p.node->SetAnchors(p.anchor, p.anchor);
        p.node->SetAnchoredPosition(p.pos);
        p.node->SetLocalScale(p.scale);
    }
    FitHistory(layout);
    if (!layout.upright) return;
    const float h = layout.hudScale;
    auto place = [&](const Placement& p, engine::Vec2 anchor, engine::Vec2 pos) {
        p.node->SetAnchors(anchor, anchor);
        p.node->SetAnchoredPosition(pos);
        // Scales from the recorded value, not the current one: with a layout scale of 1 and a HUD
        // scale of 1.5, repeated calls stay at 1.5 and do not grow to 2.25.
        p.node->SetLocalScale(p.scale * h);
    };
    // The own counters and the end-turn button in the row above the hand (the button under the
    // right thumb), the opponent's counters in the row below its fan, the settings at the top.
    const char* own[] = {"ManaHolder", "DrawPileButton", "DiscardPileButton"};
    // The entries of both name lists match by position, so index i picks the same column in
    // counterX for the human's row and for the opponent's.
    const char* enemy[] = {"ManaHolderAI", "EnemyDrawPileButton", "EnemyDiscardPileButton"};
    for (const Placement& p : wide_) {
        const std::string& name = p.node->Name();
        for (size_t i = 0; i < 3; ++i) {
            if (name == own[i]) place(p, {0.5f, 0.5f}, {layout.counterX[i], layout.ownRowY});
            if (name == enemy[i]) place(p, {0.5f, 0.5f}, {layout.counterX[i], layout.enemyRowY});
        }
        if (name == "EndTurnButton") place(p, {0.5f, 0.5f}, {layout.endTurnX, layout.ownRowY});
        if (name == "SettingsButton") {
            // Half the button's scaled size. The anchor is the top right corner, so both offsets
            // are negative: a scaled size of 90 gives 45 plus the margin inwards, and the vertical
            // offset adds the safe area at the top.
            const float half = UprightLayout::Settings * h / 2;
            place(p, {1, 1}, {-(UprightLayout::Margin + half), -(UprightLayout::Margin + layout.safeTop + half)});
        }
    }
}

// Places the history button's group and its panel apart from the other controls, because a
// SafeAreaGroup component may also be steering the group.
void BattleHudControl::FitHistory(const UprightLayout& layout) {
    if (!historyGroup_) return;
    auto* group = historyGroup_->GetComponent<SafeAreaGroup>();
    if (!layout.upright) {
        // Wide: the panel opens beside the button, the group follows its safe-area rule.
        historyGroup_->SetAnchors(historyGroupAnchor_, historyGroupAnchor_);
        if (historyPanel_) {
            historyPanel_->SetAnchors(historyPanelAnchor_, historyPanelAnchor_);
            historyPanel_->SetPivot(historyPanelPivot_);
            historyPanel_->SetAnchoredPosition(historyPanelPos_);
        }
        // Switched back on last, after the recorded anchors are in place again.
        if (group) group->SetEnabled(true);
        return;
    }
    // Upright: in the own row's gap between the draw pile and the discard pile, under the thumbs,
    // the panel opening upwards over the own side of the board.
    if (group) group->SetEnabled(false);
    // The safe-area component is off by now, so it does not compete with the place set here.
    historyGroup_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    historyGroup_->SetPivot({0.5f, 0.5f});
    historyGroup_->SetAnchoredPosition({layout.historyX, layout.ownRowY});
    historyGroup_->SetLocalScale(layout.hudScale);
    if (historyPanel_) {
        // Anchored to the top edge of its parent with the pivot at its own bottom edge, the panel
        // grows upwards from one margin above the button.
        historyPanel_->SetAnchors({0.5f, 1}, {0.5f, 1});
        historyPanel_->SetPivot({0.5f, 0});
        historyPanel_->SetAnchoredPosition({0, UprightLayout::Margin});
    }
}

// Handles the keys and recomputes which buttons can be pressed. The flags are read anew each
// frame, so no other code has to switch the buttons back on after a replay.
void BattleHudControl::Update(float) {
    RunData* run = Run();
    // Enter takes the button as the previous frame left it: a press in the frame in which the
    // button becomes available is not taken.
    if (endTurnButton && endTurnButton->interactable && GameInput::ReturnPressed()) {
        // In a tutorial battle the Enter key is ignored and the turn is ended by the button alone.
        // If there is no room battle the key still goes through, and PressedEndTurn makes its own
        // checks.
        auto room = run ? run->GetCurrentRoomBattle() : nullptr;
        if (!room || !room->isTutorialBattle) PressedEndTurn();
    }
    if (endTurnButton) endTurnButton->interactable = play_rules::CanEndTurn(run, Flags(), CanPlayerInterract());
    if (settingsButton) {
        // Settings are closed off during a replay and, while the battle screen is open, as long as
        // the targeting arrow is showing.
        bool on = !Flags().processingEvents;
        if (on && visualsControl && visualsControl->battleMenu && visualsControl->battleMenu->IsOpen() && handControl &&
            handControl->arrowControl && handControl->arrowControl->GetNode()->ActiveSelf())
            on = false;
        settingsButton->interactable = on;
    }
    // A test-mode aid: Space during a running replay asks the renderer to hurry the events.
    if (Mc() && Mc()->testMode && visualsControl && visualsControl->processingEvents && GameInput::SpacePressed())
        visualsControl->speedUpEvents = true;
}

// Switches the button off at once, so that a second click before the next Update finds it
// disabled; Update then decides afresh. The sound and the step need a battle, and the step also
// needs the renderer that commits it.
void BattleHudControl::PressedEndTurn() {
    if (endTurnButton) endTurnButton->interactable = false;
    MenuControl* mc = Mc();
    RunData* run = Run();
    if (!mc || !run || !run->battle) return;
    mc->PlaySound("Battle", "EndTurn");
    if (visualsControl) visualsControl->CommitPlayerAction([run] { run->battle->NextStep(); });
}

// Splits the index in two: below 2 is the human, and an even number is a draw pile. For 3 that
// gives the opponent's discard pile and the fourth prompt key. Values outside 0 to 3 would index
// past the key table.
void BattleHudControl::ShowPileList(int which) {
    MenuControl* mc = Mc();
    if (!mc) return;
    mc->PlaySound("SFX", "PressButton");
    Player* player = which < 2 ? VisualsControl::Human() : VisualsControl::Opponent();
    static const char* kKeys[] = {"MyDrawPilePrompt", "MyDiscardPilePrompt", "EnemyDrawPilePrompt", "EnemyDiscardPilePrompt"};
    UIEventShowCardList list;
    list.promptToShow = Localized(kKeys[which]);
    if (player) {
        const bool draw = which % 2 == 0;
        CardList cards = player->GetCardsAtLocation(draw ? CardLocation::DrawPile : CardLocation::DiscardPile);
        // Sorting a draw pile by displayed name keeps the list from showing the order the cards
        // lie in. A discard pile is shown in the order the player returns it.
        if (draw) cards = play_rules::SortedByName(cards, [mc](const Card& c) { return mc->GetItemName(c.GetUniqueID()); });
        list.cardsToShow.assign(cards.begin(), cards.end());
    }
    // Published even when the player does not exist; the list then has its prompt and no cards.
    Publish(list);
}

// Tooltip messages reach this handler for any hovered area, so the node is compared with the six
// known ones and others are ignored. That also keeps an unhover elsewhere from hiding a tooltip
// here.
void BattleHudControl::OnTooltip(const Node* rect, bool hovered) {
    if (!rect) return;
    auto parentOf = [](engine::RichText* t) -> const Node* { return t ? t->GetNode()->Parent() : nullptr; };
    const char* key = nullptr;
    if (rect == parentOf(drawPileText)) key = "MyDrawPilePrompt";
    else if (rect == parentOf(discardPileText)) key = "MyDiscardPilePrompt";
    else if (enemyDrawPileButton && rect == enemyDrawPileButton->GetNode()) key = "EnemyDrawPilePrompt";
    else if (enemyDiscardPileButton && rect == enemyDiscardPileButton->GetNode()) key = "EnemyDiscardPilePrompt";
    else if (rect == parentOf(manaTextAI)) key = "EnemyManaPrompt";
    else if (rect == parentOf(manaText)) key = "MyManaPrompt";
    if (!key) return;
    if (hovered) {
        UIEventShowTooltip show;
        show.textToShow = Localized(key);
        Publish(show);
    } else {
        Publish(UIEventHideTooltip{});
    }
}

// ---- highlights ------------------------------------------------------------------------------

void BattleHudControl::HighlightValidTargetForHandVCs() {
    // During a targeting drag the highlights are left as they are, because these idle ones would
    // overwrite those of the drag.
    if (!handControl || handControl->HoldsTargetingOrigin()) return;
    RunData* run = Run();
    if (!run || !run->battle) return;
    const bool allowed = play_rules::OpponentEventsAllowHighlight(*run->battle, Flags());
    for (VisibleCard* vc : handControl->visibleCardsInHand) {
        // Cleared before any test, so a card that has become unplayable, or a moment when
        // highlights are not allowed, leaves no old glow behind.
        vc->StopHighlight();
        CardPtr card = vc->GetCard();
        if (!allowed || !card || !play_rules::HandCardPlayable(*card)) continue;
        vc->ShowHighlighted(kHighlightColor);
    }
}

// The board's counterpart of the hand pass, with the same conditions for running at all.
void BattleHudControl::HighlightValidTargetForBoardVCs() {
    if (!boardControl || (handControl && handControl->HoldsTargetingOrigin())) return;
    RunData* run = Run();
    if (!run || !run->battle) return;
    const bool allowed = play_rules::OpponentEventsAllowHighlight(*run->battle, Flags());
    for (const auto& ref : boardControl->visibleCards) {
        VisibleCard* vc = ref.Get();
        CardPtr card = vc ? vc->GetCard() : nullptr;
        // Widgets that are gone, empty or owned by the opponent are passed over before
        // StopHighlight, so their present highlight stays untouched.
        if (!card || !card->player || card->player->playerIndex != 0) continue;
        vc->StopHighlight();
        if (allowed && play_rules::BoardCardUsable(*card)) vc->ShowHighlighted(kHighlightColor);
    }
}

void BattleHudControl::RefreshHighlights() {
    HighlightValidTargetForHandVCs();
    HighlightValidTargetForBoardVCs();
}

// Called once the replay has caught up. Outside a run there are no cards to judge, so nothing is
// refreshed.
void BattleHudControl::AfterProcessingEvents() {
    if (InRun()) RefreshHighlights();
}

// Writes the test-mode line, or empties it when any condition fails, so text from an earlier
// battle does not linger. For round 3 the second line reads the localized word for round, then a
// colon and 3.
void BattleHudControl::RenderBattleInfo(int round) {
    if (!visualsControl || !visualsControl->battleInfo) return;
    MenuControl* mc = Mc();
    RunData* run = Run();
    if (!mc || !mc->testMode || !showInfoText || !run || !run->IsInBattle()) {
        visualsControl->battleInfo->SetText("");
        return;
    }
    std::string room = run->currentRoom ? mc->GetItemName(run->currentRoom->GetUniqueID()) : std::string();
    visualsControl->battleInfo->SetText(room + "\n" + Localized("Round") + ": " + std::to_string(round) + "\n" +
                                        Localized("Build#") + ": v" + mc->GetVersionString());
}

}  // namespace fb
