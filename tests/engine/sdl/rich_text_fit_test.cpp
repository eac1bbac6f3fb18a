/*
 * Checks that an auto-sized text in a headless app shrinks when its line is too wide, returns to
 * its set size when a short text fits, and stops shrinking at its minimum.
 */
#include <gtest/gtest.h>

#include "engine/sdl/app.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {

// The size a fitted text is drawn at (its first run's).
float DrawnSize(RichText& t) {
    const TextLayout& l = t.CurrentLayout();
    return l.runs.empty() ? 0 : l.runs.front().size;
}

TEST(RichTextAutoSize, TheFittedSizeFollowsTheTextAndTheRectangle) {
    AppOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 64;
    App app(o);
    ASSERT_TRUE(app.Start());
    Node root("Root");
    Node* n = root.AddRectChild("Text");
    n->SetSizeDelta({400, 100});
    auto* t = n->AddComponent<RichText>("Deals two damage to every fort", 48);
    t->autoSize = true;
    t->wordWrap = false;
    t->autoSizeMin = 8;
    float shrunk = DrawnSize(*t);
    EXPECT_LT(shrunk, 48);
    EXPECT_EQ(DrawnSize(*t), shrunk);  // a steady text keeps its size
    t->SetText("Two");
    EXPECT_EQ(DrawnSize(*t), 48);
    t->SetText("Deals two damage to every fort");
    EXPECT_EQ(DrawnSize(*t), shrunk);
    n->SetSizeDelta({800, 100});
    EXPECT_GT(DrawnSize(*t), shrunk);
    // A quarter of the first width would need about a quarter of a size already under 48, so less
    // than 12; the minimum of 40 wins over fitting.
    t->autoSizeMin = 40;
    n->SetSizeDelta({100, 100});
    EXPECT_EQ(DrawnSize(*t), 40);
}

}  // namespace
}  // namespace fb::engine
