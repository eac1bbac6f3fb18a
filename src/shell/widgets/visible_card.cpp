/*
 * Creates the card, die and fort widgets from templates, draws game cards into them, moves them
 * and turns pointer events into broker messages. Create copies a template, BindParts finds the
 * copy's named parts, and the Render methods fill those and remember the card. Later calls reach
 * that card through GetCard, by save id or by a held pointer. The motion methods share a rest pose
 * (original position, scale and angles plus the tapped flag), which must be set before a reset can
 * return to it. Disabling or destroying a widget is announced, so that a zoom of its card can
 * close.
 */
#include "shell/widgets/visible_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/layout_file.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/tween_scene.h"
#include "game/card.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;
using engine::Vec3;

namespace {

// The position in this list is the index that the drawing code gets by casting a Faction to int,
// so a new order would give cards another faction's art.
const char* const kFactionNames[] = {"Neutral", "Red", "Green", "Black", "Blue", "Yellow"};

// The prefix "Images/UI/Die" puts DieNeutral at 0 and DieRed at 1. Each name adds an entry
// whatever the load returns, so the later indices do not shift.
std::vector<std::shared_ptr<engine::Sprite>> FactionSprites(const std::string& prefix) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (const char* f : kFactionNames) out.push_back(engine::Resources::TryLoadSprite(prefix + f));
    return out;
}

// The widget templates: built once from their layouts, copied for every widget. They belong to
// no scene (nothing draws or updates them) and live as long as the process.
struct Templates {
    Node* holder = nullptr;
    Node* card = nullptr;
    Node* dice = nullptr;
    Node* fort = nullptr;
};

Templates& TheTemplates() {
    static Templates t;
    if (!t.holder) t.holder = new Node("CardWidgetTemplates");  // reachable for the whole run
    return t;
}

template <class W, class Fill>
Node* BuildTemplate(const char* layout, const Fill& fill) {
    Templates& t = TheTemplates();
    Node* n = engine::LoadLayout(std::string("layouts/") + layout, t.holder);
    if (!n) {
        engine::LogError(std::string("Card widgets: the layout ") + layout + " cannot be read");
        return nullptr;
    }
    // The component comes after the layout, because its BindParts looks for nodes that the layout
    // creates. The sprite lists are filled only here, on the template, so the widgets get them
    // through Node::Instantiate.
    W* w = n->AddComponent<W>();
    fill(*w);
    return n;
}

template <class W, class Fill>
W* Instantiate(Node*& tmpl, const char* layout, const Fill& fill, Node* parent) {
    if (!parent) return nullptr;
    // A template that could not be built stays null, so the next Create tries the layout again.
    if (!tmpl) tmpl = BuildTemplate<W>(layout, fill);
    if (!tmpl) return nullptr;
    Node* n = Node::Instantiate(*tmpl, parent);
    if (!n) return nullptr;
    // The copy is switched on explicitly, whatever active state the template had.
    n->SetActive(true);
    return n->GetComponent<W>();
}

template <class M>
void Send(const M& m) {
    engine::MessageBroker::Instance().Publish(m);
}

void SetTextIfChanged(engine::RichText* t, const std::string& s) {
    if (t && t->Text() != s) t->SetText(s);
}

// Sets a number without touching the text when it already shows it.
void SetNumber(engine::RichText* t, int n) {
    if (!t) return;
    // Sixteen characters hold the longest int, -2147483648, which takes eleven and the terminator.
    // Comparing through a view of this buffer avoids building a string when the number is
    // unchanged.
    char buf[16];
    int len = std::snprintf(buf, sizeof buf, "%d", n);
    if (len <= 0) return;
    if (t->Text() == std::string_view(buf, static_cast<size_t>(len))) return;
    t->SetText(std::string(buf, static_cast<size_t>(len)));
}

// Tolerates null, since a part that the layout does not have stays null after BindParts.
void SetActive(Node* n, bool active) {
    if (n && n->ActiveSelf() != active) n->SetActive(active);
}

