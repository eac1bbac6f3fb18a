#pragma once
// The application as the executable builds it, headless at 1920 x 1080, playing a campaign battle
// on the real battle screen: the rules decide for the human by the standard strategy and for the
// computer by its room, and the replay shows it frame by frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "battle_screen/battle_menu.h"
#include "battle_screen/battle_screens.h"
#include "battle_screen/game_input.h"
#include "battle_screen/visuals_control.h"
#include "battles/strategies.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/clock.h"
#include "engine/core/platform_services.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/scene.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/shell_app.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"

namespace fb::bench {
using namespace engine;

class LiveBattle {
public:
    // The title, then the room entered and its replay run until it waits for a decision.
    bool Start(const std::string& roomName, uint64_t seed) { return Open() && Enter(roomName, seed) && RunUntilIdle(); }

    // The application started and showing the title.
    bool Open() {
        dir_ = std::filesystem::temp_directory_path() / ("fb_battle_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ResetFrameServices();
        Clock::Main().Reset();
        Scene::SetCurrent(nullptr);
        AppOptions o;
        o.headless = true;
        o.width = 1920;
        o.height = 1080;
        app_ = std::make_unique<App>(o);
        if (!app_->Start()) return false;
        ShellOptions shell;
        shell.headless = true;
        shell.dataDir = dir_.string();
        shell.screens = AllScreenTemplates();
        control_ = StartShell(*app_, shell);
        GameInput::Initialize();
        RunFor(0.5);

        auto& broker = MessageBroker::Instance();
        broker.Subscribe<UIEventShowMulligan>(this, [this](const UIEventShowMulligan& m) {
            choice_ = m.actionToPerformOnConfirm;
            choiceMin_ = 0;
        });
        broker.Subscribe<UIEventShowEndTurnDiscard>(this, [this](const UIEventShowEndTurnDiscard& m) {
            choice_ = m.actionToPerformOnConfirm;
            choiceMin_ = m.minChosen;
        });
        broker.Subscribe<UIEventShowDiscover>(this, [this](const UIEventShowDiscover& m) {
            choice_ = m.actionToPerformOnConfirm;
            choiceMin_ = std::max(m.minChosen, std::min(1, m.maxChosen));
        });
        return true;
    }

    // A run of the first default deck enters the room, as the campaign's button does; the battle
    // screen opens in the next frame.
    bool Enter(const std::string& roomName, uint64_t seed) {
        RulesRandom().Seed(seed);
        auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(roomName));
        if (!room) return false;
        auto run = MainRun::RunWithFirstDefaultDeck();
        run->isPvE = true;
        control_->runData = run;
        run->EnterNewRoom(room);
        return true;
    }

