/*
 * Sizes and places child nodes in rows, columns and grids, and fits nodes to their content. A walk
 * from the root finds the topmost nodes with layout components and rebuilds their subtrees
 * recursively. Each rebuild settles a node's width, then its descendants, then its height, because
 * wrapped text and flexible grids derive their height from the width they already have. Measuring
 * is recursive too: a group's preferred size asks for that of its children, which may be groups
 * themselves. Results are written straight into the nodes' rectangles, so later steps read what
 * earlier ones stored.
 */
#include "engine/sdl/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {

// Gives 0, 1 or 2 for left, centre or right. Callers halve it into the share of the free space
// that goes before the content: 0, 0.5 or 1.
int HAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Top:
        case TextAlign::Center:
        case TextAlign::Bottom: return 1;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight: return 2;
        default: return 0;
    }
}
// Same scale as HAlign, with 0 at the top, so it matches offsets measured downwards from the top
// edge.
int VAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
        case TextAlign::Center:
        case TextAlign::Right: return 1;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight: return 2;
        default: return 0;
    }
}

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Puts a child's rectangle at (offset from the inner top-left, size) on one axis.
void Place(Node* child, const Node* parent, int axis, float pos, float size) {
    if (!child->HasRect()) child->EnableRect();
    Rect pr = parent->LocalRect();
    Vec2 amin = child->AnchorMin(), amax = child->AnchorMax();
    Vec2 ap = child->AnchoredPosition();
    Vec2 sd = child->SizeDelta();
    Vec2 pivot = child->Pivot();
    if (axis == 0) {
        // Both anchors go to the left edge, so the size delta is the width itself and the position
        // no longer depends on the parent's width. The other axis keeps its values, which lets the
        // two passes run separately.
        amin.x = amax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        amin.y = amax.y = 1;
        sd.y = size;
        // Offsets grow downwards but y grows upwards, hence the negation. With pos 10, size 40 and
        // pivot.y 0.5 the pivot lands at -30, that is 30 below the parent's top edge.
        ap.y = -(pos + size * (1 - pivot.y));
    }
    (void)pr;
    child->SetAnchors(amin, amax);
    child->SetSizeDelta(sd);
    child->SetAnchoredPosition(ap);
}

}  // namespace

std::vector<Node*> LayoutGroup::LayoutChildren() const {
    std::vector<Node*> out;
    Node* n = GetNode();
    if (!n) return out;
    for (auto& c : n->Children()) {
        if (c->IsDestroyed() || !c->ActiveSelf() || !c->HasRect()) continue;
        // Only an enabled LayoutElement can take its node out of the layout; with a disabled one
        // the child is still arranged.
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) continue;
        out.push_back(c.get());
    }
    return out;
}

