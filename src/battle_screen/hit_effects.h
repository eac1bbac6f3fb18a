#pragma once
// The battle's hit feedback: the effects layer (short bursts where forts, creatures and dice are
// hit, and floating damage numbers), the damage number itself and the shake of the view.
//
// The board decides when to hit; these only render. The layer answers
//   UIEventStartVFX / UIEventCloseVFX             - shown for a battle; closing removes every effect
//   UIEventPlayVFX {type, transform}              - a burst of that kind at the transform (none: nothing)
//   UIEventPlayDamageIndicator {amount, position} - a number rising from a world position
// and CameraShake::ShakeFromHit(damage) shakes whatever node the component sits on (or
// camTransform), harder for more damage.
#include <vector>

#include "engine/sdl/node.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"
#include "shell/ui_events.h"

namespace fb {

// A floating damage number: fades after 0.4 s, rises 150 units in 0.5 s, gone after 0.6 s.
class DamageIndicator : public engine::ComponentOf<DamageIndicator> {
public:
    engine::RichText* text = nullptr;
    void Awake() override;
    void RenderNumber(const std::string& textToShow, engine::Vec3 position);
};

// A burst that plays itself once shown: it grows from startScale to endScale while its group
// fades out.
class HitBurst : public engine::ComponentOf<HitBurst> {
public:
    float startScale = 0.4f;
    float endScale = 1.3f;
    float duration = 0.45f;
    void OnEnable() override;
};

class VFXMenu : public BasicMenu {
public:
    static constexpr float EffectLifetime = 5.0f;

    // Builds the layer from assets/layouts/VFXMenu.json under `screenNode`.
    static BasicMenu* Build(engine::Node& screenNode);

    engine::Node* VFXHolder = nullptr;
    std::vector<engine::Node*> fortHit, unitHit, diceHit;  // templates, by kind
    DamageIndicator* damageIndicator = nullptr;            // template

    std::string ScreenName() const override { return "VFXMenu"; }
    void Awake() override;
    void HideMenu(bool instantly) override;

    void PlayVFX(VFXType type, engine::Node* target);
    void PlayFortHitVFX(engine::Node* target) { Spawn(fortHit, target); }
    void PlayUnitHitVFX(engine::Node* target) { Spawn(unitHit, target); }
    void PlayDiceHitVFX(engine::Node* target) { Spawn(diceHit, target); }
    void PlayDamageIndicator(int amount, engine::Vec3 position);

protected:
    void OnFirstActive() override;

private:
    void Spawn(const std::vector<engine::Node*>& templates, engine::Node* target);
};

class CameraShake : public engine::ComponentOf<CameraShake> {
public:
    engine::Node* camTransform = nullptr;  // null: the component's own node
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    engine::Vec3 originalPos{0, 0, 0};

    // The shake on `node` (the battle screen's "BoardShake"), added the first time it is asked
    // for; null for a null node.
    static CameraShake* On(engine::Node* node);

    // The shake of a hit of `damage`: 0.35 x 1.05^d seconds and a radius of 5.5 x 1.05^d x m,
    // d being the damage clamped to 0..12 and m 2.25 from 5 damage, 1.5 for 3 or 4, else 1.
    void ShakeFromHit(int damage);
    static float DurationForDamage(int damage);
    static float AmountForDamage(int damage);
    void Update(float dt) override;
};

}  // namespace fb