    ~LiveBattle() {
        MessageBroker::Instance().UnsubscribeOwner(this);
        GameInput::Shutdown();
        app_.reset();
        ResetFrameServices();
        Clock::Main().Reset();
        Tweens::Main().KillAll();
        Timers::Main().Clear();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    App& app() { return *app_; }
    Battle* battle() { return control_->runData ? control_->runData->battle.get() : nullptr; }
    VisualsControl& visuals() { return *BattleMenu::Instance->visualsControl; }
    // A choice of cards (the mulligan, a discard, a discovery) has been offered and waits.
    bool ChoiceOffered() const { return choice_ != nullptr; }

    void RunFor(double seconds) {
        const double end = app_->Time() + seconds;
        while (app_->Time() + 1e-9 < end) app_->Frame(1.0 / 60);
    }
    // True when the replay has shown every event of the log.
    bool Idle() {
        Battle* b = VisualsControl::CurrentBattle();
        const VisualsControl& v = visuals();
        return b && !b->gameEvents.empty() && !v.processingEvents &&
               static_cast<size_t>(v.lastGameEventIndex + 1) == b->gameEvents.size();
    }
    bool RunUntilIdle(double limit = 120) {
        const double end = app_->Time() + limit;
        while (app_->Time() < end) {
            app_->Frame(1.0 / 60);
            if (Idle()) return true;
        }
        return false;
    }

    // One decision of the rules (a human action, a step passed, a pending choice confirmed), its
    // events left for the replay. False once the battle is over.
    bool Advance() {
        Battle* b = battle();
        if (!b || b->HasGameEnded()) return false;
        Player* human = b->players[0].get();
        const bool mine = b->currentPlayerIndex == 0;
        if (choice_) {
            // The cards are chosen in their popup (which then closes), the way a player does.
            auto confirm = std::exchange(choice_, nullptr);
            const int count = std::exchange(choiceMin_, 0);
            DiscoverMenu* menu = nullptr;
            for (DiscoverMenu* m : app_->GetScene().Root().GetComponentsInChildren<DiscoverMenu>(true)) menu = m;
            if (menu && static_cast<int>(menu->visibleCards.size()) >= count) {
                for (int i = 0; i < count; ++i) menu->ClickedVisibleCard(menu->visibleCards[static_cast<size_t>(i)]);
                if (count != 1 || menu->minChosen != 1 || menu->maxChosen != 1) menu->PressedContinue();
            } else {
                std::vector<int> chosen;
                for (int i = 0; i < count; ++i) chosen.push_back(i);
                confirm(chosen);
            }
        } else if (b->currentStep == GameStep::Main && mine && strategy_.PlayMainPhase(human)) {
        } else if (b->currentStep == GameStep::Attacking && mine) {
            TargetPtr chosen = strategy_.BuildAttackTarget(human);
            CardPtr attacker = chosen ? control_->runData->GetCardBySaveID(chosen->sourceCardSaveID) : nullptr;
            TargetPtr target;
            if (attacker)
                for (const TargetPtr& t : attacker->GetTargets(false))
                    if (t->defenderSaveID == chosen->defenderSaveID) target = t;
            if (target) b->PlayerCommand(attacker, target, true);
            else b->NextStep();
        } else if (b->currentStep == GameStep::Defending && !mine) {
            if (auto blocker = strategy_.ChooseDefender(human)) b->PlayerCommand(blocker, nullptr, true);
            else b->NextStep();
        } else if (b->currentStep == GameStep::WarcryTrigger && mine) {
            bool commanded = false;
            for (auto it = b->gameEvents.rbegin(); it != b->gameEvents.rend() && !commanded; ++it)
                if (auto* step = EventCast<GameEventTurnStepBegun>(*it); step && step->warcryCardSaveID > 0) {
                    CardPtr card = control_->runData->GetCardBySaveID(step->warcryCardSaveID);
                    TargetList valid = card ? card->GetTargets(false) : TargetList{};
                    if (!valid.empty()) b->PlayerCommand(card, valid.front(), true);
                    commanded = true;
                }
            if (!commanded) b->NextStep();
        } else {
            b->NextStep();
        }
        return true;
    }

    // One decision of the rules and the start of its replay. False once the battle is over.
    bool Step() {
        if (!Advance()) return false;
        control_->runData->SaveRun();
        visuals().ProcessGameEvents();
        return true;
    }

    // Plays on, with the replay drawn but not rendered, to the human's main step of `round`.
    bool AdvanceToRound(int round) {
        app_->SetRendering(false);
        bool reached = false;
        for (int calls = 0; calls < 2000 && !reached; ++calls) {
            if (!RunUntilIdle()) break;
            Battle* b = battle();
            if (!b || b->HasGameEnded()) break;
            reached = b->roundNumber >= round && b->currentPlayerIndex == 0 && b->currentStep == GameStep::Main && !choice_;
            if (!reached) Step();
        }
        app_->SetRendering(true);
        RunFor(1.0);
        return reached;
    }

    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
    MenuControl* control_ = nullptr;
    AIBattleStandard strategy_;
    std::function<void(const std::vector<int>&)> choice_;
    int choiceMin_ = 0;
};

}  // namespace fb::bench
