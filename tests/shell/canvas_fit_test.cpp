/*
 * Checks how the interface adapts to the shape of the screen, first as arithmetic and then on the
 * real title. The first two tests call the scale and placement rules directly with worked numbers.
 * The last starts a whole shell at each window size, measures nodes in pixels and sends a ray to
 * each button's centre. Its helpers turn a node into a screen rectangle and compare two
 * rectangles.
 */
#include "shell/canvas_fit.h"

#include <gtest/gtest.h>

#include "engine/sdl/widgets.h"
#include "shell/main_menu.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using engine::Rect;
using engine::Vec2;

TEST(InterfaceScale, ControlsKeepTheirSizeOnTheShortSide) {
    struct Case {
        float aspect, scale;
    };
    // The scale is 16/9 divided by the aspect, held between 1 and 16/9. At 4:3 that gives 4/3 and
    // at 1:1 it gives 16/9; 9:21 would give more but stays at 16/9, and anything wider than 16:9
    // stays at 1. An aspect of 0 gives 1.
    for (auto c : {Case{21.0f / 9, 1}, Case{16.0f / 9, 1}, Case{4.0f / 3, 4.0f / 3}, Case{1, 16.0f / 9}, Case{9.0f / 21, 16.0f / 9},
                   Case{0, 1}})
        EXPECT_NEAR(CanvasAspectFit::InterfaceScale(c.aspect), c.scale, 1e-4f) << c.aspect;
}

TEST(SafeAreaRule, PlacesScalesAndKeepsGroupsWhole) {
    // Centred on the origin with y up, so the edges lie at -1920 and 1920 across and at -1080 and
    // 1080 in height.
    const Rect design{-1920, -1080, 3840, 2160};
    struct Case {
        const char* what;
        SafePlacement p;
        Vec2 size;
        Rect safe;
        float interfaceScale, margin;
        float scale;
        Vec2 pivot;
    };
    // Row 1: left edge -1920, plus margin 40, plus offset 40, is -1840. Row 2: the offset grows
    // with the group, so 200 becomes about 533 above the bottom edge. Row 3: 3840 less two margins
    // of 60 leaves 3720, and 3720/2200 is about 1.69, less than the 1.78 asked for; the top is
    // 4160 - 60 = 4100. Row 4: 1920 + 300 is pulled back to 1920. Row 5: the raised bottom edge,
    // -980, is used.
    const Case cases[] = {
        {"left middle at 16:9", {{0, 0.5f}, {0, 0.5f}, {40, -330}, 1}, {900, 1150}, design, 1, 40, 1, {-1840, -330}},
        {"grows with the interface scale", {{0.5f, 0}, {0.5f, 0}, {0, 200}, 1.5f}, {900, 1150}, {-1920, -4160, 3840, 8320}, 16.0f / 9, 0,
         16.0f / 9 * 1.5f, {0, -4160 + 200 * 16.0f / 9 * 1.5f}},
        {"never wider than the safe area less its margins", {{0.5f, 1}, {0.5f, 1}, {0, 0}, 1}, {2200, 480}, {-1920, -4160, 3840, 8320},
         16.0f / 9, 60, 3720.0f / 2200, {0, 4100}},
        {"an offset past the edge comes back inside", {{1, 0.5f}, {1, 0.5f}, {300, 0}, 1}, {760, 1500}, design, 1, 0, 1, {1920, 0}},
        {"a safe area with insets", {{0.5f, 0}, {0.5f, 0}, {0, 0}, 1}, {820, 170}, {-1920, -980, 3840, 2060}, 1, 0, 1, {0, -980}},
    };
    for (const auto& c : cases) {
        SafeFit fit = SafeAreaGroup::Solve(c.p, c.size, c.safe, c.interfaceScale, c.margin);
        EXPECT_NEAR(fit.scale, c.scale, 1e-3f) << c.what;
        EXPECT_NEAR(fit.pivotPosition.x, c.pivot.x, 0.05f) << c.what;
        EXPECT_NEAR(fit.pivotPosition.y, c.pivot.y, 0.05f) << c.what;
    }
}

// A node's rectangle on the screen, in pixels (y up).
Rect ScreenRect(engine::Scene& scene, const engine::Node& n) {
    engine::Vec3 c[4];
    n.WorldCorners(c);
    // Corners 0 and 2 lie opposite each other, and taking minimum and absolute difference gives a
    // valid rectangle whichever of them is lower or further left.
    Vec2 a = scene.WorldToScreen(c[0]), b = scene.WorldToScreen(c[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Half a pixel is allowed on each side, so rounding in the projection does not fail an exact fit.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// Rectangles that merely share an edge do not overlap, because the comparisons are strict.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The title at phone, desktop and wide shapes (half sizes: the fitting depends on the shape):
// the art covers the screen; the logo and every button are whole, apart, and large enough for a
// thumb (a ninth of the short side high) where the screen is a phone's.
TEST(TitleFitting, LogoAndButtonsWholeAndPressableAtEveryShape) {
    struct Case {
        int w, h;
        bool phone;
    };
    for (auto c : {Case{540, 1170, true}, Case{1170, 540, false}, Case{960, 540, false}, Case{640, 360, false}, Case{450, 1050, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A fresh shell for each shape, since the window size is given when the harness is built.
        ShellHarness h(true, false, c.w, c.h);
        h.RunUntil(0.4);
        auto& scene = h.app->GetScene();
        auto* title = h.control->GetMenu<MainMenu>();
        ASSERT_TRUE(title && title->IsOpen());
        const Rect screen{0, 0, float(c.w), float(c.h)};
        engine::Node* art = title->GetNode()->Find("Background");
        engine::Node* logo = title->GetNode()->Find("Logo");
        ASSERT_TRUE(art && logo);
        // The arguments are the other way round from the checks below: here the screen has to lie
        // inside the picture.
        EXPECT_TRUE(Inside(screen, ScreenRect(scene, *art))) << "the art covers the screen";
        Rect logoRect = ScreenRect(scene, *logo);
        EXPECT_TRUE(Inside(logoRect, screen));
        EXPECT_GT(logoRect.width, 0.5f * std::min(c.w, c.h));
        const float shortSide = float(std::min(c.w, c.h));
        for (engine::Button* b : {title->newGameButton, title->draftButton, title->settingsButton, title->quitButton}) {
            Rect r = ScreenRect(scene, *b->GetNode());
            EXPECT_TRUE(Inside(r, screen)) << b->GetNode()->Name();
            EXPECT_FALSE(Overlap(r, logoRect)) << b->GetNode()->Name();
            if (c.phone) {
                // On the 540 pixel wide screen a button must be at least 60 pixels high, on the
                // 450 pixel one at least 50.
                EXPECT_GE(r.height, shortSide / 9) << b->GetNode()->Name();
            }
            // A press at its centre reaches it.
            Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
            engine::Node* hit = h.app->Pointers().Raycast(scene, centre);
            // The ray may land on a part inside the button, such as its label, so the check is
            // that the node hit belongs to the button. Anything else lying on top would be
            // returned instead and fail here.
            EXPECT_TRUE(hit && hit->IsChildOf(b->GetNode())) << b->GetNode()->Name();
        }
    }
}

}  // namespace
}  // namespace fb
