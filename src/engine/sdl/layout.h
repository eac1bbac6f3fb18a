#pragma once
// Automatic layout: layout groups place their children in a row, a column or a grid; a
// content-size fitter sizes its node to what its content needs; a layout element overrides a
// node's sizes. The renderer and the frame loop bring every layout up to date before they use
// the scene; Layout::Rebuild does it at once for one subtree ("rebuild the layout now").
//
// Preferred sizes: a layout element's preferred width/height when set (>= 0); else a group's
// need from its children; else a rich text's text size (its height at its current width); else 0.
// A group that does not control its children's size uses their current size.
#include "engine/sdl/node.h"
#include "engine/sdl/text.h"

namespace fb::engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public ComponentOf<LayoutElement> {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAlign childAlignment = TextAlign::TopLeft;
    virtual Vec2 PreferredSize() const = 0;
    // Places the children along one axis (0 = x, 1 = y).
    virtual void Arrange(int axis) = 0;

protected:
    std::vector<Node*> LayoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    Vec2 PreferredSize() const override;
    void Arrange(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    bool vertical_;
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentOf(false) {}
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentOf(true) {}
};

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Vec2 PreferredSize() const override;
    void Arrange(int axis) override;

private:
    int Columns(int count) const;
};

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;
};

namespace Layout {
Vec2 PreferredSize(const Node* node);
Vec2 MinSize(const Node* node);
// Fits and arranges the subtree at once.
void Rebuild(Node* node);
// Every layout below the root (the renderer and frame loop call it).
void UpdateAll(Node& root);
}  // namespace Layout

}  // namespace fb::engine
