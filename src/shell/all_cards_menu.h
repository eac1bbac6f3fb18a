#pragma once
// AllCardsMenu: the card gallery of test mode. Lays out every collectible card with its id under
// it, for checking pictures and texts; resting the pointer on a card shows it in the inspector.
// Opened by UIEventShowAllCards (the settings screen's debug tool).
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "shell/basic_menu.h"
#include "shell/widgets/visible_card.h"

namespace fb {

class AllCardsMenu : public BasicMenu {
public:
    static constexpr float CardScale = 0.2f;
    static constexpr float IdHeight = 260;  // the id line under each card, at the card's scale

    engine::Node* collectionGrid = nullptr;  // "CollectionGrid"
    std::vector<VisibleCard*> collectionVCs;
    engine::Button* backButton = nullptr;    // "BackButton"

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "AllCardsMenu"; }
    void Awake() override;

    void ShowAllCards();

protected:
    void OnFirstActive() override;
};

}  // namespace fb
