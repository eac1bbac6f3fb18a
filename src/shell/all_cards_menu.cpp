/*
 * Fills a grid with one card view for each non-null card in the card list, rebuilding the views at
 * every opening. collectionVCs links the two halves: ShowAllCards fills it, and the pointer
 * handler uses it to tell this gallery's cards from those of other screens, since the broker
 * delivers interactions for both and does so while the gallery is hidden.
 */
#include "shell/all_cards_menu.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/widgets.h"
#include "game/card.h"
#include "shell/collection_portrait.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

BasicMenu* AllCardsMenu::Build(Node& screenNode) {
    // Registered before loading, so that the loader already knows these members when it reads the
    // layout.
    RegisterPortraitLayoutMembers();
    ScreenLayout::LoadScreen("AllCardsMenu", screenNode);
    return screenNode.AddComponent<AllCardsMenu>();
}

void AllCardsMenu::Awake() {
    Node& root = *GetNode();
    collectionGrid = FindNode(root, "CollectionGrid");
    backButton = FindWidget<engine::Button>(root, "BackButton");
    if (!collectionGrid || !backButton) engine::LogWarning("Card gallery: the layout lacks CollectionGrid or BackButton");
}

void AllCardsMenu::OnFirstActive() {
    if (backButton) backButton->onClick.Subscribe([this] { HideMenu(false); }, this);
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowAllCards>(this, [this](const UIEventShowAllCards&) { ShowAllCards(); });
    broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) {
        // Null views are never added to the list, so a message that passes this test carries a
        // view that can be dereferenced.
        if (!IsOpen() || std::find(collectionVCs.begin(), collectionVCs.end(), m.vc) == collectionVCs.end()) return;
        if (m.interactionType == UIInteractionType::PointerEnter) {
            UIEventShowZoomedCard z;
            z.card = m.vc->GetCard();
            engine::MessageBroker::Instance().Publish(z);
        } else if (m.interactionType == UIInteractionType::PointerExit) {
            engine::MessageBroker::Instance().Publish(UIEventHideZoomedCard{});
        }
    });
}

void AllCardsMenu::ShowAllCards() {
    ShowMenu(false);
    // Each view's parent is the holder made for it below, so destroying the parent removes both.
    // The list is cleared right after, as its pointers are then stale.
    for (VisibleCard* vc : collectionVCs)
        if (vc && vc->GetNode()->Parent()) Node::Destroy(vc->GetNode()->Parent());
    collectionVCs.clear();
    if (!collectionGrid) return;
    for (const CardPtr& card : CardList::GetAllCards()) {
        if (!card) continue;
        Node* holder = collectionGrid->AddRectChild("Holder");
        holder->SetLocalScale(1.0f);
        holder->SetLocalPosition({0, 0, 0});
        VisibleCard* vc = VisibleCard::Create(holder);
        // A failed creation ends the filling; the cards made so far stay.
        if (!vc) break;
        vc->RenderCard(card.get());
        vc->GetNode()->SetLocalScale(CardScale);
        collectionVCs.push_back(vc);
        if (vc->additionalText) {
            vc->additionalText->SetText(card->GetUniqueID());
            if (Node* h = vc->additionalText->GetNode()->Parent()) {
                // The id goes under the card, across its whole width.
                h->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
                h->SetPivot({0.5f, 1.0f});
                // These sizes are in the card's own units: 260 high at scale 0.2 takes 52 units of
                // the grid.
                h->SetSizeDelta({VisibleCard::Width, IdHeight});
                // With the pivot on its top edge, the line starts 20 units below the card's bottom
                // edge.
                h->SetAnchoredPosition({0, -20});
                vc->additionalText->SetFontSize(150);
                h->SetActive(true);
            }
        }
    }
}

}  // namespace fb
