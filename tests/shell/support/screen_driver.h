#pragma once
// Drives the headless application through its input layer, as a player would: a mouse click at
// the centre of a widget, then frames. A click that would land on another widget (the widget is
// covered, hidden or off screen) fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/input.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/ui_pointer.h"
#include "support/shell_harness.h"

namespace fb {

struct ScreenDriver {
    explicit ScreenDriver(ShellHarness& harness) : h(harness) { h.app->SetInputSource(&script); }
    ~ScreenDriver() { h.app->SetInputSource(nullptr); }
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    // The screen point (pixels, origin bottom-left) at the centre of a node's rectangle.
    engine::Vec2 ScreenPoint(const engine::Node& n) const {
        engine::Vec3 c[4];
        n.WorldCorners(c);
        engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
        return h.app->GetScene().WorldToScreen(mid);
    }
    // What the pointer would hit at the node's centre is the node or something inside it.
    bool Reachable(const engine::Node& n) const {
        const engine::Node* hit = h.app->Pointers().Raycast(h.app->GetScene(), ScreenPoint(n));
        return hit && (hit == &n || hit->IsChildOf(&n));
    }
    // Clicks the centre of a widget and runs one frame.
    void Click(const engine::Node* n) {
        ASSERT_TRUE(n);
        EXPECT_TRUE(Reachable(*n)) << n->Name() << " cannot be reached by the pointer";
        script.Click(ScreenPoint(*n));
        Frame();
    }
    template <class W>
    void Click(const W* widget) {
        ASSERT_TRUE(widget);
        Click(widget->GetNode());
    }
    // Types into a text field: a click to focus it, the old text erased, the new text, Return.
    template <class W>
    void Type(const W* field, const std::string& text) {
        Click(field);
        script.KeyDown(engine::Key::End);
        for (size_t i = 0; i < field->Text().size(); ++i) script.KeyDown(engine::Key::Backspace);
        Frame();
        script.Text(text);
        Frame();
        script.KeyDown(engine::Key::Return);
        Frame();
    }
    // One frame; every sound played so far has ended (the recorded audio keeps its sources busy).
    void Frame() {
        h.app->Frame(1.0 / 60);
        std::fill(h.audio.busy.begin(), h.audio.busy.end(), false);
    }
    // Effects played so far whose clip names `part`.
    int Sounds(const std::string& part) const {
        int n = 0;
        for (const auto& e : h.audio.effects) n += e.clip.find(part) != std::string::npos;
        return n;
    }
    void Wait(double seconds) {
        const double until = h.app->Time() + seconds;
        while (h.app->Time() + 1e-9 < until) Frame();
    }

    ShellHarness& h;
    engine::ScriptedInput script;
};

}  // namespace fb
