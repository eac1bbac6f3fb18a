#pragma once
// The input source of the running game: SDL's event queue turned into input events.
//
// Mouse events SDL synthesizes from touches are marked as such (Input drops them). Touches get
// small ids of their own, reused only after their finger has lifted. Positions are mapped from
// window points (y down) to drawable pixels with the origin at the bottom-left (y up). Every
// event, input or not, is also handed to the event handler (window size changes and the like).
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/input.h"

namespace fb::engine {

class SdlInputSource : public InputSource {
public:
    // Window points -> screen pixels. The default asks SDL for the event's window, its size
    // and its renderer's output size.
    using PixelMap = std::function<Vec2(float windowX, float windowY)>;
    // Normalized touch coordinates (0..1, y down) -> screen pixels.
    using TouchMap = std::function<Vec2(float nx, float ny)>;

    explicit SdlInputSource(Input& input = Input::Main());

    void Poll(std::vector<InputEvent>& out) override;
    // An event that a wait took off SDL's queue: the next Poll hands it out first.
    void Hold(const SDL_Event& e) { held_.push_back(e); }

    void SetEventHandler(std::function<void(const SDL_Event&)> handler) { handler_ = std::move(handler); }
    void SetPixelMaps(PixelMap window, TouchMap touch) {
        pixelMap_ = std::move(window);
        touchMap_ = std::move(touch);
    }
    // Maps for a fixed screen of width x height pixels shown 1:1 (tests; headless).
    void SetScreenSize(int width, int height);

    // One SDL event as an input event; nothing for events that are not input.
    std::optional<InputEvent> Translate(const SDL_Event& e);

private:
    Vec2 MapWindow(const SDL_Event& e, float x, float y) const;
    Vec2 MapTouch(float nx, float ny) const;
    int TouchIdFor(SDL_FingerID finger, bool create);

    Input* input_;
    std::function<void(const SDL_Event&)> handler_;
    PixelMap pixelMap_;
    TouchMap touchMap_;
    std::map<SDL_FingerID, int> fingers_;
    std::vector<SDL_Event> held_;
    void Take(const SDL_Event& e, std::vector<InputEvent>& out);
};

}  // namespace fb::engine
