#include "shell/shell_app.h"

#include <algorithm>
#include <iterator>

#include "engine/core/audio.h"
#include "engine/core/platform_services.h"
#include "engine/core/term_store.h"
#include "engine/sdl/audio_mixer.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/text.h"
#include "battles/register_battles.h"
#include "shell/deck_tutorial.h"
#include "shell/file_io.h"
#include "shell/platform_adapters.h"
#include "shell/screen_layout.h"
#include "shell/screens.h"

namespace fb {

namespace {

// The text renderer's fallback fonts, filled by the language's font order.
class TextEngineFonts : public IFontFallbacks {
public:
    void ClearFallbackFonts() override { fonts_.clear(); }
    bool AppendFallbackFont(const std::string& assetPath) override {
        // Quiet: the localizer says in one line which fonts of the language are missing.
        auto font = engine::Resources::TryLoadFont(assetPath);
        if (!font) return false;
        fonts_.push_back({font, assetPath, true});
        return true;
    }
    void AppendFallbackFontWhenNeeded(const std::string& assetPath) override { fonts_.push_back({nullptr, assetPath, false}); }
    void RefreshAllTexts() override {
        // The last resort keeps every glyph the language fonts lack drawable.
        auto fonts = fonts_;
        if (auto last = engine::Resources::LastResortFont()) fonts.push_back({last, {}, true});
        engine::TextEngine::Get().SetFallbackChain(fonts);
    }

private:
    std::vector<engine::TextEngine::Fallback> fonts_;
};

TermStoreSource& Terms() {
    static TermStoreSource terms;
    return terms;
}
TextEngineFonts& Fonts() {
    static TextEngineFonts fonts;
    return fonts;
}
EngineAudioOutput& AudioOut() {
    static EngineAudioOutput audio;
    return audio;
}

std::string AudioFolder() {
    for (const auto& folder : engine::Resources::SearchFolders()) {
        std::string f = folder + "/Audio";
        if (FileExists(f)) return f;
    }
    return std::string(FB_ASSET_DIR) + "/Audio";
}

}  // namespace

std::vector<engine::Color> DefaultFactionColors() {
    return {engine::Color::Hex(0x9A9A9A), engine::Color::Hex(0xC8382C), engine::Color::Hex(0x3E9B47),
            engine::Color::Hex(0x5B3F72), engine::Color::Hex(0x2F6FC0), engine::Color::Hex(0xE0B12E)};
}

std::vector<std::string> DefaultFactionIcons() {
    std::vector<std::string> icons;
    for (const char* f : {"Neutral", "Red", "Green", "Black", "Blue", "Yellow"}) icons.push_back(std::string("Images/UI/FactionIcon") + f);
    return icons;
}

MenuControl* StartShellOnScene(engine::Scene& scene, const ShellOptions& options, std::function<void()> quit) {
    // The class registries: every card, effect, battle modifier and room.
    RegisterAllBattles();
    std::string assets = options.assetDir.empty() ? std::string(FB_ASSET_DIR) : options.assetDir;
    engine::TermStore::Main().LoadFolder(assets + "/lang");
    if (!options.dataDir.empty()) engine::PlatformServices::Main().SetPersistentDataPath(options.dataDir);

    MenuControlSetup setup;
    setup.testMode = options.testMode;
    setup.screens = options.screens ? *options.screens : DefaultScreenTemplates();
    // The overlays in front of whichever screens were given, but behind the tutorial overlay
    // (of the battle screen's library, known here by name): a lesson's panels talk about the
    // zoomed card and the card-choice panel and must stay readable over them.
    auto tutorial = std::find_if(setup.screens.begin(), setup.screens.end(),
                                 [](const ScreenTemplate& t) { return t.name == "TutorialMenu"; });
    std::vector<ScreenTemplate> overlays = OverlayScreenTemplates();
    setup.screens.insert(tutorial, std::make_move_iterator(overlays.begin()), std::make_move_iterator(overlays.end()));
    setup.factionColors = DefaultFactionColors();
    setup.factionIcons = DefaultFactionIcons();
    setup.keywordTextColor = {0xFF, 0xD3, 0x4D};
    setup.saveFolder = engine::PlatformServices::Main().PersistentDataPath();
    setup.terms = &Terms();
    setup.fonts = &Fonts();
    setup.audio = options.audio ? options.audio : &AudioOut();
    setup.soundBites = options.soundBites ? *options.soundBites : LoadSoundBites(AudioFolder());
    setup.gameCamera = &scene.MainCamera();
    setup.quit = std::move(quit);

    engine::Node* canvas = scene.CreateCanvas("Canvas");
    engine::Node* root = canvas->AddRectChild("MenuControl");
    root->StretchToParent();
    MenuControl* control = root->AddComponent<MenuControl>(std::move(setup));
    // The deck-building lesson watches the adventure screen for the whole run of the application
    // (beside the controller, which keeps its blocker drawn over everything of its own).
    DeckTutorial::Install(*canvas);
    return control;
}

MenuControl* StartShell(engine::App& app, const ShellOptions& options) {
    if (options.installAudio && !options.headless) engine::InstallMixerAudio();
    return StartShellOnScene(app.GetScene(), options, [&app] { app.Quit(); });
}

}  // namespace fb
