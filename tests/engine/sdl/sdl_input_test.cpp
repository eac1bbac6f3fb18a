/*
 * Checks how SDL events become engine input events, and how those change the input state. The
 * helpers build zeroed SDL events by hand, so no window is needed. Most tests call Translate
 * directly and inspect the optional event it returns; the touch test goes through Feed, between
 * BeginUpdate and EndUpdate, and reads the resulting state. The source remembers the screen size
 * and the fingers that are down, so the order of events within a test matters.
 */
#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/clock.h"

using namespace fb::engine;

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event KeyDown(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Members are built in this order: the input needs the clock and the source needs the input,
    // so they must not be rearranged.
    Clock clock;
    Input input{clock};
    SdlInputSource source{input};
    // Every expected position follows from this size: y is flipped against 600, and finger
    // coordinates from 0 to 1 are scaled by 800 and 600.
    void SetUp() override { source.SetScreenSize(800, 600); }
    void Feed(const SDL_Event& e) {
        // An empty result means the SDL event has no engine counterpart, so nothing is fed.
        if (auto ev = source.Translate(e)) input.Feed(*ev);
    }
};

TEST_F(SdlInputTest, MousePositionsAreFlippedToABottomLeftOrigin) {
    auto ev = source.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->kind, InputEvent::Kind::MouseDown);
    // 50 from the top of a 600 high screen is 600 - 50 = 550 from the bottom.
    EXPECT_EQ(ev->position, (Vec2{100, 550}));
    EXPECT_FALSE(ev->synthesizedFromTouch);
}

TEST_F(SdlInputTest, MouseEventsSynthesizedFromTouchesAreMarkedAndDropped) {
    input.BeginUpdate();
    Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // This is the same point as the finger, since 0.5 of 800 by 600 is (400, 300). If it were not
    // dropped, one tap would count as both a touch and a click.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_TOUCH_MOUSEID));
    input.EndUpdate();
    EXPECT_FALSE(input.State().mouse.Held(MouseButton::Primary));
    ASSERT_EQ(input.State().touches.size(), 1u);
    EXPECT_EQ(input.State().touches[0].position, (Vec2{400, 300}));
}

TEST_F(SdlInputTest, FingersGetSmallIdsReusedOnlyAfterLifting) {
    auto a = source.Translate(Finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f));
    auto b = source.Translate(Finger(SDL_FINGERDOWN, 2000, 0.2f, 0.2f));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->touchId, 0);
    EXPECT_EQ(b->touchId, 1);
    auto up = source.Translate(Finger(SDL_FINGERUP, 1000, 0.1f, 0.1f));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->touchId, 0);
    EXPECT_FALSE(source.Translate(Finger(SDL_FINGERMOTION, 1000, 0.1f, 0.1f)));  // lifted: unknown now
    auto c = source.Translate(Finger(SDL_FINGERDOWN, 3000, 0.3f, 0.3f));
    // Id 0 was freed by the lift and is handed out again, while finger 2000 still holds id 1.
    EXPECT_EQ(c->touchId, 0);
    SDL_Event fromMouse = Finger(SDL_FINGERDOWN, 4000, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;  // a touch SDL made up from the mouse
    EXPECT_FALSE(source.Translate(fromMouse));
}

TEST_F(SdlInputTest, KeysFocusAndQuit) {
    // Both Enter keys map to the one engine key.
    EXPECT_EQ(source.Translate(KeyDown(SDLK_RETURN))->key, Key::Return);
    EXPECT_EQ(source.Translate(KeyDown(SDLK_KP_ENTER))->key, Key::Return);
    EXPECT_FALSE(source.Translate(KeyDown(SDLK_SPACE, true)));  // a held key's repeat is no new press
    EXPECT_EQ(source.Translate(KeyDown(SDLK_BACKSPACE, true))->key, Key::Backspace);  // editing repeats
    // A plain letter gives no key event; typed characters arrive through SDL_TEXTINPUT, as below.
    EXPECT_FALSE(source.Translate(KeyDown(SDLK_a)));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(source.Translate(focus)->kind, InputEvent::Kind::FocusLost);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ü");
    EXPECT_EQ(source.Translate(text)->text, "ü");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(source.Translate(quit)->kind, InputEvent::Kind::Quit);
}

}  // namespace