// One step of a critically damped spring towards `target` (no speed limit).
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target. From 10 towards 0, an output of 3 is still above the
    // target and is kept, while -1 is not and is replaced by 0 with the velocity cleared.
    if ((target - current > 0) == (output > target)) {  // overshot
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

VisibleCard* VisibleCard::Create(Node* parent) {
    auto fill = [](VisibleCard& w) {
        w.factionFrames = FactionSprites("Images/UI/CardFrame");
        w.legendFrames = FactionSprites("Images/UI/CardFrameLegend");
        w.factionPowerIcons = FactionSprites("Images/UI/PowerIcon");
        w.factionHPIcons = FactionSprites("Images/UI/HPIcon");
        w.defaultCardSprite = engine::Resources::TryLoadSprite("Images/UI/DefaultCard");
    };
    return Instantiate<VisibleCard>(TheTemplates().card, "VisibleCard", fill, parent);
}

VisibleDice* VisibleDice::Create(Node* parent) {
    // The die reuses the card's factionFrames list for its own images, so the frame code in
    // RenderDice is the same as a card's.
    auto fill = [](VisibleDice& w) { w.factionFrames = FactionSprites("Images/UI/Die"); };
    return Instantiate<VisibleDice>(TheTemplates().dice, "VisibleDice", fill, parent);
}

VisibleFort* VisibleFort::Create(Node* parent) {
    auto fill = [](VisibleFort& w) {
        w.factionFrames = FactionSprites("Images/UI/Fort");
        w.fallenFrames = FactionSprites("Images/UI/FortFallen");
    };
    return Instantiate<VisibleFort>(TheTemplates().fort, "VisibleFort", fill, parent);
}

void VisibleCard::Awake() { BindParts(); }

// Searches below this widget's own node, so each copy holds its own parts and not the template's.
// A name that is not found leaves null, which the drawing methods test for.
void VisibleCard::BindParts() {
    Node& root = *GetNode();
    manaCost = FindWidget<engine::RichText>(root, "ManaCost");
    textPower = FindWidget<engine::RichText>(root, "TextPower");
    textHitPoints = FindWidget<engine::RichText>(root, "TextHitPoints");
    unitStatsHolder = FindNode(root, "UnitStatsHolder");
    manaImage = FindWidget<engine::Image>(root, "ManaImage");
    cardImage = FindWidget<engine::Image>(root, "CardImage");
    cardFrame = FindWidget<engine::Image>(root, "CardFrame");
    cardFront = FindNode(root, "CardFront");
    cardBack = FindNode(root, "CardBack");
    cardTrap = FindNode(root, "CardTrap");
    trapSeal = FindWidget<engine::Image>(root, "TrapSeal");
    tappedIndicator = FindNode(root, "TappedIndicator");
    highlightImage = FindWidget<engine::Image>(root, "Highlight");
    trapHighlightImage = FindWidget<engine::Image>(root, "TrapHighlight");
    nameText = FindWidget<engine::RichText>(root, "NameText");
    descriptionText = FindWidget<engine::RichText>(root, "DescriptionText");
    additionalText = FindWidget<engine::RichText>(root, "AdditionalText");
    powerIconImage = FindWidget<engine::Image>(root, "PowerIcon");
    hpIconImage = FindWidget<engine::Image>(root, "HPIcon");
    augmentHolder = FindNode(root, "AugmentHolder");
    canvasGroup = root.GetComponent<engine::CanvasGroup>();
    // Created when the layout has none, because PerformDestroyedAnim uses the group without a null
    // test.
    if (!canvasGroup) canvasGroup = root.AddComponent<engine::CanvasGroup>();
}

void VisibleDice::BindParts() {
    VisibleCard::BindParts();
    hpText = FindWidget<engine::RichText>(*GetNode(), "HpText");
}

void VisibleFort::BindParts() {
    VisibleCard::BindParts();
    hpText = FindWidget<engine::RichText>(*GetNode(), "HpText");
}

// ---- the card shown --------------------------------------------------------------------------

std::shared_ptr<Card> VisibleCard::GetCard() const {
    // A held pointer comes first; otherwise the id is looked up in the run data on each call, so
    // the result can be null when there is no run or the card has left it.
    if (_card) return _card;
    if (_saveID > 0) {
        MenuControl* mc = Mc();
        if (mc && mc->runData) return mc->runData->GetCardBySaveID(_saveID);
    }
    return nullptr;
}

// Cheaper than GetCard: for a save id it only checks that a battle exists and does not look the
// card up, so true does not promise that GetCard finds one.
bool VisibleCard::HasCard() const {
    if (_card) return true;
    MenuControl* mc = Mc();
    return _saveID > 0 && mc && mc->runData && mc->runData->battle;
}

// Keeps a card in one of two ways. One with a positive save id, say 12, is stored as that number
// and the pointer is dropped, so GetCard asks the current run data. A card without one is kept
// alive by a shared pointer, which GetCard prefers over any id remembered earlier.
void VisibleCard::Remember(Card* card) {
    if (!card) return;
    if (card->saveID != 0) _saveID = card->saveID;
    if (card->saveID > 0) {
        _card = nullptr;
        return;
    }
    _card = card->SharedFromThis();
    if (!_card) engine::LogWarning("Card widget: " + card->GetUniqueID() + " is not held by a shared pointer and cannot be kept");
}

bool VisibleCard::FrontShown() const { return cardFront && cardFront->ActiveSelf(); }
bool VisibleCard::TrapShown() const { return cardTrap && cardTrap->ActiveSelf(); }

// The three forms exclude each other: the one passed in is switched on and the others off.
void VisibleCard::ShowForm(Node* shown) {
    SetActive(cardFront, cardFront == shown);
    SetActive(cardBack, cardBack == shown);
    SetActive(cardTrap, cardTrap == shown);
}

std::shared_ptr<engine::Sprite> VisibleCard::FactionSprite(const std::vector<std::shared_ptr<engine::Sprite>>& list, int faction) {
    if (list.empty()) return nullptr;
    // A number outside the list takes the nearest end: with six sprites, 9 gives the last and -1
    // the first.
    int i = std::clamp(faction, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(i)];
}

void VisibleCard::SetPicture(Card* card) {
    if (!cardImage) return;
    MenuControl* mc = Mc();
    auto load = [mc](const std::string& name) {
        return mc ? mc->GetSpriteByName(name) : engine::Resources::TryLoadSprite("Images/" + name);
    };
    std::string file = card->GetSpriteFilename();
    std::string id = card->GetUniqueID();
    std::shared_ptr<engine::Sprite> sprite;
    if (!file.empty()) sprite = load(file);
    // The card's id serves as a second file name, tried only when it differs from the first, so
    // the same load is not repeated. The default picture comes last.
    if (!sprite && file != id) sprite = load(id);
    if (!sprite) sprite = defaultCardSprite;
    cardImage->SetSprite(sprite);
    // Clears the mirroring that RenderCard may have left on a reused widget.
    cardImage->GetNode()->SetLocalScale(Vec3{1, 1, 1});
}

// ---- drawing ---------------------------------------------------------------------------------

void VisibleCard::RenderCard(Card* card) {
    // Drawing the front makes the card inspectable again, since OnPointerClick reads this flag.
    // With a null card the front is shown with its earlier content.
    backShowing = false;
    ShowForm(cardFront);
    if (!card) return;
    Remember(card);
    SetPicture(card);
    int faction = static_cast<int>(card->faction);
    MenuControl* mc = Mc();
    if (manaImage) manaImage->SetColor(mc ? mc->GetColorForFaction(card->faction) : engine::Color::White());
    if (cardFrame) {
        std::shared_ptr<engine::Sprite> frame;
        if (card->GetRarity() == Rarity::Legend) frame = FactionSprite(legendFrames, faction);
        // Legend cards fall back to the ordinary frame of their faction when no legend frame was
        // loaded.
        if (!frame) frame = FactionSprite(factionFrames, faction);
        cardFrame->SetSprite(frame);
    }
    // The texts straight from this card (a card without a run has no save id to look up).
    std::string id = card->GetUniqueID();
    if (nameText) SetTextIfChanged(nameText, mc ? mc->GetItemName(id) : id);
    if (descriptionText) SetTextIfChanged(descriptionText, mc ? mc->ReplaceKeywords(mc->GetItemDescription(id), card) : std::string());
    if (Unit* unit = card->Kinds().unit) {
        // Units of any player but the one with index 0 have their picture mirrored. This has to
        // follow SetPicture, which resets the scale.
        if (card->player && cardImage) cardImage->GetNode()->SetLocalScale(Vec3{card->player->playerIndex == 0 ? 1.0f : -1.0f, 1, 1});
        SetActive(unitStatsHolder, true);
        if (powerIconImage) powerIconImage->SetSprite(FactionSprite(factionPowerIcons, faction));
        if (hpIconImage) hpIconImage->SetSprite(FactionSprite(factionHPIcons, faction));
        UpdateStats(unit->GetPower(nullptr), unit->GetInitialPower(), unit->GetHP(false), unit->initialHP, card->GetCost(nullptr),
                    card->GetInitialCost());
    } else {
        // Cards that are not units hide power and hit points, so only the cost is written.
        SetActive(unitStatsHolder, false);
        SetNumber(manaCost, card->GetCost(nullptr));
    }
}

// Renews the name and description alone, through the remembered card; picture, frame and numbers
// stay. Does nothing when GetCard finds no card.
void VisibleCard::RefreshText() {
    std::shared_ptr<Card> card = GetCard();
    if (!card) return;
    MenuControl* mc = Mc();
    std::string id = card->GetUniqueID();
    if (nameText) SetTextIfChanged(nameText, mc ? mc->GetItemName(id) : id);
    if (descriptionText)
        SetTextIfChanged(descriptionText, mc ? mc->ReplaceKeywords(mc->GetItemDescription(id), card.get()) : std::string());
}

void VisibleCard::UpdateStats(int power, int initialPower, int hp, int baseHP, int cost, int /*initialCost*/) {
    SetNumber(manaCost, cost);
    SetNumber(textPower, power);
    SetNumber(textHitPoints, hp);
    auto compare = [](int v, int base) {
        // Equal to the base is white, below it negative, above it positive: with a base of 5, a
        // value of 3 gets the negative colour and 7 the positive one. The cost is written without
        // a colour.
        return v == base ? engine::Color::White() : v < base ? negativeNumberColor : positiveNumberColor;
    };
    if (textPower) textPower->SetColor(compare(power, initialPower));
    if (textHitPoints) textHitPoints->SetColor(compare(hp, baseHP));
}

void VisibleCard::RenderBackOfCard(Card* card) {
    if (card) {
        // Assigned even when it is zero, unlike in Remember, so the id of a card shown earlier
        // does not linger. A null card changes only the form and keeps the card remembered before.
        _saveID = card->saveID;
        if (card->saveID <= 0) Remember(card);
        else _card = nullptr;
    }
    ShowForm(cardBack);
    backShowing = true;
}

void VisibleCard::RenderCardAsTrap(Card* card) {
    ShowForm(cardTrap);
    // A trap of any player but index 0 counts as face down, which keeps the right click in
    // OnPointerClick from inspecting it. One's own trap can still be inspected.
    backShowing = card && card->player && card->player->playerIndex != 0;
    if (!card) return;
    Remember(card);
    if (trapSeal) {
        // The seal takes the colour of the lane's fort, so that it tells nothing of the card.
        Faction lane = Faction::Neutral;
        // Takes the first fort of the trap's owner with the same lane index; without one the seal
        // stays neutral.
        if (card->player)
            for (const CardPtr& c : card->player->cards)
                if (c && c->Kinds().fort && c->laneIndex == card->laneIndex) {
                    lane = c->faction;
                    break;
                }
        MenuControl* mc = Mc();
        trapSeal->SetColor(mc ? mc->GetColorForFaction(lane) : engine::Color::White());
    }
}

void VisibleCard::ShowHighlighted(engine::Color color) {
    // The trap form has its own highlight image, so the current form decides which one lights up
    // and has to be set first.
    engine::Image* img = TrapShown() ? trapHighlightImage : highlightImage;
    if (!img) return;
    img->SetColor(color);
    SetActive(img->GetNode(), true);
}

void VisibleCard::StopHighlight() {
    // Both are switched off, because the form may have changed since the highlight was shown.
    if (highlightImage) SetActive(highlightImage->GetNode(), false);
    if (trapHighlightImage) SetActive(trapHighlightImage->GetNode(), false);
}

void VisibleCard::UpdateCount(int count) {
    if (!additionalText) return;
    // The text's parent is switched along with it; DisplayCardType hides that same node and
    // empties the text.
    SetActive(additionalText->GetNode()->Parent(), true);
    std::string text = "x";
    text += std::to_string(count);
    additionalText->SetText(std::move(text));
}

void VisibleCard::DisplayCardType() {
    if (!additionalText) return;
    SetTextIfChanged(additionalText, "");
    SetActive(additionalText->GetNode()->Parent(), false);
}

// ---- motion ----------------------------------------------------------------------------------

void VisibleCard::Tap(float timer) {
    tapped = true;
    // Update adds the tilt to these angles, so they change together with the tapped flag;
    // otherwise a tilting card would turn back to its old pose.
    originalAngles = {0, 0, -tapRotation};
    engine::RotateLocal(GetNode(), originalAngles, timer);
    SetActive(tappedIndicator, true);
}

void VisibleCard::UnTap(float timer) {
    tapped = false;
    originalAngles = {0, 0, 0};
    engine::RotateLocal(GetNode(), originalAngles, timer);
    SetActive(tappedIndicator, false);
}

void VisibleCard::ResetToOriginalPosition(float timer) {
    Node* n = GetNode();
    // Ends the tweens still running on the node, so that an older move or scale does not compete
    // with the return.
    engine::Tweens::Main().KillTarget(n);
    // Worked out from the tapped flag, so a tapped card comes back still turned.
    Vec3 rot = tapped ? Vec3{0, 0, -tapRotation} : Vec3{0, 0, 0};
    // A timer of zero or less sets the pose at once, without tweens.
    if (timer > 0) {
        engine::MoveLocal(n, originalLocalPos, timer).SetEase(engine::Ease::InOutQuad);
        engine::RotateLocal(n, rot, timer);
        engine::ScaleTo(n, originalScale, timer);
    } else {
        n->SetLocalPosition(originalLocalPos);
        n->SetLocalEulerAngles(rot);
        n->SetLocalScale(originalScale);
    }
}

Vec3 VisibleCard::DefaultBoardScale(Card* card) {
    constexpr float unitsScale = 0.16f, fortsScale = 0.7f, diceScale = 1.0f;
    auto uniform = [](float s) { return Vec3{s, s, s}; };
    if (!card) return uniform(1);
    const CardKinds& k = card->Kinds();
    if (k.unit) return uniform(unitsScale);
    if (k.fort) return uniform(fortsScale);
    // A die on an augmented unit gets 1 / 0.16 = 6.25, which cancels the 0.16 of a unit it hangs
    // under and leaves it at full size.
    if (k.dice) return uniform(k.dice->GetAugmentedUnit() ? diceScale / unitsScale : diceScale);
    // Only a trap already laid takes the small board scale; in any other location it falls through
    // to 1.
    if (k.trap && card->cardLocation == CardLocation::Traps) return uniform(unitsScale);
    return uniform(1);
}

void VisibleCard::ResetToWorldPosition(Vec3 worldPos, float timer, bool noScaleOverride) {
    Node* n = GetNode();
    Node* parent = n->Parent();
    // The rest position is stored in the parent's space, because the return tween moves the node
    // locally. Without a parent the two spaces are the same.
    originalLocalPos = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    // With noScaleOverride the previous originalScale stays in force. Otherwise an installed
    // boardScaleForCard decides ahead of the default table, and both may get a null card.
    if (!noScaleOverride) {
        std::shared_ptr<Card> card = GetCard();
        originalScale = boardScaleForCard ? boardScaleForCard(card.get()) : DefaultBoardScale(card.get());
    }
    ResetToOriginalPosition(timer);
}

// Leaves the stored rest pose alone, so ResetToOriginalPosition can bring the card back
// afterwards.
void VisibleCard::MoveAndRotateToHoveringPosition() {
    Node* n = GetNode();
    engine::Tweens::Main().KillTarget(n);
    Vec3 centre;
    if (hoveringWorldPosition) centre = hoveringWorldPosition();
    else if (engine::Scene* s = engine::Scene::Current()) centre = {s->MainCamera().position.x, s->MainCamera().position.y, 0};
    engine::MoveWorld(n, centre, 0.35f).SetEase(engine::Ease::InOutQuad);
    engine::RotateWorld(n, Vec3{0, 0, 0}, 0.35f).SetEase(engine::Ease::InOutQuad);
    engine::ScaleTo(n, Vec3{0.5f, 0.5f, 0.5f}, 0.35f).SetEase(engine::Ease::InOutQuad);
}

void VisibleCard::PerformDestroyedAnim() {
    Node* n = GetNode();
    engine::Tweens::Main().KillTarget(n);
    // The widget stops taking the pointer at once, not after the 0.3 second fade.
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    engine::Tweens::Main().KillTarget(canvasGroup);
    // The node may be destroyed by other means during the fade, so the callback keeps a reference
    // and destroys it only if it still exists.
    engine::FadeTo(canvasGroup, 0, 0.3f).SetEase(engine::Ease::InOutQuad).OnComplete([ref = n->Ref()] {
        if (Node* live = ref.Get()) Node::Destroy(live);
    });
}

void VisibleCard::Update(float dt) {
    if (!tiltCard) return;
    Node* n = GetNode();
    Vec3 pos = n->WorldPosition();
    Vec3 d{pos.x - oldPosition.x, pos.y - oldPosition.y, pos.z - oldPosition.z};
    // The limit is the smallest positive float, so practically any movement since the last frame
    // adds tilt.
    if (d.x * d.x + d.y * d.y + d.z * d.z > std::numeric_limits<float>::denorm_min()) {
        // Vertical movement tips the card about x, horizontal movement about y and z. Each angle
        // is clamped, so a fast drag cannot turn the card beyond its limits.
        tiltAngle.x = std::clamp(tiltAngle.x + d.y * tiltForce.x, tiltMinAngles.x, tiltMaxAngles.x);
        tiltAngle.y = std::clamp(tiltAngle.y + d.x * tiltForce.y, tiltMinAngles.y, tiltMaxAngles.y);
        tiltAngle.z = std::clamp(tiltAngle.z + d.x * tiltForce.z, tiltMinAngles.z, tiltMaxAngles.z);
    }
    // Because this grows with dt, the decay per frame does not depend on the frame's length. With
    // a restTime of 0.2 it is 2 * dt, so the spring's x is 1 and its decay 1 / 2.715, about 0.37.
    float smooth = restTime * dt * 10;
    tiltAngle.x = SpringTowards(tiltAngle.x, 0, tiltVelocity.x, smooth, dt);
    tiltAngle.y = SpringTowards(tiltAngle.y, 0, tiltVelocity.y, smooth, dt);
    tiltAngle.z = SpringTowards(tiltAngle.z, 0, tiltVelocity.z, smooth, dt);
    // The tilt is added to the rest angles and not to the current ones, so it cannot build up from
    // frame to frame.
    n->SetWorldEulerAngles({originalAngles.x + tiltAngle.x, originalAngles.y - tiltAngle.y, originalAngles.z - tiltAngle.z});
    oldPosition = pos;
    // Until the spring has come to rest, the card moves on its own.
    auto moving = [](Vec3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) > 1e-3f; };
    if (moving(tiltAngle) || moving(tiltVelocity)) engine::App::KeepAwake();
}

