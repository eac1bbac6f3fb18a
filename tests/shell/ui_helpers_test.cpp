/*
 * Tests three small interface components on bare nodes, without starting the shell: a scrollbar
 * and slider kept at the same position, a tooltip area that publishes hover events, and a canvas
 * fitted to the screen's shape. Each test calls the component or its widgets directly and reads
 * the result at once, so no frames are needed.
 */
#include "shell/ui_helpers.h"

#include <gtest/gtest.h>

#include "engine/core/broker.h"
#include "engine/sdl/node.h"
#include "shell/canvas_fit.h"
#include "shell/ui_events.h"

namespace fb {
namespace {

TEST(ScrollbarSlider, KeepsBothInStep) {
    engine::Node root("root");
    root.EnableRect();
    auto* bar = root.AddRectChild("bar")->AddComponent<engine::Scrollbar>();
    auto* slider = root.AddRectChild("slider")->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    bar->SetValue(0.5f);
    root.AddComponent<ScrollbarSlider>(bar, slider);
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f) << "set from the scrollbar at once";
    slider->SetValue(2.0f);
    // The scrollbar runs from 0 to 1 and the slider from 0 to 10, so 2 on the slider is (2 - 0) /
    // 10 = 0.2 on the bar.
    EXPECT_FLOAT_EQ(bar->Value(), 0.2f);
    bar->SetValue(1.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST(Tooltip, AnnouncesHoversWithItsArea) {
    engine::Node root("root");
    root.EnableRect();
    engine::Node* area = root.AddRectChild("area");
    area->AddComponent<Tooltip>();
    std::vector<const engine::Node*> hovered, left;
    auto& broker = engine::MessageBroker::Instance();
    // Only the address of this variable matters: it is the key under which both subscriptions are
    // removed.
    int owner = 0;
    broker.Subscribe<UIEventToolTipHovered>(&owner, [&](const UIEventToolTipHovered& m) { hovered.push_back(m.rectTrans); });
    broker.Subscribe<UIEventToolTipUnhovered>(&owner, [&](const UIEventToolTipUnhovered& m) { left.push_back(m.rectTrans); });
    // Adding a Tooltip also provides the TooltipArea that receives the pointer calls.
    auto* t = area->GetComponent<engine::TooltipArea>();
    ASSERT_TRUE(t);
    t->OnPointerEnter({});
    t->OnPointerExit({});
    broker.UnsubscribeOwner(&owner);
    EXPECT_EQ(hovered, std::vector<const engine::Node*>{area});
    EXPECT_EQ(left, std::vector<const engine::Node*>{area});
}

TEST(CanvasAspectFit, NarrowScreensGrowTheArt) {
    engine::Node root("root");
    root.EnableRect();
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    engine::Node* art = root.AddRectChild("art");
    art->SetSizeDelta({3840, 2160});
    art->AddComponent<engine::Image>();
    engine::Node* panel = root.AddRectChild("panel");  // not full-screen art
    panel->SetSizeDelta({1000, 500});
    panel->AddComponent<engine::Image>();
    auto* fit = root.AddComponent<CanvasAspectFit>();
    engine::Camera camera;
    fit->canvasCamera = &camera;
    fit->cameraSize = 5.4f;

    fit->Fit({1024, 768});  // 4:3
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    // The art is 16:9, and 16/9 divided by 4/3 is again 4/3. The camera size thus grows from 5.4
    // to 7.2, and the art by the same factor so that it still fills the view.
    EXPECT_NEAR(camera.orthographicSize, 5.4f * 4 / 3, 1e-4);
    EXPECT_NEAR(art->LocalScale().x, 4.0f / 3, 1e-4);
    EXPECT_NEAR(art->LocalScale().y, 4.0f / 3, 1e-4);
    EXPECT_EQ(panel->LocalScale().x, 1.0f);

    fit->Fit({1920, 1080});
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5.4f);
    // Each fit starts from the recorded scale, not the current one; otherwise repeated fits would
    // multiply up.
    EXPECT_EQ(art->LocalScale().x, 1.0f) << "the recorded scale comes back";
}

}  // namespace
}  // namespace fb