// ---- rows and columns -------------------------------------------------------------------------

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Sums the children along the main axis and takes the largest across it. An axis the group
    // does not control counts the child's current size instead of its preferred one, matching what
    // Arrange will use. Three children 100 wide with spacing 10 and padding 5 on both sides give
    // 300 + 20 + 10 = 330.
    auto kids = LayoutChildren();
    int main = vertical_ ? 1 : 0;
    float along = 0, across = 0;
    for (Node* k : kids) {
        bool controlMain = main == 0 ? childControlWidth : childControlHeight;
        bool controlCross = main == 0 ? childControlHeight : childControlWidth;
        Vec2 pref = Layout::PreferredSize(k);
        Vec2 cur = k->RectSize();
        along += controlMain ? Axis(pref, main) : Axis(cur, main);
        across = std::max(across, controlCross ? Axis(pref, 1 - main) : Axis(cur, 1 - main));
    }
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    Vec2 out = main == 0 ? Vec2{along, across} : Vec2{across, along};
    out.x += padding.left + padding.right;
    out.y += padding.top + padding.bottom;
    return out;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    auto kids = LayoutChildren();
    // Reverses only this local list; the node's own child order stays as it is.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Node* self = GetNode();
    Vec2 size = self->RectSize();
    float inner = axis == 0 ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
    float start = axis == 0 ? padding.left : padding.top;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    int main = vertical_ ? 1 : 0;
    int align = axis == 0 ? HAlign(childAlignment) : VAlign(childAlignment);
    if (axis == main) {
        std::vector<float> sizes;
        float total = 0;
        for (Node* k : kids) {
            float s = control ? Axis(Layout::PreferredSize(k), axis) : Axis(k->RectSize(), axis);
            sizes.push_back(s);
            total += s;
        }
        if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
        // When the children need more than the inner space, extra is 0: they keep their sizes and
        // run past the far edge instead of shrinking.
        float extra = std::max(0.0f, inner - total);
        float offset = 0;
        // Controlled and expanding children absorb the extra space in equal shares, so nothing is
        // left to align.
        if (control && expand && !kids.empty()) {
            for (auto& s : sizes) s += extra / static_cast<float>(kids.size());
        } else if (expand && !kids.empty()) {
            // Spread the children over the space (their size stays).
            float slot = extra / static_cast<float>(kids.size());
            float pos = start;
            for (size_t i = 0; i < kids.size(); ++i) {
                float s = sizes[i];
                // Alignment acts inside each child's slot here. With inner 300, two children of
                // 100, spacing 20 and centring, extra is 80 and slot 40, so the children start at
                // 20 and 180 and leave 20 free at both ends.
                float within = slot * (align / 2.0f);
                Place(kids[i], self, axis, pos + within, s);
                pos += s + slot + spacing;
            }
            return;
        } else {
            offset = extra * (align / 2.0f);
        }
        float pos = start + offset;
        for (size_t i = 0; i < kids.size(); ++i) {
            Place(kids[i], self, axis, pos, sizes[i]);
            pos += sizes[i] + spacing;
        }
    } else {
        for (Node* k : kids) {
            float s = control ? (expand ? inner : std::min(inner, Axis(Layout::PreferredSize(k), axis)))
                              : Axis(k->RectSize(), axis);
            // Negative when an uncontrolled child is larger than the inner space: centred, it then
            // overhangs both sides equally.
            float off = (inner - s) * (align / 2.0f);
            Place(k, self, axis, start + off, s);
        }
    }
}

// ---- grid -------------------------------------------------------------------------------------

int GridLayoutGroup::Columns(int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so that the rows suffice: 7 children in 3 rows need 3 columns.
        return std::max(1, (count + rows - 1) / rows);
    }
    float inner = GetNode()->RectSize().x - padding.left - padding.right;
    // The last column has no spacing after it, so one spacing is added to the width before
    // dividing. Inner 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. This reads
    // the current width, which must be settled before rows are counted.
    int cols = static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x)));
    return std::max(1, cols);
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int count = static_cast<int>(LayoutChildren().size());
    // Columns that would stay empty are not counted. An empty grid still measures one cell wide,
    // but zero rows high.
    int cols = std::min(Columns(count), std::max(count, 1));
    int rows = count == 0 ? 0 : (count + cols - 1) / cols;
    float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x + padding.left + padding.right;
    float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.top + padding.bottom;
    return {w, h};
}

