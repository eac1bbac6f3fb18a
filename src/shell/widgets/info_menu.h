#pragma once
// InfoMenu: the one card inspector and tooltip overlay, in front of every screen.
//
// Screens never call it: they publish
//   UIEventShowZoomedCard {card, additionalText, displayHand, vc}  - zoom a card after viewDelay
//   UIEventHideZoomedCard                                          - cancel a pending zoom, hide
//   UIEventShowTooltip {textToShow} / UIEventHideTooltip           - a short text above the pointer
// and card widgets publish UIEventVisibleCardDestroyed, which hides a zoom taken from a widget
// that shows the same card.
//
// The zoom shows the card enlarged beside the pointer, the cards attached to it (and those it
// names) with their texts, and a glossary of every keyword in all those texts. The overlay lets
// the pointer through (nothing on it can be pressed), so hovering stays with the screen below.
// It publishes no menu messages.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/node.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class Card;
class VisibleCard;

class InfoMenu : public BasicMenu {
public:
    // The tween identifier of the pending zoom.
    static constexpr int ZoomTweenId = 1234;

    // Builds the overlay from assets/layouts/InfoMenu.json under `screenNode`.
    static BasicMenu* Build(engine::Node& screenNode);

    VisibleCard* zoomedCard = nullptr;
    engine::Vec3 zoomedCardScale{1, 1, 1};
    engine::Node* textPanel = nullptr;
    engine::Node* relatedPanel = nullptr;
    std::vector<engine::Node*> effectsPanels;
    std::shared_ptr<engine::Sprite> defaultEffectSprite;
    engine::RichText* keywordsText = nullptr;
    engine::Node* textHolder = nullptr;
    engine::Node* infoPanel = nullptr;
    engine::RichText* textShown = nullptr;
    float viewDelay = 0.35f;
    bool disableZoom = false;
    bool displayHand = false;
    engine::NodeRef displayCard;

    // The pointer in screen pixels (the battle screen installs its held-pointer tracker); unset:
    // the last pointer the input saw.
    static inline std::function<engine::Vec2()> pointerScreenPosition;

    std::string ScreenName() const override { return "InfoMenu"; }
    void Awake() override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;
    void ShowMenu(bool instantly) override;
    void HideMenu(bool instantly) override;

    void ShowZoomedCard(const std::shared_ptr<Card>& card, const std::string& additionalText, bool displayHand, VisibleCard* displayCard);
    void ShowToolTip(const std::string& textToShow);
    void PositionToolTipAboveMouse();
    // Puts the inspector beside the pointer (every frame while a zoom shows).
    void PlaceTextPanel();

protected:
    void OnFirstActive() override;

private:
    void RequestZoom(const std::shared_ptr<Card>& card, const std::string& additionalText, bool displayHand, VisibleCard* vc);
    void CancelAndHide();
    void FillRelatedCards(Card& card, std::string& glossarySource);
    void StackRelatedPanel();
    engine::Vec3 PointerWorld() const;
    engine::Vec2 ZoomedCardSize() const;
    void PlaceAboveOrBelow(engine::Vec3 pointer, float W, float H);
    float CanvasWidth() const;
    float CanvasHeight() const;
    engine::Node* zoomedCardHolder_ = nullptr;
    engine::Node* keywordsPanel_ = nullptr;
    float relatedHeight_ = 0;
    // Held upright, a card of a scrolling list (the reward panel's grid) zooms over itself, its
    // keywords below it, so that the card above it stays in view.
    engine::NodeRef inPlace_;
};

}  // namespace fb
