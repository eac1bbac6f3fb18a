#pragma once
// BasicMenu: the base of every screen. A screen is visible exactly when its node is active;
// showing publishes UIEventMenuOpened, hiding a visible screen publishes UIEventMenuClosed.
//
// A screen subscribes to its messages once, when it first becomes active (OnFirstActive), and
// stays subscribed until it is destroyed, so a hidden screen still hears its messages; handlers
// that must stay quiet while hidden test IsOpen().
#include <string>

#include "engine/sdl/node.h"

namespace fb {

class BasicMenu : public engine::Component {
public:
    virtual void ShowMenu(bool instantly);
    virtual void HideMenu(bool instantly);
    virtual void OpenMenu() { ShowMenu(false); }
    virtual void CloseMenu() { HideMenu(false); }
    bool IsOpen() const;

    // The screen class's name, for the developer log.
    virtual std::string ScreenName() const { return "BasicMenu"; }

    void OnEnable() override;
    void OnDestroy() override;

protected:
    // Runs once, the first time the screen is active: subscriptions and button wiring.
    virtual void OnFirstActive() {}

private:
    bool firstActiveDone_ = false;
};

}  // namespace fb
