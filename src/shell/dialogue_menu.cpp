/*
 * Steps through a conversation by building a term name for each line and looking it up, with no
 * list of lines held anywhere. The two show messages arrive in Open, which stores the battle, the
 * suffix and the closing action, then asks NextDialogue for the first line. Each press of the
 * continue button calls NextDialogue again, which either redraws the screen for the next line or
 * hides it and runs the stored action. The counter, suffix and battle are shared state:
 * GetBaseString reads all three, so they must be set before a line is looked up.
 */
#include "shell/dialogue_menu.h"

#include <cstdio>
#include <unordered_set>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/resources.h"
#include "game/card.h"
#include "game/room_battle.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

namespace {

// The ids of the collectible catalogue, read once (the catalogue never changes).
const std::unordered_set<std::string>& CatalogueIDs() {
    // Built on the first call and shared by later ones, so a card added to the catalogue
    // afterwards would not be recognised as a speaker.
    static const std::unordered_set<std::string> ids = [] {
        std::unordered_set<std::string> out;
        for (const CardPtr& c : Card::GetAllCards())
            if (c) out.insert(c->GetUniqueID());
        return out;
    }();
    return ids;
}

// The English text of a term, or empty when the term does not exist (or is its own text).
std::string English(const std::string& term) { return Mc()->GetLocalizedEnglishString(term, std::string()); }

}  // namespace

BasicMenu* DialogueMenu::Build(Node& screenNode) {
    ScreenLayout::LoadScreen("DialogueMenu", screenNode);
    return screenNode.AddComponent<DialogueMenu>();
}

void DialogueMenu::Awake() {
    Node& root = *GetNode();
    const std::string me = ScreenName();
    bgImage = FindWidget<engine::Image>(root, "BgImage", me);
    nameText = FindWidget<engine::RichText>(root, "NameText", me);
    dialogueText = FindWidget<engine::RichText>(root, "DialogueText", me);
    continueButton = FindWidget<engine::Button>(root, "ContinueButton", me);
    // The arrays count from 0 and the layout from 1: slot 0 holds "Character1Image" and
    // "FrameImage1".
    for (int i = 0; i < Slots; ++i) {
        const std::string n = std::to_string(i + 1);
        characterImage[static_cast<size_t>(i)] = FindWidget<engine::Image>(root, "Character" + n + "Image", me);
        frameImage[static_cast<size_t>(i)] = FindNode(root, "FrameImage" + n, me);
    }
}

void DialogueMenu::OnFirstActive() {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowPreBattleDialogue>(this, [this](const UIEventShowPreBattleDialogue& m) {
        Open(m.nextBattle, "Before", m.actionToPerform);
    });
    broker.Subscribe<UIEventShowPostBattleDialogue>(this, [this](const UIEventShowPostBattleDialogue& m) {
        Open(m.lastBattle, "After", m.actionToPerform);
    });
    // The line advances before the sound is played, so on the last press the closing action has
    // already run when the click is heard.
    if (continueButton)
        continueButton->onClick.Subscribe(
            [this] {
                NextDialogue();
                Mc()->PlaySound("SFX", "PressButton");
            },
            this);
}

void DialogueMenu::Open(const std::shared_ptr<RoomBattle>& battle, const char* suffix, std::function<void()> action) {
    lastBattle = battle;
    SetPicture(bgImage, battle ? Mc()->GetSpriteByName(battle->GetSpriteFilename()) : nullptr);
    currentIndex = 0;
    suffixString = suffix;
    actionToPerform = std::move(action);
    ShowMenu(false);
    NextDialogue();
}

std::string DialogueMenu::BaseString(const std::string& battleID, const std::string& suffix, int index) {
    char number[16];
    // The width is a minimum, so 3 gives "03" and 100 gives "100" without being cut.
    std::snprintf(number, sizeof number, "%02d", index);
    return battleID + suffix + number;
}

std::string DialogueMenu::GetBaseString() const {
    return BaseString(lastBattle ? lastBattle->GetUniqueID() : std::string(), suffixString, currentIndex);
}

std::string DialogueMenu::LookupCardName(const std::string& textToLookup) {
    if (CatalogueIDs().count(textToLookup)) return Mc()->GetItemName(textToLookup);
    return textToLookup;
}

void DialogueMenu::NextDialogue() {
    ++currentIndex;
    const std::string base = GetBaseString();
    // The English table alone decides whether a line exists, so a conversation has the same length
    // in every language even where a translation is missing.
    std::string speaker = English(base + "Speaker");
    if (speaker.empty()) {
        // The screen is hidden before the action runs, since the action may open another screen.
        HideMenu(false);
        if (actionToPerform) actionToPerform();
        return;
    }
    // Drops two characters at each end: "{{Name}}" has 8, so substr(2, 4) leaves "Name". Only the
    // portrait comparison uses the result; the displayed name is looked up separately below.
    if (speaker.find("{{") != std::string::npos && speaker.find("}}") != std::string::npos && speaker.size() >= 4)
        speaker = speaker.substr(2, speaker.size() - 4);

    MenuControl& mc = *Mc();
    for (int i = 0; i < Slots; ++i) {
        const std::string character = English(base + "Character" + std::to_string(i + 1));
        engine::Image* portrait = characterImage[static_cast<size_t>(i)];
        const bool shown = !character.empty();
        if (portrait) portrait->GetNode()->SetActive(shown);
        if (Node* frame = frameImage[static_cast<size_t>(i)]) frame->SetActive(shown);
        // The frame has been switched by now, so a slot whose portrait widget is missing still
        // shows its frame.
        if (!shown || !portrait) continue;
        const std::string path = "Dialogue/" + character;
        auto sprite = engine::Resources::TryLoadSprite(path);
        if (!sprite && missingPortraits_.insert(character).second) engine::LogWarning("Cannot find sprite: " + path);
        SetPicture(portrait, sprite);
        const bool speaking = character == speaker;
        portrait->SetColor(speaking ? SpeakerColor : ListenerColor);
        // The sibling order therefore depends on who has spoken so far, not on the slot number.
        if (speaking) portrait->GetNode()->SetAsLastSibling();
    }
    if (nameText) nameText->SetText(LookupCardName(mc.GetLocalizedString(base + "Speaker")));
    if (dialogueText) dialogueText->SetText(mc.GetLocalizedString(base + "Dialogue"));
}

}  // namespace fb
