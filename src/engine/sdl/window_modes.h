#pragma once
// The window's size and full-screen state and the display's modes: what a resolution control
// reads and changes. Main() is the application's window through SDL; tests install their own.
// Without a window (headless) the sizes are the offscreen picture's and nothing changes.
#include <string>
#include <vector>

namespace fb::engine {

struct DisplayMode {
    int width = 0, height = 0;
    int refreshRate = 0;  // hertz, 0 when unknown
    bool operator==(const DisplayMode&) const = default;
};

class WindowModes {
public:
    virtual ~WindowModes() = default;
    // The display's full-screen modes, as the platform lists them (largest first).
    virtual std::vector<DisplayMode> SupportedModes() = 0;
    // The display's mode now: its size and refresh rate.
    virtual DisplayMode CurrentMode() = 0;
    // The window's size in pixels (refresh rate 0).
    virtual DisplayMode WindowSize() = 0;
    virtual bool FullScreen() = 0;
    // Gives the window this size (in full screen: this display mode), in full screen or not.
    virtual void Apply(const DisplayMode& mode, bool fullScreen) = 0;
    virtual void SetFullScreen(bool on) = 0;

    static WindowModes& Main();
    // Replaces Main (null: back to the application's window).
    static void Install(WindowModes* modes);
};

}  // namespace fb::engine
