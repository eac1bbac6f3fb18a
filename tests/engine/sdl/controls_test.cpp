/*
 * Drives the interface controls the way a user would, through simulated pointer frames, typed text
 * and keys, and checks the values, notifications and geometry that result. The fixture owns a
 * scene with one canvas and a dispatcher; the pointer helpers turn canvas points into pixels and
 * process one frame per call. The dispatcher keeps the pressed and focused widget between calls,
 * so the order of steps within a test matters. The layout test rebuilds explicitly before it
 * measures.
 */
#include <gtest/gtest.h>

#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/ui_pointer.h"

namespace fb::engine {
namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetCurrent(&scene);
        canvas = scene.CreateCanvas("Canvas");
        scene.SetScreenSize({384, 216});
    }
    void TearDown() override {
        // Runs while the scene is still current; the scene member itself is destroyed only after
        // TearDown returns, so the current pointer is cleared before it could dangle.
        Node::FlushDestroyed();
        Scene::SetCurrent(nullptr);
    }
    // Ten canvas units make one pixel and the canvas centre is pixel (192, 108), so (-500, 0)
    // becomes (142, 108).
    static Vec2 Screen(Vec2 c) { return {192 + c.x / 10, 108 + c.y / 10}; }
    Node* Rect(Node* parent, const char* name, Vec2 pos, Vec2 size) {
        Node* n = parent->AddRectChild(name);
        n->SetSizeDelta(size);
        n->SetAnchoredPosition(pos);
        n->AddComponent<Image>();
        return n;
    }
    void Press(Vec2 c, bool down, bool pressed, bool released) {
        UiPointer p;
        p.position = Screen(c);
        p.primaryDown = down;
        p.primaryPressed = pressed;
        p.primaryReleased = released;
        dispatch.Process(scene, {p});
    }
    // Press and release arrive in the same frame, so the button is already up when the frame is
    // processed.
    void Click(Vec2 c) { Press(c, false, true, true); }
    Scene scene;
    Node* canvas = nullptr;
    UiPointerDispatcher dispatch;
};

TEST_F(Controls, SliderFollowsThePointerAndNotifiesChanges) {
    Node* track = Rect(canvas, "slider", {0, 0}, {2000, 200});
    Node* fill = Rect(track, "fill", {0, 0}, {0, 0});
    auto* s = track->AddComponent<Slider>();
    s->fillRect = fill;
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    // The track runs from -1000 to 1000, so -500 is 500 / 2000 = 0.25 along, and 0.25 of the range
    // 0 to 10 is 2.5.
    Press({-500, 0}, true, true, false);  // a quarter along
    EXPECT_NEAR(s->Value(), 2.5f, 1e-3f);
    Press({500, 0}, true, false, false);  // dragged to three quarters
    EXPECT_NEAR(s->Value(), 7.5f, 1e-3f);
    // This maps to pixel x 692, outside both the track and the 384-pixel screen; the slider still
    // follows because the press began on it.
    Press({5000, 0}, false, false, true);  // beyond the end: clamped
    EXPECT_NEAR(s->Value(), 10, 1e-3f);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(fill->RectSize().x, 2000, 1e-2f);
    // Moves the value from 10 to 5 silently, so the next call finds nothing to change and the
    // count stays at three.
    s->SetValueWithoutNotify(5);
    s->SetValue(5);  // unchanged: no notification
    EXPECT_EQ(seen.size(), 3u);
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_EQ(s->Value(), 3);
}

