#pragma once
// AdventureMenu: the hub of a run. It shows one battle of the current run at a time (number,
// name, description, the battle's picture and the opponent's portrait), pages back through the
// battles reached, opens the settings and the deck builder, and starts the battle shown: in the
// campaign after its pre-battle conversation, in a draft run at once. Opened for a run whose
// battles are all done, it closes the run and shows the closing texts instead.
//
// RealmsMenu: a short animation of the campaign's progress over its six realms, played when the
// adventure opens for a campaign run whose next battle is the first of a realm.
#include <array>
#include <memory>
#include <vector>

#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class RoomBattle;

class AdventureMenu : public BasicMenu {
public:
    engine::RichText* battleNameText = nullptr;
    engine::RichText* battleDescriptionText = nullptr;
    engine::Image* battleImage = nullptr;
    engine::Image* enemyImage = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* deckBuilderButton = nullptr;
    engine::Button* startBattleButton = nullptr;
    engine::Button* prevBattleButton = nullptr;
    engine::Button* nextBattleButton = nullptr;

    int battleIndexShown = 0;
    std::shared_ptr<RoomBattle> roomBattleShown;

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "AdventureMenu"; }
    void Awake() override;

    void ShowAdventureMenu();
    void RenderBattle();
    void StartBattle();

    // The button handlers.
    void PrevPressed();
    void NextPressed();
    void DeckBuilderPressed();
    void SettingsPressed();
    void StartPressed();

protected:
    void OnFirstActive() override;

private:
    // The redraw from a list of the run's battles already built.
    void RenderBattle(const std::vector<std::shared_ptr<RoomBattle>>& battles);
    // The closing texts of a finished campaign, one notification each, then the title.
    void ShowAftermath(int number);
};

class RealmsMenu : public BasicMenu {
public:
    static constexpr int RealmCount = 6;
    // The marker sits on the realm's step, this far above the centre of the realm's label (in the
    // units of the label's parent), clear of its name at every size.
    static constexpr float AvatarRaise = 145;

    std::vector<engine::RichText*> realmLabels;  // label i stands for realm i
    engine::Node* avatarIcon = nullptr;
    engine::CanvasGroup* avatarGroup = nullptr;  // the marker's opacity

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "RealmsMenu"; }
    void Awake() override;
    void OnDestroy() override;

    void ShowRealms();
    // The world position of the marker's place for realm `index`.
    engine::Vec3 AvatarPlace(int index) const;

protected:
    void OnFirstActive() override;
};

}  // namespace fb
