#pragma once
// Drives a headless application through its input layer as a player would: the mouse moves to
// the screen point of a widget and clicks there, text is typed into the focused field, and each
// step runs one frame.
#include <string>

#include "engine/core/input.h"
#include "engine/sdl/app.h"
#include "engine/sdl/node.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/ui_pointer.h"

namespace fb {

struct ScreenPointer {
    explicit ScreenPointer(engine::App& app) : app(&app) { app.SetInputSource(&script); }
    ~ScreenPointer() { app->SetInputSource(nullptr); }
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;

    // The screen point of the centre of a node's rectangle (its pivot when it has none).
    engine::Vec2 PointOf(const engine::Node* n) const {
        engine::Vec3 at = n->WorldPosition();
        if (n->HasRect()) {
            engine::Vec3 c[4];
            n->WorldCorners(c);
            at = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
        }
        return app->GetScene().WorldToScreen(at);
    }
    // Whether a press at the node's point reaches the node or a node below it (nothing in front).
    bool Reaches(const engine::Node* n) {
        engine::Node* hit = app->Pointers().Raycast(app->GetScene(), PointOf(n));
        return hit && hit->IsChildOf(n);
    }
    void Frame() { app->Frame(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void MoveTo(const engine::Node* n) {
        script.MouseMove(PointOf(n));
        Frame();
    }
    // Moves onto the node, then presses and releases there.
    void Click(const engine::Node* n) {
        MoveTo(n);
        script.Click(PointOf(n));
        Frame();
    }
    void Type(const std::string& utf8) {
        script.Text(utf8);
        Frame();
    }
    void Key(engine::Key k) {
        script.KeyDown(k);
        Frame();
    }
    // Moves the pointer off every widget (to the bottom-left pixel).
    void MoveAway() {
        script.MouseMove({0, 0});
        Frame();
    }

    engine::App* app;
    engine::ScriptedInput script;
};

}  // namespace fb