TEST_F(Controls, ToggleDropdownAndScrollbar) {
    Node* t = Rect(canvas, "toggle", {-1200, 0}, {200, 200});
    Node* check = t->AddRectChild("check");
    auto* toggle = t->AddComponent<Toggle>();
    toggle->graphic = check;
    // Starts from off, so the first click has to switch on and the second off.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> states;
    toggle->onValueChanged.Subscribe([&](bool on) { states.push_back(on); });
    Click({-1200, 0});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    Click({-1200, 0});
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->ActiveSelf());

    Node* d = Rect(canvas, "dropdown", {0, 500}, {600, 100});
    Node* caption = d->AddRectChild("caption");
    auto* dd = d->AddComponent<Dropdown>();
    dd->captionText = caption->AddComponent<RichText>();
    dd->AddOptions({"1280 x 720", "1920 x 1080", "3840 x 2160"});
    EXPECT_EQ(dd->captionText->Text(), "1280 x 720");
    int chosen = -1;
    dd->onValueChanged.Subscribe([&](int v) { chosen = v; });
    // The dropdown is 100 high and centred at 500, so its lower edge is at 450. The second item's
    // centre is one whole item and a half below that: 450 - 90 - 45 = 315.
    Click({0, 500});
    ASSERT_TRUE(dd->IsExpanded());
    // The list opens below the dropdown: the second item (items are 90 high).
    Click({0, 500 - 50 - 90 - 45});
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(dd->captionText->Text(), "1920 x 1080");
    EXPECT_FALSE(dd->IsExpanded());
    // An index past the end is clamped to the last of the three options, 2.
    dd->SetValue(99);
    EXPECT_EQ(dd->Value(), 2);

    Node* bar = Rect(canvas, "bar", {1500, 0}, {100, 1000});
    Node* handle = Rect(bar, "handle", {0, 0}, {0, 0});
    auto* sb = bar->AddComponent<Scrollbar>();
    sb->handleRect = handle;
    // The handle takes 0.2 of the 1000-high bar, so 200. At value 1 its top meets the bar's top at
    // 500, which puts its centre at 400.
    sb->size = 0.2f;
    sb->SetValue(1);
    EXPECT_NEAR(handle->RectSize().y, 200, 1e-2f);
    EXPECT_NEAR(handle->LocalPosition().y, 400, 1e-2f);  // at the top
}

TEST_F(Controls, InputFieldEditsWholeCharacters) {
    Node* n = Rect(canvas, "input", {0, 0}, {1200, 150});
    Node* textNode = n->AddRectChild("text");
    Node* placeholder = n->AddRectChild("placeholder");
    auto* field = n->AddComponent<InputField>();
    field->textComponent = textNode->AddComponent<RichText>();
    field->placeholder = placeholder;
    // The limit counts characters, not bytes: "Tiếng" is five characters but seven bytes, and "ñ"
    // counts as one.
    field->characterLimit = 6;
    std::vector<std::string> ends;
    field->onEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });
    EXPECT_TRUE(placeholder->ActiveSelf());
    Click({0, 0});
    ASSERT_EQ(dispatch.Focused(), field);
    dispatch.SendText("Tiếng");
    EXPECT_FALSE(placeholder->ActiveSelf());
    dispatch.SendKey(Key::Backspace);  // removes "g"
    dispatch.SendKey(Key::Backspace);  // removes "n"
    dispatch.SendKey(Key::Backspace);  // removes the three-byte "ế"
    EXPECT_EQ(field->Text(), "Ti");
    dispatch.SendKey(Key::Home);
    dispatch.SendText("\x01" "ñ");  // control characters are dropped
    EXPECT_EQ(field->Text(), "ñTi");
    // Three characters are already there, so just "abc" fits. It goes in at the caret, which
    // stands after the "ñ" because the text before was typed at the start.
    dispatch.SendText("abcdef");  // limit of 6 characters
    EXPECT_EQ(field->Text(), "ñabcTi");
    dispatch.SendKey(Key::End);
    dispatch.SendKey(Key::Delete);  // nothing after the caret
    dispatch.SendText(std::string("\xC3", 1));  // a broken sequence becomes no text beyond the limit
    EXPECT_EQ(field->Text(), "ñabcTi");
    // Return reports the final text once and gives up the focus, which is why the text sent next
    // is ignored.
    dispatch.SendKey(Key::Return);
    EXPECT_EQ(ends, std::vector<std::string>{"ñabcTi"});
    dispatch.SendText("x");  // no longer focused
    EXPECT_EQ(field->Text(), "ñabcTi");
    EXPECT_EQ(field->textComponent->Text(), "ñabcTi");
}

