/*
 * Turns SDL events into the engine's InputEvents, with positions in screen pixels whose origin is
 * at the bottom left and y up. Poll runs the held events and then SDL's queue through Take, which
 * calls Translate, appends the result and passes the raw event to handler_. Translate also keeps
 * fingers_, the table from SDL finger ids to small touch ids, so each event must go through it
 * once and in order. SetScreenSize installs fixed mappings that replace the window lookups in
 * MapWindow and MapTouch.
 */
#include "engine/sdl/sdl_input.h"

#include <algorithm>

namespace fb::engine {

namespace {

// Return and keypad Enter become the same key. Keys not listed give no KeyDown at all; typed
// characters arrive separately as SDL_TEXTINPUT.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return std::nullopt;
    }
}

// Keys that mean one thing per press: a held key's repeats are not new presses.
bool OncePerPress(Key k) { return k == Key::Return || k == Key::Space || k == Key::Escape || k == Key::Tab; }

std::optional<MouseButton> ButtonOf(Uint8 b) {
    if (b == SDL_BUTTON_LEFT) return MouseButton::Primary;
    if (b == SDL_BUTTON_RIGHT) return MouseButton::Secondary;
    if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    return std::nullopt;
}

}  // namespace

SdlInputSource::SdlInputSource(Input& input) : input_(&input) {}

// The lambdas copy the size, so this must be called again when the size changes. For 1920 x 1080,
// a mouse y of 100 becomes 980, and a touch at (0.25, 0.25) becomes (480, 810).
void SdlInputSource::SetScreenSize(int width, int height) {
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    pixelMap_ = [h](float x, float y) { return Vec2{x, h - y}; };
    touchMap_ = [w, h](float nx, float ny) { return Vec2{nx * w, (1 - ny) * h}; };
}

Vec2 SdlInputSource::MapWindow(const SDL_Event& e, float x, float y) const {
    if (pixelMap_) return pixelMap_(x, y);
    // Motion and button events keep windowID at the same place in the SDL_Event union, so reading
    // it through e.button works for both kinds that Translate passes in.
    SDL_Window* window = SDL_GetWindowFromID(e.button.windowID);
    if (!window) window = SDL_GetMouseFocus();
    int ww = 0, wh = 0, pw = 0, ph = 0;
    if (window) {
        SDL_GetWindowSize(window, &ww, &wh);
        // On a high-density display the renderer's output has more pixels than the window has
        // units. With a 1280 x 720 window and 2560 x 1440 output, (100, 50) becomes (200, 1340).
        if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &pw, &ph);
    }
    if (ww <= 0 || wh <= 0) return {x, y};
    // Without a renderer the scale is 1 and just the y flip remains.
    if (pw <= 0 || ph <= 0) pw = ww, ph = wh;
    const float sx = static_cast<float>(pw) / static_cast<float>(ww);
    const float sy = static_cast<float>(ph) / static_cast<float>(wh);
    return {x * sx, static_cast<float>(ph) - y * sy};
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y down, so they are
// multiplied by the pixel size. With no focused window the size is 0 and so is the result.
Vec2 SdlInputSource::MapTouch(float nx, float ny) const {
    if (touchMap_) return touchMap_(nx, ny);
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    int pw = 0, ph = 0;
    if (window) {
        if (SDL_Renderer* r = SDL_GetRenderer(window))
            SDL_GetRendererOutputSize(r, &pw, &ph);
        else
            SDL_GetWindowSize(window, &pw, &ph);
    }
    return {nx * static_cast<float>(pw), (1 - ny) * static_cast<float>(ph)};
}

// Ids are reused: with fingers on 0 and 1, lifting the first frees 0 for the next finger. When
// create is false, an unknown finger gives -1 and nothing is added.
int SdlInputSource::TouchIdFor(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;  // the smallest id no finger holds
    auto taken = [&](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

std::optional<InputEvent> SdlInputSource::Translate(const SDL_Event& e) {
    InputEvent out;
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            out.kind = K::MouseMove;
            // SDL also sends mouse events made from touches. They are passed on with this mark,
            // while touches made from the mouse are dropped below.
            out.synthesizedFromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            out.position = MapWindow(e, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            auto b = ButtonOf(e.button.button);
            if (!b) return std::nullopt;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            out.button = *b;
            out.synthesizedFromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            out.position = MapWindow(e, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return out;
        }
        case SDL_MOUSEWHEEL:
            out.kind = K::MouseWheel;
            out.synthesizedFromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
            // With a flipped ("natural") wheel SDL reports the opposite sign; negating it gives
            // the same direction on either setting.
            out.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            return out;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // made up from the mouse
            out.kind = K::TouchDown;
            out.touchId = TouchIdFor(e.tfinger.fingerId, true);
            out.position = MapTouch(e.tfinger.x, e.tfinger.y);
            return out;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            int id = TouchIdFor(e.tfinger.fingerId, false);
            // The finger went down unseen, or a loss of focus cleared the table, so there is no
            // touch to continue.
            if (id < 0) return std::nullopt;
            out.kind = e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
            out.touchId = id;
            out.position = MapTouch(e.tfinger.x, e.tfinger.y);
            // Erased only after the id has been copied into the event; from here on the id can go
            // to another finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return out;
        }
        case SDL_KEYDOWN: {
            auto k = KeyOf(e.key.keysym.sym);
            // A held Backspace or arrow key keeps sending KeyDown, while a held Return gives just
            // one.
            if (!k || (e.key.repeat && OncePerPress(*k))) return std::nullopt;
            out.kind = K::KeyDown;
            out.key = *k;
            return out;
        }
        case SDL_TEXTINPUT:
            out.kind = K::Text;
            out.text = e.text.text;
            return out;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Lifts may go unseen while the window is out of focus, and a leftover entry would
                // keep its id taken. No TouchUp is sent for these fingers; FocusLost is the one
                // event that tells of it.
                fingers_.clear();
                out.kind = K::FocusLost;
                return out;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.kind = K::FocusGained;
                return out;
            }
            return std::nullopt;
        case SDL_QUIT:
            out.kind = K::Quit;
            return out;
        default:
            return std::nullopt;
    }
}

void SdlInputSource::Take(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (auto ev = Translate(e)) {
        // A real finger proves there is a touchscreen, even if SDL listed no device. It is set
        // before the event is queued.
        if (ev->kind == InputEvent::Kind::TouchDown) input_->SetTouchscreenPresent(true);
        out.push_back(std::move(*ev));
    }
    // Gets every event, including those that Translate turned into nothing.
    if (handler_) handler_(e);
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    // Held events come before SDL's queue so that they keep their place ahead of newer ones.
    for (const SDL_Event& e : held_) Take(e, out);
    held_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Take(e, out);
    // Asked only until a touchscreen is known, and only while SDL's video part is running.
    if (!input_->State().hasTouchscreen && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0)
        input_->SetTouchscreenPresent(true);
}

}  // namespace fb::engine