void GridLayoutGroup::Arrange(int axis) {
    auto kids = LayoutChildren();
    int count = static_cast<int>(kids.size());
    int cols = Columns(count);
    int usedCols = std::min(cols, std::max(count, 1));
    int rows = count == 0 ? 0 : (count + cols - 1) / cols;
    Vec2 size = GetNode()->RectSize();
    float inner = axis == 0 ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
    // Aligns the block of used cells as a whole; a partly filled last row still starts at the
    // block's left edge.
    float need = axis == 0 ? usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x
                           : rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    int align = axis == 0 ? HAlign(childAlignment) : VAlign(childAlignment);
    float start = (axis == 0 ? padding.left : padding.top) + std::max(0.0f, inner - need) * (align / 2.0f);
    for (int i = 0; i < count; ++i) {
        // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1, counting from 0.
        int col = i % cols, row = i / cols;
        if (axis == 0)
            Place(kids[static_cast<size_t>(i)], GetNode(), 0, start + col * (cellSize.x + spacing.x), cellSize.x);
        else
            Place(kids[static_cast<size_t>(i)], GetNode(), 1, start + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---- sizes and rebuilding ---------------------------------------------------------------------

Vec2 Layout::PreferredSize(const Node* node) {
    Vec2 out{0, 0};
    bool haveW = false, haveH = false;
    // Each axis is resolved by itself: a LayoutElement value of 0 or more wins, a negative one
    // leaves the axis to the group or, without an enabled group, to the text. A node with none of
    // these measures 0.
    if (auto* le = node->GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->preferredWidth >= 0) out.x = le->preferredWidth, haveW = true;
        if (le->preferredHeight >= 0) out.y = le->preferredHeight, haveH = true;
    }
    if (haveW && haveH) return out;
    if (auto* g = node->GetComponent<LayoutGroup>(); g && g->Enabled()) {
        Vec2 p = g->PreferredSize();
        if (!haveW) out.x = p.x;
        if (!haveH) out.y = p.y;
        return out;
    }
    if (auto* t = node->GetComponent<RichText>(); t && t->Enabled()) {
        float w = node->RectSize().x;
        if (!haveW) out.x = t->PreferredWidth();
        // Wrapped text is measured at the node's current width, so that width must be set first.
        // Without wrapping or a usable width, the width chosen above serves, then the text's own
        // preferred width.
        if (!haveH) out.y = t->PreferredHeight(t->wordWrap && w > 0 ? w : out.x > 0 ? out.x : t->PreferredWidth());
        return out;
    }
    return out;
}

Vec2 Layout::MinSize(const Node* node) {
    // Minimum sizes come only from an enabled LayoutElement, so fitting a node without one to its
    // minimum makes that axis 0.
    Vec2 out{0, 0};
    if (auto* le = node->GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->minWidth >= 0) out.x = le->minWidth;
        if (le->minHeight >= 0) out.y = le->minHeight;
    }
    return out;
}

namespace {

void Fit(Node* node, int axis) {
    auto* f = node->GetComponent<ContentSizeFitter>();
    if (!f || !f->Enabled() || !node->HasRect()) return;
    auto fit = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (fit == ContentSizeFitter::Fit::Unconstrained) return;
    Vec2 want = fit == ContentSizeFitter::Fit::PreferredSize ? Layout::PreferredSize(node) : Layout::MinSize(node);
    Vec2 size = node->RectSize();
    if (axis == 0)
        node->SetRectSize({want.x, size.y});
    else
        node->SetRectSize({size.x, want.y});
}

bool HasLayoutWork(const Node& n) {
    // The casts also match derived groups. Disabled components count here; RebuildNode and Fit
    // check the enabled state later.
    for (auto& c : n.Components())
        if (dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) return true;
    return false;
}

void RebuildNode(Node* node) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    auto* group = node->GetComponent<LayoutGroup>();
    if (group && !group->Enabled()) group = nullptr;
    Fit(node, 0);
    if (group) group->Arrange(0);
    // Children are rebuilt between the two passes: they need the width assigned by Arrange(0), and
    // their fitted heights must be ready when this node measures and stacks them.
    for (size_t i = 0; i < node->Children().size(); ++i) RebuildNode(node->Children()[i].get());
    Fit(node, 1);
    if (group) group->Arrange(1);
}

// Rebuilds each outermost subtree that has layout work.
void UpdateBelow(Node* node) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    if (HasLayoutWork(*node)) {
        RebuildNode(node);
        // Stops here because RebuildNode already covers all active descendants; going on would lay
        // out nested groups twice.
        return;
    }
    for (size_t i = 0; i < node->Children().size(); ++i) UpdateBelow(node->Children()[i].get());
}

}  // namespace

void Layout::Rebuild(Node* node) {
    // Starts at the given node and does not climb, so a group above it is not rearranged when this
    // node's size changes. Null is ignored.
    if (node) RebuildNode(node);
}

void Layout::UpdateAll(Node& root) { UpdateBelow(&root); }

}  // namespace fb::engine