TEST_F(Controls, LayoutGroupsFitterAndScrollView) {
    // A vertical list in a 1000 x 600 scroll view: five rows of 200 with 10 spacing and padding.
    Node* view = Rect(canvas, "view", {0, 0}, {1000, 600});
    view->AddComponent<RectMask>();
    Node* content = view->AddRectChild("content");
    // Stretched across the view's width and pinned to its top edge; with the pivot also at the
    // top, a growing content extends downwards.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {20, 20, 30, 30};
    group->childControlWidth = true;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 5; ++i) Rect(content, "row", {0, 0}, {100, 200});
    auto* sv = view->AddComponent<ScrollView>();
    sv->content = content;
    sv->horizontal = false;
    Layout::Rebuild(view);
    // Top and bottom padding, five rows and the four gaps between them: 30 + 1000 + 40 + 30 =
    // 1100.
    EXPECT_NEAR(content->RectSize().y, 30 + 5 * 200 + 4 * 10 + 30, 1e-2f);
    Node* first = content->Child(0);
    Node* third = content->Child(2);
    EXPECT_NEAR(first->RectSize().x, 1000 - 40, 1e-2f);  // width controlled and expanded
    EXPECT_NEAR(first->LocalPosition().y, -30 - 100, 1e-2f);
    // Each row advances by 200 + 10 = 210, so the third row's centre is at -30 - 420 - 100 = -550
    // from the content's top.
    EXPECT_NEAR(third->LocalPosition().y, -30 - 2 * 210 - 100, 1e-2f);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 1, 1e-3f);  // the top is shown
    sv->SetVerticalNormalizedPosition(0);
    // Scrolled to the top, the content's pivot sits on the view's upper edge at 300. Showing the
    // bottom lifts it by the hidden 1100 - 600 = 500, to 800.
    EXPECT_NEAR(content->LocalPosition().y, 300 + (1100 - 600), 1e-2f);
    sv->SetVerticalNormalizedPosition(-1);  // clamped to the bottom
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 0, 1e-3f);
    // Rows outside the view cannot be hit.
    sv->SetVerticalNormalizedPosition(1);
    // With the top shown, the third row covers -150 down to -350, but the view ends at -300. So
    // -280 hits the row and -350 is cut off by the mask.
    EXPECT_EQ(dispatch.Raycast(scene, Screen({0, -280})), content->Child(2));
    EXPECT_EQ(dispatch.Raycast(scene, Screen({0, -350})), nullptr);

    // A grid of 3 columns with fixed cells.
    Node* grid = Rect(canvas, "grid", {0, 0}, {1000, 1000});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {300, 200};
    g->spacing = {20, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    for (int i = 0; i < 5; ++i) grid->AddRectChild("cell");
    Layout::Rebuild(grid);
    Node* c4 = grid->Child(4);  // second row, second column
    // Index 4 is row 1, column 1. Its left edge is one cell and one gap from the grid's left, -500
    // + 320, and half a cell more gives the centre, -30.
    EXPECT_NEAR(c4->LocalPosition().x, -500 + 320 + 150, 1e-2f);
    EXPECT_NEAR(c4->LocalPosition().y, 500 - 220 - 100, 1e-2f);
    EXPECT_EQ(c4->RectSize(), (Vec2{300, 200}));

    // A text with a fitter takes the height its wrapped lines need.
    Node* label = canvas->AddRectChild("label");
    label->SetSizeDelta({600, 10});
    auto* text = label->AddComponent<RichText>("one two three four five six seven eight nine ten", 60);
    label->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    Layout::Rebuild(label);
    // The starting height of 10 must be replaced by what the text needs when wrapped at its width
    // of 600.
    EXPECT_NEAR(label->RectSize().y, text->PreferredHeight(600), 1e-2f);
    EXPECT_GT(label->RectSize().y, 2 * 60);
}

}  // namespace
}  // namespace fb::engine
