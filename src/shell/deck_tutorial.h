#pragma once
// DeckTutorial: the deck-building lesson that the campaign gives once, at its sixth battle. When
// the adventure screen shows battle index 5 of a campaign run with exactly five battles done and
// the lesson was never completed, it opens the tutorial overlay and leads the player through ten
// panels: into the collection, creating a deck, adding a card, leaving. Closing the collection
// while it runs completes it: the flag is saved and the adventure's start button is enabled.
//
// A component of the application's scene (a node of its own under the controller); it talks to
// the overlay through the tutorial messages and reaches the screens through the registry.
#include <optional>
#include <string>

#include "battles/tutorial_messages.h"
#include "engine/core/vec.h"
#include "engine/sdl/node.h"

namespace fb {

class DeckTutorial : public engine::ComponentOf<DeckTutorial> {
public:
    static constexpr int TutorialBattleIndex = 5;

    int step = -1;
    bool inTutorial = false;

    // Adds the component on a node of its own below `parent`.
    static DeckTutorial* Install(engine::Node& parent);

    void Start() override;
    void OnDestroy() override;
    void NextStep();

private:
    void OnShowingAdventureBattle(int battleIndexShown);
    // Without the tutorial overlay the panels are shown with the shell's own widgets: a centre
    // notification for an information panel, a banner for an instruction.
    bool OverlayListens() const;
    void ShowBanner(const std::string& text, engine::Vec3 position);
    void HideBanner();
    engine::NodeRef banner_;
    // Counts the beginnings: a wait armed by an earlier pass finds another number and does nothing
    // (it would advance the new pass a second time and skip a panel).
    int pass_ = 0;
    void ShowInfo(const char* term, engine::Vec3 position);
    void ShowInstruction(const char* term, engine::Vec3 position, int infoType, std::optional<WorldArea> keepClear = std::nullopt);
    void EndTutorial();
};

}  // namespace fb
