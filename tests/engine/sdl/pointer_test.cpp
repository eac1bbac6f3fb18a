/*
 * Checks how pointer frames become enter, exit, down, up and click events, and which widget
 * receives them. The fixture places widgets on a canvas and feeds the dispatcher one list of
 * pointers per step; the dispatcher remembers what is hovered and pressed between steps, so each
 * step builds on the last. A small recorder turns events into text lines, which makes both their
 * number and their order testable. The last test takes the longer route instead, from scripted
 * input through the app's frame loop to a button.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/sdl/app.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/ui_pointer.h"

namespace fb::engine {
namespace {

// 384 x 216 screen: 10 canvas units per pixel, canvas (0, 0) at pixel (192, 108), y up.
class PointerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetCurrent(&scene);
        canvas = scene.CreateCanvas("Canvas");
        scene.SetScreenSize({384, 216});
    }
    void TearDown() override {
        Node::FlushDestroyed();
        Scene::SetCurrent(nullptr);
    }
    static Vec2 Screen(Vec2 canvasPoint) { return {192 + canvasPoint.x / 10, 108 + canvasPoint.y / 10}; }
    Node* Widget(const char* name, Vec2 pos, Vec2 size = {400, 400}) {
        Node* n = canvas->AddRectChild(name);
        n->SetSizeDelta(size);
        n->SetAnchoredPosition(pos);
        n->AddComponent<Image>();
        return n;
    }
    // Records what an area hears.
    struct Log {
        std::vector<std::string> lines;
        void Watch(Node* n) {
            auto* pe = n->AddComponent<PointerEvents>();
            // Each handler keeps its own copy of the name but only a pointer to this Log, so the
            // Log must outlive any event the node can still send.
            std::string name = n->Name();
            pe->onEnter.Subscribe([this, name](const PointerEvent&) { lines.push_back(name + " enter"); });
            pe->onExit.Subscribe([this, name](const PointerEvent&) { lines.push_back(name + " exit"); });
            pe->onDown.Subscribe([this, name](const PointerEvent&) { lines.push_back(name + " down"); });
            pe->onUp.Subscribe([this, name](const PointerEvent&) { lines.push_back(name + " up"); });
            pe->onClick.Subscribe([this, name](const PointerEvent& e) {
                // Button 0 is the primary one; other buttons are recorded as "click2" so a test
                // can tell them apart.
                lines.push_back(name + (e.button == 0 ? " click" : " click2"));
            });
        }
        int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    };
    UiPointer Mouse(Vec2 canvasPoint, bool down, bool pressed = false, bool released = false) {
        UiPointer p;
        p.position = Screen(canvasPoint);
        p.primaryDown = down;
        p.primaryPressed = pressed;
        p.primaryReleased = released;
        return p;
    }
    // Each call is one frame. A pointer that was in the previous list but is not in this one
    // counts as gone.
    void Step(std::vector<UiPointer> ps) { dispatch.Process(scene, ps); }

    Scene scene;
    Node* canvas = nullptr;
    UiPointerDispatcher dispatch;
};

TEST_F(PointerFixture, DraggedCardLetsTheSlotBelowSeeTheHeldPointer) {
    // None is the control case: the card keeps catching the pointer, so the slot must hear
    // nothing. The other two are separate ways of letting the pointer through.
    enum class Pass { None, GroupNotBlocking, ImageNotRaycastTarget };
    for (Pass pass : {Pass::None, Pass::GroupNotBlocking, Pass::ImageNotRaycastTarget}) {
        SCOPED_TRACE(static_cast<int>(pass));
        Log log;
        Node* slot = Widget("slot", {800, 0});
        Node* card = Widget("card", {-800, 0});  // drawn after the slot: on top of it
        log.Watch(slot);
        log.Watch(card);
        Step({Mouse({-800, 0}, true, true)});
        // Changed only after the press, so the card has already received its down event and stays
        // the pressed widget.
        if (pass == Pass::GroupNotBlocking) card->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        if (pass == Pass::ImageNotRaycastTarget) card->GetComponent<Image>()->raycastTarget = false;
        // The card follows the pointer onto the slot and off it again.
        for (Vec2 p : {Vec2{0, 0}, Vec2{800, 0}, Vec2{800, 50}, Vec2{0, 600}}) {
            // The card moves before the frame is processed, so it lies under the pointer at every
            // step. The slot covers x 600 to 1000: the second and third points are both on it, yet
            // should cause a single enter.
            card->SetAnchoredPosition(p);
            Step({Mouse(p, true)});
        }
        Step({Mouse({0, 600}, false, false, true)});
        EXPECT_EQ(log.Count("card down"), 1);
        EXPECT_EQ(log.Count("card up"), 1);  // up goes to the pressed widget wherever it is
        if (pass == Pass::None) {
            EXPECT_EQ(log.Count("slot enter"), 0);
        } else {
            EXPECT_EQ(log.Count("slot enter"), 1);
            EXPECT_EQ(log.Count("slot exit"), 1);
            // The card can no longer be hit at the release, so it gets its up event but no click,
            // though it lies right under the pointer.
            EXPECT_EQ(log.Count("card click"), 0);
        }
        // The handlers point to this pass's Log, which ends with the loop body, so the nodes go
        // first. The reset then clears the dispatcher's hover and press state for the next pass.
        Node::DestroyImmediate(slot);
        Node::DestroyImmediate(card);
        dispatch.Reset();
    }
}

TEST_F(PointerFixture, ButtonDeactivatedEarlierInTheFrameGetsNoClick) {
    Node* a = Widget("a", {-800, 0});
    Node* b = Widget("b", {800, 0});
    auto* ba = a->AddComponent<Button>();
    auto* bb = b->AddComponent<Button>();
    int aClicks = 0, bClicks = 0;
    ba->onClick.Subscribe([&] {
        ++aClicks;
        b->SetActive(false);
    });
    bb->onClick.Subscribe([&] { ++bClicks; });
    // The mouse clicks a and a finger taps b within the same frame: a's handler hides b first.
    UiPointer mouse = Mouse({-800, 0}, false, true, true);
    UiPointer finger = Mouse({800, 0}, false, true, true);
    // An id of its own keeps the finger's state apart from the mouse's within the same frame.
    finger.id = 3;
    finger.isTouch = true;
    finger.touchId = 3;
    // The mouse comes first in the list, so a's handler has hidden b by the time the finger's
    // click is handled.
    Step({mouse, finger});
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 0);
    // Pressed, then deactivated before the release: no click either.
    b->SetActive(true);
    Step({Mouse({800, 0}, true, true)});
    b->SetActive(false);
    Step({Mouse({800, 0}, false, false, true)});
    EXPECT_EQ(bClicks, 0);
    // Not interactable (by itself or by a canvas group above): no click.
    b->SetActive(true);
    bb->interactable = false;
    Step({Mouse({800, 0}, false, true, true)});
    // Switched back on so that the canvas group alone is what blocks the next click.
    bb->interactable = true;
    b->AddComponent<CanvasGroup>()->interactable = false;
    Step({Mouse({800, 0}, false, true, true)});
    EXPECT_EQ(bClicks, 0);
    b->GetComponent<CanvasGroup>()->interactable = true;
    // With both flags on the same click counts, which shows that the zeros above came from the
    // flags and not from a missed position.
    Step({Mouse({800, 0}, false, true, true)});
    EXPECT_EQ(bClicks, 1);
}

TEST_F(PointerFixture, ClicksNeedTheReleaseOverThePressedWidget) {
    Log log;
    Node* a = Widget("a", {-800, 0});
    Node* b = Widget("b", {800, 0});
    log.Watch(a);
    log.Watch(b);
    Step({Mouse({-800, 0}, true, true)});
    Step({Mouse({800, 0}, false, false, true)});
    // The hover changes are reported before the release. The up event goes to a, where the press
    // began, and b gets neither up nor click.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a enter", "a down", "a exit", "b enter", "a up"}));
    log.lines.clear();
    UiPointer right = Mouse({800, 0}, false);
    // Pressed and released within one frame still gives down, up and click in that order. There is
    // no enter line because the pointer was already over b.
    right.secondaryPressed = right.secondaryReleased = true;
    Step({right});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b down", "b up", "b click2"}));
    // A pointer that disappears leaves what it was over.
    log.lines.clear();
    Step({});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b exit"}));
}

TEST_F(PointerFixture, ScriptedInputDrivesTheAppFrameLoop) {
    // The app has a scene of its own, so the fixture's is withdrawn as the current one first.
    Scene::SetCurrent(nullptr);
    AppOptions o;
    o.headless = true;
    o.width = 384;
    o.height = 216;
    App app(o);
    ASSERT_TRUE(app.Start());
    // Input::Main() is shared across the process; it is reset here and again at the end so no
    // button state passes between tests.
    Input::Main().Reset();
    ScriptedInput script;
    app.SetInputSource(&script);
    Node* c = app.GetScene().CreateCanvas("Canvas");
    Node* n = c->AddRectChild("button");
    n->SetSizeDelta({400, 400});
    n->AddComponent<Image>();
    int clicks = 0;
    n->AddComponent<Button>()->onClick.SubscribeOnce([&] { ++clicks; });
    script.Click({192, 108});
    app.Frame(1.0 / 60);
    script.Click({192, 108});
    app.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);  // one-shot subscriber
    // A mouse click the platform made up from a touch is not a click.
    n->GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    // The subscriber just added is a lasting one, so the count would rise to 2 if this click were
    // let through.
    script.SynthesizedClick({192, 108});
    app.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    // The script is declared after the app and so is destroyed before it; detaching it keeps the
    // app from holding a dead pointer.
    app.SetInputSource(nullptr);
    Input::Main().Reset();
}

}  // namespace
}  // namespace fb::engine
