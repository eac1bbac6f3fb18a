/*
 * Effects here are clones of layout templates, moved by tweens and removed by timers, and the
 * shake is a random offset applied to a node's position frame by frame. Awake sorts the templates
 * by name, then the broker messages subscribed in OnFirstActive lead to Spawn or
 * PlayDamageIndicator, which both clone through Place. A burst starts its own tweens in OnEnable,
 * while a number waits for an explicit RenderNumber call. The shake shares no state with the
 * layer: ShakeFromHit sets a time and a radius, and Update uses them up.
 */
#include "battle_screen/hit_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/tween_scene.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"

namespace fb {

using engine::Node;
using engine::Vec3;

namespace {

// Destroys a node `seconds` from now unless it is gone already.
void DestroyLater(Node* n, float seconds) {
    // The timer holds a Ref instead of the bare pointer because closing the layer may destroy the
    // node first; the Ref then yields null and the callback does nothing.
    engine::Timers::Main().After(seconds, [ref = n->Ref()] {
        if (Node* live = ref.Get()) Node::Destroy(live);
    });
}

// A copy of a template under the layer at the target's world position, then moved under the
// holder keeping that position.
Node* Place(const Node& tmpl, Node* layer, Node* holder, Vec3 worldPos) {
    Node* n = Node::Instantiate(tmpl, layer);
    if (!n) return nullptr;
    n->SetWorldPosition(worldPos);
    // Without a holder the clone stays directly under the layer, where HideMenu's sweep does not
    // reach it and only its timer removes it.
    if (holder) n->SetParent(holder, true);
    n->SetActive(true);
    return n;
}

}  // namespace

// ---- damage number ---------------------------------------------------------------------------

void DamageIndicator::Awake() {
    if (!text) text = GetNode()->GetComponentInChildren<engine::RichText>(true);
}

// The fade waits 0.4 s and takes 0.1 s, so it ends at 0.5 s together with the rise. The node goes
// at 0.6 s, which leaves both tweens time to finish on a live node.
void DamageIndicator::RenderNumber(const std::string& textToShow, Vec3 position) {
    Node* n = GetNode();
    if (text) text->SetText(textToShow);
    n->SetWorldPosition(position);
    auto* group = n->GetComponent<engine::CanvasGroup>();
    if (!group) group = n->AddComponent<engine::CanvasGroup>();
    group->alpha = 1;
    engine::FadeTo(group, 0, 0.1f).SetDelay(0.4f).SetEase(engine::Ease::OutQuad);
    engine::MoveLocalBy(n, {0, 150, 0}, 0.5f).SetEase(engine::Ease::OutQuad);
    DestroyLater(n, 0.6f);
}

// ---- burst -----------------------------------------------------------------------------------

void HitBurst::OnEnable() {
    // Growth and fade end together: with the default 0.45 s the fade waits 0.18 s and then runs
    // for 0.27 s. The burst does not destroy itself, so whoever spawns it must remove the node.
    Node* n = GetNode();
    auto* group = n->GetComponent<engine::CanvasGroup>();
    if (!group) group = n->AddComponent<engine::CanvasGroup>();
    group->alpha = 1;
    n->SetLocalScale(startScale);
    engine::ScaleTo(n, endScale, duration).SetEase(engine::Ease::OutQuad);
    engine::FadeTo(group, 0, duration * 0.6f).SetDelay(duration * 0.4f).SetEase(engine::Ease::InQuad);
}

// ---- the layer -------------------------------------------------------------------------------

BasicMenu* VFXMenu::Build(Node& screenNode) {
    if (!ScreenLayout::LoadScreen("VFXMenu", screenNode)) return nullptr;
    // Effects never take the pointer.
    auto* group = screenNode.AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    return screenNode.AddComponent<VFXMenu>();
}

// A template's kind is the prefix of its name, so "UnitHit2" would join unitHit, and several
// templates of one kind become variants to draw from. For the damage number a later match replaces
// an earlier one.
void VFXMenu::Awake() {
    Node& root = *GetNode();
    VFXHolder = root.Find("VFXHolder");
    Node* templates = root.Find("Templates");
    if (templates) {
        for (int i = 0; i < templates->ChildCount(); ++i) {
            Node* t = templates->Child(i);
            const std::string& name = t->Name();
            auto kind = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
            if (kind("FortHit")) fortHit.push_back(t);
            else if (kind("UnitHit")) unitHit.push_back(t);
            else if (kind("DiceHit")) diceHit.push_back(t);
            else if (kind("DamageIndicator")) damageIndicator = t->AddComponent<DamageIndicator>();
            // The components go on the templates so that clones bring them along;
            // PlayDamageIndicator looks for DamageIndicator on its clone and shows no number
            // without it.
            if (!kind("DamageIndicator")) t->AddComponent<HitBurst>();
        }
        templates->SetActive(false);
    }
    // An incomplete layout is only logged. The layer goes on working, and a kind without templates
    // simply plays nothing.
    if (!VFXHolder || fortHit.empty() || unitHit.empty() || diceHit.empty() || !damageIndicator)
        engine::LogError("Effects layer: its layout lacks the holder or an effect");
}

void VFXMenu::OnFirstActive() {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventStartVFX>(this, [this](const UIEventStartVFX&) { ShowMenu(false); });
    broker.Subscribe<UIEventCloseVFX>(this, [this](const UIEventCloseVFX&) { HideMenu(false); });
    broker.Subscribe<UIEventPlayVFX>(this, [this](const UIEventPlayVFX& m) { PlayVFX(m.type, m.transform); });
    broker.Subscribe<UIEventPlayDamageIndicator>(this, [this](const UIEventPlayDamageIndicator& m) {
        PlayDamageIndicator(m.amount, m.position);
    });
}

void VFXMenu::HideMenu(bool instantly) {
    // Counting down keeps the remaining indices valid as children are destroyed. Timers still
    // pending for these effects find their Refs empty.
    if (VFXHolder)
        for (int i = VFXHolder->ChildCount() - 1; i >= 0; --i) Node::Destroy(VFXHolder->Child(i));
    BasicMenu::HideMenu(instantly);
}

void VFXMenu::PlayVFX(VFXType type, Node* target) {
    switch (type) {
        case VFXType::FortHit: PlayFortHitVFX(target); break;
        case VFXType::UnitHit: PlayUnitHitVFX(target); break;
        case VFXType::DiceHit: PlayDiceHitVFX(target); break;
    }
}

void VFXMenu::Spawn(const std::vector<Node*>& templates, Node* target) {
    if (!target || target->IsDestroyed() || templates.empty()) return;
    // The range's upper bound has to be exclusive: three templates must give an index of 0, 1 or
    // 2. The empty list was turned away above, so there is something to draw.
    const Node* tmpl = templates[static_cast<size_t>(engine::UiRandom().Range(0, static_cast<int>(templates.size())))];
    if (Node* n = Place(*tmpl, GetNode(), VFXHolder, target->WorldPosition())) DestroyLater(n, EffectLifetime);
}

void VFXMenu::PlayDamageIndicator(int amount, Vec3 position) {
    if (!damageIndicator) return;
    Node* n = Place(*damageIndicator->GetNode(), GetNode(), VFXHolder, position);
    if (!n) return;
    // The clone already stands at the position, so passing its own world position makes
    // RenderNumber's move a no-op.
    if (auto* d = n->GetComponent<DamageIndicator>()) d->RenderNumber(std::to_string(amount), n->WorldPosition());
}

// ---- shake -----------------------------------------------------------------------------------

namespace {
// Each point of damage adds 5 percent, compounded. The clamp counts negative damage as 0 and stops
// the growth at 12, where the factor is about 1.8.
float ShakeScale(int damage) { return std::pow(1.05f, static_cast<float>(std::clamp(damage, 0, 12))); }
}  // namespace

CameraShake* CameraShake::On(Node* node) {
    if (!node) return nullptr;
    if (auto* s = node->GetComponent<CameraShake>()) return s;
    return node->AddComponent<CameraShake>();
}

float CameraShake::DurationForDamage(int damage) { return 0.35f * ShakeScale(damage); }

float CameraShake::AmountForDamage(int damage) {
    float m = damage >= 5 ? 2.25f : damage >= 3 ? 1.5f : 1.0f;
    return 5.5f * ShakeScale(damage) * m;
}

// A new hit replaces the running shake instead of adding to it, so a weak hit also cuts a stronger
// one short.
void CameraShake::ShakeFromHit(int damage) {
    shakeDuration = DurationForDamage(damage);
    shakeAmount = AmountForDamage(damage);
}

void CameraShake::Update(float dt) {
    Node* n = camTransform ? camTransform : GetNode();
    if (shakeDuration > 0) {
        // A uniform point inside the sphere of radius shakeAmount.
        auto& r = engine::UiRandom();
        Vec3 p;
        // Points are drawn from the enclosing cube until one falls inside the unit sphere; (0.9,
        // 0.9, 0) has squared length 1.62 and is drawn again. About half of the draws pass, so the
        // loop is short on average.
        do {
            p = {r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
        } while (p.x * p.x + p.y * p.y + p.z * p.z > 1.0f);
        // The offset is added to originalPos and not to the current position, so the node cannot
        // drift away over many frames.
        n->SetLocalPosition({originalPos.x + p.x * shakeAmount, originalPos.y + p.y * shakeAmount, originalPos.z + p.z * shakeAmount});
        shakeDuration -= dt * decreaseFactor;
        engine::App::KeepAwake();
    } else {
        shakeDuration = 0;
        // Without a shake the node is put back to originalPos on every update, so code that wants
        // to move it for good must change originalPos too.
        if (n->LocalPosition() != originalPos) n->SetLocalPosition(originalPos);
    }
}

}  // namespace fb