// ---- pointer ---------------------------------------------------------------------------------

bool VisibleCard::HeldPointer(const engine::PointerEvent& e) { return !isFromHeldPointer || isFromHeldPointer(e); }

// Passes the widget itself, so listeners can ask it for its card.
void VisibleCard::Publish(UIInteractionType type) { Send(VisibleCardInteraction{this, type, false}); }

// The left button reports an interaction and the right one asks for the inspector, except on a
// card that counts as face down, which would otherwise be revealed.
void VisibleCard::OnPointerClick(const engine::PointerEvent& e) {
    if (e.button == 0) Publish(UIInteractionType::PointerClick);
    else if (e.button == 1 && !backShowing) Send(UIEventInspectCard{GetCard()});
}

void VisibleCard::OnPointerEnter(const engine::PointerEvent& e) {
    // Enter, exit and down pass the held-pointer filter; click and up do not. With no filter
    // installed each pointer counts as held.
    if (HeldPointer(e)) Publish(UIInteractionType::PointerEnter);
}

void VisibleCard::OnPointerExit(const engine::PointerEvent& e) {
    if (HeldPointer(e)) Publish(UIInteractionType::PointerExit);
}

void VisibleCard::OnPointerDown(const engine::PointerEvent& e) {
    if (e.button == 0 && HeldPointer(e)) Publish(UIInteractionType::PointerDown);
}

