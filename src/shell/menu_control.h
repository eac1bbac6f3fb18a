#pragma once
// MenuControl: the one application controller. It is itself a screen at the root of the
// interface and owns the application's state (AppState), the registry of screens, the screen
// blocker, the popup in front, the sound bank and the localized text. Everything reaches it
// through MenuControl::Instance.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/math.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/app_state.h"
#include "shell/basic_menu.h"
#include "shell/data_control.h"
#include "shell/localized_text.h"
#include "shell/sound.h"

namespace fb {

class Card;
class Popup;

// One screen template: builds the screen's nodes under the node it is given (its own node,
// already a child of the controller) and returns the screen component.
struct ScreenTemplate {
    std::string name;
    std::function<BasicMenu*(engine::Node& screenNode)> build;
};

// What the scene gives the controller (its values are the implementer's choice).
struct MenuControlSetup {
    bool testMode = false;
    bool showEnemyHand = false;
    std::vector<ScreenTemplate> screens;  // drawing order
    std::vector<engine::Color> factionColors;
    std::vector<std::string> factionIcons;  // sprite paths, by Faction value
    Rgb keywordTextColor;
    std::string saveFolder;  // empty: the platform's persistent-data folder
    ITermSource* terms = nullptr;
    IFontFallbacks* fonts = nullptr;
    IAudioOutput* audio = nullptr;
    std::vector<SoundBite> soundBites;
    engine::Camera* gameCamera = nullptr;
    // Runs on the title's Quit (the platform's quit request by default).
    std::function<void()> quit;
};

class MenuControl : public BasicMenu, public AppState {
public:
    static MenuControl* Instance;

    explicit MenuControl(MenuControlSetup setup);
    ~MenuControl() override;

    std::string ScreenName() const override { return "MenuControl"; }
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // ---- scene data ----
    bool testMode = false;
    bool showEnemyHand = false;
    DataControl dataControl;
    std::vector<ScreenTemplate> basicMenuPrefabs;
    std::vector<BasicMenu*> menues;
    engine::Camera* gameCamera = nullptr;
    engine::CanvasGroup* screenBlocker = nullptr;
    std::vector<engine::Color> factionColors;
    std::vector<std::string> factionIcons;

    // ---- popups ----
    Popup* currentPopup = nullptr;
    // Templates found by their names "CentreNotificationPopupPrefab" and "ChoicePopupPrefab"
    // (layouts of the same names); a popup is built from its template each time it opens.
    struct PopupTemplate {
        std::string name;
        json::Json layout;
    };
    std::vector<PopupTemplate> popupPrefabs;
    std::function<void()> actionToPerformAfterBlockingPopupTrue;
    std::function<void()> actionToPerformAfterBlockingPopupFalse;
    bool dontCloseAfter = false;

    // ---- sound and text ----
    SoundBank sound;
    LocalizedText text;

    // ---- registry and start-up ----
    // The first registered screen that is a T (subclasses count); null and a log line when none.
    template <class T>
    T* GetMenu() const {
        for (BasicMenu* m : menues)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        engine::LogError(std::string("No screen registered for ") + typeid(T).name());
        return nullptr;
    }
    // The same without the log line, for screens that may not exist yet.
    template <class T>
    T* FindMenu() const {
        for (BasicMenu* m : menues)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }
    void BuildMenus();
    void HideSubMenus();
    void ShowMainMenu();
    void BlockScreen(bool blackOut, bool instantly);
    void UnBlockScreen(float fadeTime);
    void SwitchRunDataType(bool isPvE);
    std::vector<std::shared_ptr<Deck>> GetDecks() const;
    engine::Color GetColorForFaction(Faction faction) const;
    std::shared_ptr<engine::Sprite> GetFactionIcon(Faction faction) const;
    std::shared_ptr<engine::Sprite> GetSpriteByName(const std::string& fileName, const std::string& fullPath = "") const;
    std::string GetVersionString() const;
    void LogEvent(const std::string& eventString) const;
    void Quit();

    template <class T>
    engine::SubscriptionId Subscribe(std::function<void(const T&)> handler, const void* owner) {
        return engine::MessageBroker::Instance().Subscribe<T>(owner, std::move(handler));
    }

    // ---- text (localized_text.h) ----
    std::string GetLocalizedString(const std::string& keywordname, const std::optional<std::string>& keyword = std::nullopt) {
        return text.GetLocalizedString(keywordname, keyword);
    }
    std::string GetTranslatedString(const std::string& s, const std::optional<std::string>& d = std::nullopt) const {
        return text.GetTranslatedString(s, d);
    }
    std::string GetLocalizedEnglishString(const std::string& s, const std::optional<std::string>& d = std::nullopt) const {
        return text.GetLocalizedEnglishString(s, d);
    }
    std::string GetItemName(const std::string& itemID) { return text.GetItemName(itemID); }
    std::string GetItemDescription(const std::string& itemID) { return text.GetItemDescription(itemID); }
    void SetLanguage(int languageInt) { text.SetLanguage(languageInt); }
    void ApplyLanguageFonts(int languageInt) { text.ApplyLanguageFonts(languageInt); }
    static std::vector<std::string> LanguageFontOrder(int languageInt) { return LocalizedText::LanguageFontOrder(languageInt); }
    std::string ReplaceCardIDsWithNames(const std::string& t) { return text.ReplaceCardIDsWithNames(t); }
    // A card's rules text for display: card names, the card's numbers, coloured keywords.
    std::string ReplaceKeywords(const std::string& textToShow, Card* card);
    std::string FormatKeywords(const std::string& t) { return text.FormatKeywords(t); }
    std::string KeywordColorHex() const { return text.KeywordColorHex(); }
    // Re-reads every text after a change of language (screens register what they show).
    void RefreshLanguageOnScreen();
    // Extra work of a change of language (card widgets, the end-turn text), added by their screens.
    void AddLanguageRefresh(std::function<void()> refresh) { languageRefreshers_.push_back(std::move(refresh)); }

    // ---- sound (sound.h) ----
    void PlaySound(const std::string& databaseString, const std::string& sfxName, float delayTime = 0.0f) {
        sound.PlaySound(databaseString, sfxName, delayTime);
    }
    void PlayMusic(const std::string& databaseString, const std::string& sfxName) { sound.PlayMusic(databaseString, sfxName); }
    void FadeOutMusic() { sound.FadeOutMusic(); }

    // ---- popups (popup.h) ----
    void ShowCentreNotification(const std::string& bodyText, std::function<void()> actionToPerform, bool wideSize = false);
    void ShowChoicePopup(const std::string& bodyText, const std::string& truePrompt, const std::string& falsePrompt,
                         std::function<void()> actionToPerformIfTrue, std::function<void()> actionToPerformIfFalse);
    void BlockingPopupDismissed(bool choice);

    // The controller's canvas node (the interface root).
    engine::Node* Root() const { return GetNode(); }

private:
    Popup* OpenPopup(const std::string& templateName);
    void BuildBlocker();
    void LoadPopupTemplates();
    std::string Term(const std::string& term) { return GetLocalizedString(term); }

    void StartUp();
    bool startedUp_ = false;
    ITermSource* terms_ = nullptr;
    IFontFallbacks* fonts_ = nullptr;
    std::function<void()> quit_;
    std::vector<ScreenTemplate> pendingScreens_;
    std::vector<std::function<void()>> languageRefreshers_;
};

// The application controller, for the screens and widgets that live under it (null before it
// starts and after it ends).
inline MenuControl* Mc() { return MenuControl::Instance; }

}  // namespace fb
