#pragma once
// The card widget that every screen shows cards with (both hands, the board, the card-choice
// panel, the inspector, the collection, the gallery, the draft), and its two board variants, the
// die and the fort widget.
//
// ---- How to use it ---------------------------------------------------------------------------
//
//   VisibleCard* vc = VisibleCard::Create(parent);   // a new widget from the card template
//   vc->RenderCard(card.get());                      // face up
//   vc->GetNode()->SetLocalScale(0.25f);             // hand scale (0.16 on the board)
//
//   VisibleDice* die = VisibleDice::Create(parent);  die->RenderDice(dice);
//   VisibleFort* fort = VisibleFort::Create(parent); fort->RenderFort(fortCard);
//
// Sizes: the widget's node is an interface node (a rectangle transform) of Width x Height canvas
// units at scale 1 (1600 x 2600), so a hand card at scale 0.25 is 400 x 650 and a board card at
// scale 0.16 is 256 x 416. A die is 170 x 170 at scale 1, a fort 300 x 375.
//
// Which card it shows: a card with a positive save id (a battle card) is not held; the widget
// keeps the id and looks the card up in the current run (MenuControl::runData) every time
// GetCard() is called, so it follows the live card across a save and reload. A card with save id
// 0 or less (a catalogue card of the collection, the gallery, the draft) is held as an object.
// The widget never changes the model.
//
// Pointer actions on the widget are published on the message broker as VisibleCardInteraction
// (PointerClick, PointerEnter, PointerExit, PointerDown, PointerUp); a screen subscribes and keeps
// only the messages whose `vc` is one of its own widgets. A secondary-button click publishes
// UIEventInspectCard unless the back is showing. When the widget is disabled or destroyed it
// publishes UIEventVisibleCardDestroyed (the inspector closes a zoom taken from it).
//
// The parts of the widget are child nodes of its layout (assets/layouts/VisibleCard.json,
// VisibleDice.json, VisibleFort.json), found by name when the widget wakes; a part a layout lacks
// is left null and skipped.
//
// Nothing here runs per frame unless the motion tilt (tiltCard) is on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "engine/sdl/node.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/ui_pointer.h"
#include "engine/sdl/widgets.h"

namespace fb {

class Card;
class Dice;
class Fort;
class VisibleCard;

// Numbered from 0. Card widgets publish the first five; the deck widget's buttons the next three;
// ToggleExtendedCard is never published.
enum class UIInteractionType {
    PointerClick = 0,
    PointerEnter = 1,
    PointerExit = 2,
    PointerDown = 3,
    PointerUp = 4,
    DeleteDeck = 5,
    EditDeck = 6,
    CreateDeck = 7,
    ToggleExtendedCard = 8,
};

// The pointer message of card and deck widgets.
struct VisibleCardInteraction {
    VisibleCard* vc = nullptr;
    UIInteractionType interactionType = UIInteractionType::PointerClick;
    bool boolValue = false;  // never set
};

class VisibleCard : public engine::ComponentOf<VisibleCard> {
public:
    static constexpr float Width = 1600;
    static constexpr float Height = 2600;
    static constexpr float tapRotation = 10;

    // A new card widget from the card template under `parent` (last sibling), active, at local
    // position 0, scale 1. Null (with a log line) when the layout cannot be read.
    static VisibleCard* Create(engine::Node* parent);

    // ---- the card shown ----
    std::shared_ptr<Card> _card;  // held when the card has no positive save id
    int _saveID = 0;

    // ---- parts (found by node name in Awake) ----
    engine::RichText* manaCost = nullptr;       // "ManaCost"
    engine::RichText* textPower = nullptr;      // "TextPower"
    engine::RichText* textHitPoints = nullptr;  // "TextHitPoints"
    engine::Node* unitStatsHolder = nullptr;    // "UnitStatsHolder"
    engine::Image* manaImage = nullptr;         // "ManaImage"
    engine::Image* cardImage = nullptr;         // "CardImage"
    engine::Image* cardFrame = nullptr;         // "CardFrame"
    std::shared_ptr<engine::Sprite> defaultCardSprite;
    engine::Node* cardFront = nullptr;         // "CardFront"
    engine::Node* cardBack = nullptr;          // "CardBack"
    engine::Node* cardTrap = nullptr;          // "CardTrap"
    engine::Image* trapSeal = nullptr;         // "TrapSeal": tinted with the lane's colour
    engine::Node* tappedIndicator = nullptr;   // "TappedIndicator"
    engine::Image* highlightImage = nullptr;   // "Highlight"
    engine::Image* trapHighlightImage = nullptr;  // "TrapHighlight"
    engine::RichText* nameText = nullptr;         // "NameText"
    engine::RichText* descriptionText = nullptr;  // "DescriptionText"
    engine::RichText* additionalText = nullptr;   // "AdditionalText" (its parent shown only when used)
    engine::Image* powerIconImage = nullptr;      // "PowerIcon"
    engine::Image* hpIconImage = nullptr;         // "HPIcon"
    engine::CanvasGroup* canvasGroup = nullptr;   // on the widget's own node
    engine::Node* augmentHolder = nullptr;        // "AugmentHolder"

