/*
 * Builds a node tree from a JSON description and checks that names, rectangles, components and
 * references between widgets come out as written. The same description holds deliberately wrong
 * members, so one build covers both the normal result and the rule that bad input is logged and
 * skipped. Loading by file name is tried last, with names that must yield no node.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/layout_file.h"

namespace fb::engine {
namespace {

TEST(LayoutFile, BuildsNamedNodesWidgetsAndReferences) {
    // The toggle names "Check" as its graphic, a node that appears further down among its own
    // children, so the reference can be resolved only once that child exists.
    auto layout = json::Parse(R"({
      "name": "Title",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "canvasGroup": {"alpha": 0.5},
      "children": [
        {"name": "Background", "rect": {"size": [3840, 2160]},
         "image": {"sprite": "Images/UI/NoSuchPicture", "color": "#204060"}},
        {"name": "Buttons", "rect": {"size": [800, 600], "pos": [0, -200]},
         "vertical": {"spacing": 20, "controlWidth": true, "expandHeight": false},
         "children": [
           {"name": "Continue", "rect": {"size": [0, 150]}, "image": {"color": [1, 1, 1, 1]}, "button": {},
            "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                          "text": {"term": "ContinuePrompt", "text": "Continue", "size": 72, "align": "center"}}]},
           {"name": "Sound", "rect": {"size": [0, 150]}, "image": {}, "toggle": {"isOn": true, "graphic": "Check"},
            "children": [{"name": "Check", "rect": {"size": [60, 60]}, "image": {}}]}
         ]},
        {"name": "Broken", "rect": {"size": "wide"}, "text": {"size": "big", "align": "sideways"}, "children": 7}
      ]
    })");
    ASSERT_TRUE(layout);
    // Capturing starts before the build, because the checks below look for messages logged while
    // the nodes are made.
    LogCapture log;
    Node root("root");
    root.EnableRect();
    // The title stretches over its parent with a size of zero, so its 3840 x 2160 comes entirely
    // from this root.
    root.SetSizeDelta({3840, 2160});
    Node* title = BuildLayout(*layout, &root, "test");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Name(), "Title");
    EXPECT_EQ(title->RectSize(), (Vec2{3840, 2160}));
    EXPECT_FLOAT_EQ(title->GetComponent<CanvasGroup>()->alpha, 0.5f);
    // A missing picture leaves the image without a sprite, drawn in its colour.
    auto* bg = title->Find("Background")->GetComponent<Image>();
    EXPECT_EQ(bg->sprite, nullptr);
    EXPECT_EQ(bg->color, Color::Hex(0x204060));
    EXPECT_TRUE(log.Contains("Images/UI/NoSuchPicture"));
    Node* label = title->FindPath("Buttons/Continue/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<TextTerm>()->term, "ContinuePrompt");
    EXPECT_EQ(label->GetComponent<RichText>()->alignment, TextAlign::Center);
    EXPECT_NE(title->Find("Continue")->GetComponent<Button>(), nullptr);
    auto* toggle = title->Find("Sound")->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->graphic, title->Find("Check"));
    EXPECT_TRUE(toggle->IsOn());
    Layout::Rebuild(title);
    // The file gives this button a width of 0; the 800 comes from the vertical group, which
    // controls its children's widths.
    EXPECT_NEAR(title->Find("Continue")->RectSize().x, 800, 1e-3f);
    // From the group's top at 300, go past the first button (150) and the gap (20), then half of
    // this one (75): 55.
    EXPECT_NEAR(title->Find("Sound")->LocalPosition().y, 300 - 150 - 20 - 75, 1e-3f);
    // Bad members are skipped with a line each; the node is still made.
    EXPECT_NE(title->Find("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("size"));
    EXPECT_TRUE(log.Contains("sideways"));
    EXPECT_TRUE(log.Contains("children is not a list"));

    EXPECT_EQ(LoadLayout("layouts/NoSuchScreen", &root), nullptr);
    EXPECT_TRUE(log.Contains("layouts/NoSuchScreen"));
    EXPECT_EQ(LoadLayout("../CMakeLists.txt", &root), nullptr);
}

}  // namespace
}  // namespace fb::engine
