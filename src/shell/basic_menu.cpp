/*
 * Showing and hiding switch the screen's node first and publish afterwards, so a handler that
 * tests IsOpen() sees the new state.
 */
#include "shell/basic_menu.h"

#include "engine/core/broker.h"
#include "shell/ui_events.h"

namespace fb {

void BasicMenu::ShowMenu(bool /*instantly*/) {
    if (engine::Node* n = GetNode()) n->SetActive(true);
    UIEventMenuOpened m;
    m.basicMenu = this;
    engine::MessageBroker::Instance().Publish(m);
}

void BasicMenu::HideMenu(bool /*instantly*/) {
    engine::Node* n = GetNode();
    // Read before the node is switched off; read afterwards it would be false and no close message
    // would go out.
    bool wasActive = n && n->ActiveSelf();
    if (n) n->SetActive(false);
    if (!wasActive) return;
    UIEventMenuClosed m;
    m.basicMenu = this;
    engine::MessageBroker::Instance().Publish(m);
}

bool BasicMenu::IsOpen() const {
    engine::Node* n = GetNode();
    return n && n->ActiveInHierarchy();
}

void BasicMenu::OnEnable() {
    if (firstActiveDone_) return;
    firstActiveDone_ = true;
    OnFirstActive();
}

void BasicMenu::OnDestroy() { engine::MessageBroker::Instance().UnsubscribeOwner(this); }

}  // namespace fb
