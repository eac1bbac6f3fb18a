/*
 * Reads and changes the size, full-screen state and display modes of the application's window
 * through SDL. Nothing about the window is stored: each call looks it up again through the current
 * application and its renderer, so calls made before a window exists fall back to defaults or do
 * nothing. An installed replacement takes the place of this implementation for every caller of
 * Main.
 */
#include "engine/sdl/window_modes.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/sdl/app.h"
#include "engine/sdl/renderer.h"

namespace fb::engine {

namespace {

// The current application's window through SDL.
class SdlWindowModes : public WindowModes {
public:
    std::vector<DisplayMode> SupportedModes() override {
        std::vector<DisplayMode> out;
        const int display = Display();
        // A negative count, SDL's sign of failure, skips the loop and gives an empty list.
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(display, i, &m) == 0) out.push_back({m.w, m.h, m.refresh_rate});
        }
        return out;
    }
    DisplayMode CurrentMode() override {
        SDL_DisplayMode m{};
        if (SDL_GetCurrentDisplayMode(Display(), &m) != 0) return WindowSize();
        return {m.w, m.h, m.refresh_rate};
    }
    DisplayMode WindowSize() override {
        DisplayMode size;
        if (SDL_Window* w = Window()) SDL_GetWindowSize(w, &size.width, &size.height);
        else if (Renderer* r = App::Current() ? App::Current()->GetRenderer() : nullptr) size = {r->Width(), r->Height(), 0};
        return size;
    }
    bool FullScreen() override {
        SDL_Window* w = Window();
        // SDL's desktop full-screen flag contains this bit too, so that kind also counts.
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    void Apply(const DisplayMode& mode, bool fullScreen) override {
        SDL_Window* w = Window();
        if (!w) {
            LogInfo("Window: no window to give " + std::to_string(mode.width) + " x " + std::to_string(mode.height));
            return;
        }
        if (fullScreen) {
            SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, mode.width, mode.height, mode.refreshRate, nullptr};
            SDL_DisplayMode closest{};
            // A failure is only logged; the switch to full screen below still goes ahead with the
            // mode the window already has.
            if (!SDL_GetClosestDisplayMode(Display(), &wanted, &closest) || SDL_SetWindowDisplayMode(w, &closest) != 0)
                LogWarning(std::string("Window: cannot use the display mode: ") + SDL_GetError());
        } else {
            SDL_SetWindowSize(w, mode.width, mode.height);
        }
        SetFullScreen(fullScreen);
    }
    void SetFullScreen(bool on) override {
        SDL_Window* w = Window();
        if (w && SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN : 0) != 0)
            LogWarning(std::string("Window: cannot change full screen: ") + SDL_GetError());
    }

private:
    static SDL_Window* Window() {
        Renderer* r = App::Current() ? App::Current()->GetRenderer() : nullptr;
        return r ? r->Window() : nullptr;
    }
    static int Display() {
        SDL_Window* w = Window();
        const int d = w ? SDL_GetWindowDisplayIndex(w) : 0;
        // An SDL error gives a negative index, for which the first display is used.
        return d < 0 ? 0 : d;
    }
};

// Not owned: whoever installs an object must keep it alive until another, or null, is installed.
WindowModes* installed = nullptr;

}  // namespace

WindowModes& WindowModes::Main() {
    static SdlWindowModes sdl;
    return installed ? *installed : sdl;
}

void WindowModes::Install(WindowModes* modes) { installed = modes; }

}  // namespace fb::engine