    // Pictures by Faction value (Neutral 0 .. Yellow 5); a shorter list uses its last entry.
    std::vector<std::shared_ptr<engine::Sprite>> factionFrames;
    std::vector<std::shared_ptr<engine::Sprite>> legendFrames;  // the gold-rimmed frames of Legends
    std::vector<std::shared_ptr<engine::Sprite>> factionPowerIcons;
    std::vector<std::shared_ptr<engine::Sprite>> factionHPIcons;

    // ---- motion tilt ----
    bool tiltCard = false;
    engine::Vec3 tiltForce{20, 20, 20};
    engine::Vec3 tiltMinAngles{-25, -25, -25};
    engine::Vec3 tiltMaxAngles{25, 25, 25};
    float restTime = 1;
    engine::Vec3 tiltAngle, tiltVelocity, oldPosition;
    engine::Vec3 originalAngles;

    // ---- rest pose and state ----
    engine::Vec3 originalLocalPos;
    engine::Vec3 originalScale{1, 1, 1};
    bool tapped = false;
    bool backShowing = false;

    // ---- what the battle screen provides (defaults serve every other screen) ----
    // Colours of a stat above and below its base value.
    static inline engine::Color positiveNumberColor = engine::Color::Hex(0x6CF06C);
    static inline engine::Color negativeNumberColor = engine::Color::Hex(0xFF5A4A);
    // Whether a pointer event belongs to the one held pointer (the battle screen's tracker
    // installs itself here); unset: every event does.
    static inline std::function<bool(const engine::PointerEvent&)> isFromHeldPointer;
    // The rest scale of a card's widget on the board; unset: the board's fixed scales.
    static inline std::function<engine::Vec3(Card*)> boardScaleForCard;
    // The world point where a lifted card hovers (the battle screen's centre); unset: the
    // centre of the camera's view.
    static inline std::function<engine::Vec3()> hoveringWorldPosition;

    // The board's fixed rest scale of a card (creatures and set traps 0.16, forts 0.7, a shield
    // die 1, a die on a creature 1 / 0.16, anything else 1).
    static engine::Vec3 DefaultBoardScale(Card* card);

    // ---- operations ----
    // The held card, else the card with _saveID in the current run, else null.
    std::shared_ptr<Card> GetCard() const;
    bool HasCard() const;
    engine::Node* GetAugmentHolder() const { return augmentHolder; }
    // Which form shows.
    bool FrontShown() const;
    bool TrapShown() const;

    virtual void RenderCard(Card* card);
    virtual void RefreshText();
    virtual void UpdateStats(int power, int initialPower, int hp, int baseHP, int cost, int initialCost);
    virtual void PerformDestroyedAnim();
    virtual void ShowHighlighted(engine::Color color);
    virtual void StopHighlight();
    virtual void UpdateCount(int count);
    void RenderBackOfCard(Card* card);
    // The face-down trap form; the back counts as showing when the owner is not the human.
    void RenderCardAsTrap(Card* card);
    // Empties the extra line and hides its parent.
    void DisplayCardType();
    void Tap(float timer);
    void UnTap(float timer);
    void ResetToOriginalPosition(float timer);
    void ResetToWorldPosition(engine::Vec3 worldPos, float timer, bool noScaleOverride = false);
    void MoveAndRotateToHoveringPosition();

    // ---- component ----
    VisibleCard() = default;
    VisibleCard(const VisibleCard&) = default;
    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;
    bool TakesPointerEnterExit() const override { return true; }
    bool TakesPointerPress() const override { return true; }
    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

protected:
    // Finds the parts by name below the widget's node.
    virtual void BindParts();
    // Remembers the card: by save id when positive, else as an object.
    void Remember(Card* card);
    void ShowForm(engine::Node* shown);
    void Publish(UIInteractionType type);
    static bool HeldPointer(const engine::PointerEvent& e);
    void SetPicture(Card* card);
    static std::shared_ptr<engine::Sprite> FactionSprite(const std::vector<std::shared_ptr<engine::Sprite>>& list, int faction);

};

// A die on the board: its faction's die face with its number.
class VisibleDice : public engine::ComponentOf<VisibleDice, VisibleCard> {
public:
    static VisibleDice* Create(engine::Node* parent);

    engine::RichText* hpText = nullptr;  // "HpText"
    int currentNumber = 0;

    void RenderDice(Dice* dice);
    void ChangeNumber(int number);
    // hp is the die's number (the snapshot carries it as the hit points); the rest is ignored.
    void UpdateStats(int power, int initialPower, int hp, int baseHP, int cost, int initialCost) override;

protected:
    void BindParts() override;
};

// A fort on the board: its faction's tower with its hit points; rubble once they are gone.
class VisibleFort : public engine::ComponentOf<VisibleFort, VisibleCard> {
public:
    static VisibleFort* Create(engine::Node* parent);

    engine::RichText* hpText = nullptr;  // "HpText"
    // The fallen fort by Faction value, shown while the hit points are 0 or less.
    std::vector<std::shared_ptr<engine::Sprite>> fallenFrames;

    void RenderFort(Fort* fort);
    // Shows hp as it is (no clamping, no colour); the rest is ignored.
    void UpdateStats(int power, int initialPower, int hp, int baseHP, int cost, int initialCost) override;

protected:
    void BindParts() override;

private:
    int faction_ = 0;
};

}  // namespace fb
