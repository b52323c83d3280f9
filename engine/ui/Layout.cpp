/*
 * Computes UI sizes and applies them in four passes over a tree of rects.
 * LayoutRebuilder::RebuildTree lists the enabled layout components parents first, then walks the
 * list backwards to compute inputs and forwards to apply them, width before height. In its input
 * pass a group asks LayoutUtility for its children's sizes and stores padded totals, which a group
 * above reads the same way. Its apply pass divides the actual rect using those totals, so the
 * input pass for an axis must run first.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

bool Enabled(Component* c) { return c->isActiveAndEnabled(); }

// A negative value is skipped before its priority is recorded, so it does not hide a lower
// element. With 100 at priority 0 and 40 at priority 1 the result is 40; with -1 at priority 1 it
// is 100.
float GetLayoutProperty(RectTransform* rect, float (*get)(ILayoutElement*), float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int maxPriority = INT_MIN;
    for (const auto& [comp, e] : rect->parts().elements) {
        if (!Enabled(comp)) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float prop = get(e);
        if (prop < 0) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

// One enabled ignorer that answers true is enough; a disabled one has no say.
bool Ignored(RectTransform* rt) {
    for (const auto& [comp, i] : rt->parts().ignorers)
        if (Enabled(comp) && i->ignoreLayout()) return true;
    return false;
}

}  // namespace

namespace LayoutUtility {
float GetMinSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](ILayoutElement* e) { return e->minWidth(); }, 0)
                     : GetLayoutProperty(rect, [](ILayoutElement* e) { return e->minHeight(); }, 0);
}
float GetPreferredSize(RectTransform* rect, int axis) {
    float pref = axis == 0 ? GetLayoutProperty(rect, [](ILayoutElement* e) { return e->preferredWidth(); }, 0)
                           : GetLayoutProperty(rect, [](ILayoutElement* e) { return e->preferredHeight(); }, 0);
    return std::max(GetMinSize(rect, axis), pref);
}
void GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    if (!rect) return;
    // One pass over the components: the highest priority that has an opinion wins, the
    // largest value among equals.
    int pMin = INT_MIN, pPref = INT_MIN, pFlex = INT_MIN;
    // The three sizes keep separate best priorities, so min may come from one component and
    // preferred from another.
    auto take = [](float prop, int priority, float& value, int& best) {
        if (prop < 0 || priority < best) return;
        if (priority > best) {
            value = prop;
            best = priority;
        } else if (prop > value) {
            value = prop;
        }
    };
    for (const auto& [comp, e] : rect->parts().elements) {
        if (!Enabled(comp)) continue;
        int p = e->layoutPriority();
        take(axis == 0 ? e->minWidth() : e->minHeight(), p, min, pMin);
        take(axis == 0 ? e->preferredWidth() : e->preferredHeight(), p, preferred, pPref);
        take(axis == 0 ? e->flexibleWidth() : e->flexibleHeight(), p, flexible, pFlex);
    }
    preferred = std::max(min, preferred);
}
float GetFlexibleSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](ILayoutElement* e) { return e->flexibleWidth(); }, 0)
                     : GetLayoutProperty(rect, [](ILayoutElement* e) { return e->flexibleHeight(); }, 0);
}
}  // namespace LayoutUtility

// LayoutGroup ---------------------------------------------------------------------

RectTransform* LayoutGroup::rectTransform() const {
    // An object without a RectTransform gets one here, which is why callers use the result without
    // a null check.
    RectTransform* rt = RectTransform::Of(transform());
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

// Gathers the children that the later passes reuse. Inactive and ignored children are left out, so
// they take no space and are not moved.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _children.clear();
    for (RectTransform* rt : rectTransform()->childRects()) {
        if (!rt->gameObject()->activeInHierarchy() || Ignored(rt)) continue;
        _children.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

// Reads the anchor as a 3 by 3 grid, column from the remainder and row from the integer quotient.
// MiddleRight is 5, so axis 0 gives 2 * 0.5 = 1 and axis 1 gives 1 * 0.5 = 0.5.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Returns the inset from the left or top edge where the content starts. In a width of 200 with
// padding 10 on both sides, content of 100 leaves 80, so centred content starts at 10 + 40 = 50.
// Content that is too large makes the surplus negative, and centred content then starts before the
// padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}
// On axis 1 the position is measured down from the top edge, so a larger pos places the child
// lower.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Horizontal and vertical groups -----------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

// Sums the children along the group's direction and takes the largest across it. Three children
// with min 50, spacing 10 and combined padding 20 give 20 + 3 * 60 - 10 = 190 along and 70 across.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the group: height for a horizontal group, width for a
    // vertical one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Flexible is scaled too, because SetChildrenAlongAxis advances by the scaled child size
        // and the shares must add up to the surplus.
        if (useScale) {
            float s = child->transform()->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after each child, but n children have n - 1 gaps.
    if (!alongOtherAxis && !_children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    if (alongOtherAxis) {
        for (RectTransform* child : _children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = useScale ? child->transform()->localScale()[axis] : 1.f;
            // With size 200 and padding 20 the inner size is 180: a child with min 50 and
            // preferred 80 gets 80, or 180 if it is flexible.
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its cell: 80 in a cell of 180
                // shifts by 50 when centred.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell * scale);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Without flexible weight the whole run shifts by the alignment; otherwise the surplus is
        // shared, so 80 over a total weight of 2 gives 40 per unit. Padding is taken off the total
        // because GetStartOffset adds it again.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Position between min and preferred when space is short. With min 100, preferred 200 and size
    // 150 it is 0.5, so a child of 20 to 60 gets 40. Below the total min it clamps to 0 and the
    // children overflow. Equal totals skip the division by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = useScale ? child->transform()->localScale()[axis] : 1.f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell * scale);
        }
        // The child is given its unscaled size but covers childSize * scale in the parent, so the
        // next one starts after that.
        pos += childSize * scale + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first, since it fills the child list that CalcAlongAxis reads.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
// Uses the children gathered in the horizontal pass, so that pass must have run.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

// Content size fitter ------------------------------------------------------------------

void ContentSizeFitter::SetLayoutHorizontal() {
    auto* rt = RectTransform::Of(transform());
    if (!rt || horizontalFit == FitMode::Unconstrained) return;
    float size = horizontalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, 0) : LayoutUtility::GetPreferredSize(rt, 0);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size);
}
void ContentSizeFitter::SetLayoutVertical() {
    auto* rt = RectTransform::Of(transform());
    if (!rt || verticalFit == FitMode::Unconstrained) return;
    float size = verticalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, 1) : LayoutUtility::GetPreferredSize(rt, 1);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size);
}

// Rebuild ------------------------------------------------------------------------------

namespace {
// The enabled layout components of one object. The pointers are not owned, so the components must
// outlive the passes.
struct LayoutNode {
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
};
// Appends parents before children. An inactive object ends the descent for its subtree, and so
// does a child without a RectTransform, which childRects() leaves out.
void Collect(RectTransform* rt, std::vector<LayoutNode>& out, bool& anyController) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    {
        const UIParts& parts = rt->parts();
        LayoutNode node;
        for (const auto& [comp, e] : parts.elements)
            if (Enabled(comp)) node.elements.push_back(e);
        for (const auto& [comp, k] : parts.controllers)
            if (Enabled(comp)) node.controllers.push_back(k);
        if (!node.controllers.empty()) {
            anyController = true;
            // Puts a fitter ahead of a group on the same object, so the group divides the new
            // size. The partition is stable, which keeps component order within both halves.
            std::stable_partition(node.controllers.begin(), node.controllers.end(),
                                  [](ILayoutController* k) { return k->controlsSelf(); });
        }
        if (!node.elements.empty() || !node.controllers.empty()) out.push_back(std::move(node));
    }
    for (RectTransform* c : rt->childRects()) Collect(c, out, anyController);
}
}  // namespace

// Also returns false for a root without a RectTransform. In both cases no element has been asked
// to recalculate.
bool LayoutRebuilder::RebuildTree(Transform* root) {
    std::vector<LayoutNode> nodes;
    bool anyController = false;
    RectTransform* rt = RectTransform::Of(root);
    if (!rt) return false;
    Collect(rt, nodes, anyController);
    if (!anyController) return false;
    // Walking the parents-first list backwards finishes the children before a group totals them.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements) e->CalculateLayoutInputHorizontal();
    // Forward order gives a nested group its width before it places its own children.
    for (auto& n : nodes)
        for (ILayoutController* k : n.controllers) k->SetLayoutHorizontal();
    // Heights wait until the widths are applied, because an element's height may depend on its
    // width, as with wrapped text.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements) e->CalculateLayoutInputVertical();
    for (auto& n : nodes)
        for (ILayoutController* k : n.controllers) k->SetLayoutVertical();
    return true;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) RebuildTree(root->transform());
}

}  // namespace engine