void VisibleCard::OnPointerUp(const engine::PointerEvent& e) {
    if (e.button == 0) Publish(UIInteractionType::PointerUp);
}

// Hiding is announced like destruction, because a zoom taken from a hidden widget should close
// too. OnDestroy sends the message as well, so a listener can get it twice for one widget.
void VisibleCard::OnDisable() { Send(UIEventVisibleCardDestroyed{this}); }

void VisibleCard::OnDestroy() {
    // Tweens aimed at the node are ended before it goes away.
    if (Node* n = GetNode()) engine::Tweens::Main().KillTarget(n);
    Send(UIEventVisibleCardDestroyed{this});
}

// ---- dice and forts --------------------------------------------------------------------------

void VisibleDice::RenderDice(Dice* dice) {
    if (!dice) return;
    Remember(dice);
    ChangeNumber(dice->currentNumber);
    if (cardFrame) cardFrame->SetSprite(FactionSprite(factionFrames, static_cast<int>(dice->faction)));
}

void VisibleDice::ChangeNumber(int number) {
    currentNumber = number;
    // A negative number is shown as 0, while currentNumber keeps the real value: -2 is stored and
    // 0 displayed.
    SetNumber(hpText, std::max(number, 0));
}

// A die has one number, so the hit point argument becomes its face and the rest is ignored.
void VisibleDice::UpdateStats(int, int, int hp, int, int, int) { ChangeNumber(hp); }

void VisibleFort::RenderFort(Fort* fort) {
    if (!fort) return;
    Remember(fort);
    // Stored before UpdateStats runs, since that method picks the frame by it and gets no fort to
    // ask.
    faction_ = static_cast<int>(fort->faction);
    if (cardFrame) cardFrame->SetSprite(FactionSprite(factionFrames, faction_));
    UpdateStats(0, 0, fort->GetHP(), fort->initialHP, fort->GetCost(nullptr), fort->GetInitialCost());
}

void VisibleFort::UpdateStats(int, int, int hp, int, int, int) {
    SetNumber(hpText, hp);
    if (!cardFrame) return;
    // At 0 hit points or fewer the fallen frame is used, and a fort raised above 0 gets its
    // standing frame back. If the wanted sprite is missing, the current one stays.
    auto sprite = FactionSprite(hp <= 0 ? fallenFrames : factionFrames, faction_);
    if (sprite && cardFrame->sprite != sprite) cardFrame->SetSprite(sprite);
}

}  // namespace fb
