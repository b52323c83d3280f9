/*
 * Declares the contracts between the sizes offered and the sizes applied. A layout group is both
 * element and controller, so a nested group passes its totals up in the input passes and divides
 * the space it receives in the apply passes. Constructing or destroying a participant drops the
 * component lists that RectTransform caches, while a changed LayoutElement value bumps the layout
 * version alone. LayoutRebuilder drives the passes over a tree.
 */
#pragma once
// Automatic layout: elements report minimum, preferred and flexible sizes; layout groups
// place and size their children from them; content size fitters size their own rect.
// A rebuild computes the widths (children first), applies them (parents first), then
// does the same for the heights.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The order is part of the contract: LayoutGroup::GetAlignmentOnAxis derives the column from value
// % 3 and the row from value / 3, so reordering the names changes the alignment.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// Sizes an element offers to layout. Negative means "no opinion".
struct ILayoutElement {
    // RectTransform::parts() caches pointers to this interface, so both construction and
    // destruction must invalidate those lists.
    ILayoutElement() { RectTransform::ComponentsChanged(); }
    virtual ~ILayoutElement() { RectTransform::ComponentsChanged(); }
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// The rebuild calls SetLayoutHorizontal after the horizontal inputs of the whole tree are
// computed, and SetLayoutVertical after the vertical ones.
struct ILayoutController {
    ILayoutController() { RectTransform::ComponentsChanged(); }
    virtual ~ILayoutController() { RectTransform::ComponentsChanged(); }
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers of their own rect run before those that place children.
    virtual bool controlsSelf() const { return false; }
};

// An enabled component that returns true makes the parent's layout group pass over its object.
struct ILayoutIgnorer {
    ILayoutIgnorer() { RectTransform::ComponentsChanged(); }
    virtual ~ILayoutIgnorer() { RectTransform::ComponentsChanged(); }
    virtual bool ignoreLayout() const = 0;
};

// Overrides the sizes of its object value by value. With the default priority 1 a min width of 50
// beats a group's 120 at priority 0, although it is smaller; a value left at -1 lets the group's
// through.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return _ignore; }
    // The layout version is enough here, as groups gather their children anew in each horizontal
    // input pass.
    void set_ignoreLayout(bool v) { _ignore = v; RectTransform::BumpLayoutVersion(); }
    float minWidth() const override { return _minW; }
    float minHeight() const override { return _minH; }
    float preferredWidth() const override { return _prefW; }
    float preferredHeight() const override { return _prefH; }
    float flexibleWidth() const override { return _flexW; }
    float flexibleHeight() const override { return _flexH; }
    int layoutPriority() const override { return _priority; }
    void set_minWidth(float v) { Set(_minW, v); }
    void set_minHeight(float v) { Set(_minH, v); }
    void set_preferredWidth(float v) { Set(_prefW, v); }
    void set_preferredHeight(float v) { Set(_prefH, v); }
    void set_flexibleWidth(float v) { Set(_flexW, v); }
    void set_flexibleHeight(float v) { Set(_flexH, v); }
    void set_layoutPriority(int v) { _priority = v; RectTransform::BumpLayoutVersion(); }
    // Disabled components stay in the cached lists and are filtered when read, so switching this
    // one needs no list rebuild.
    void OnEnable() override { RectTransform::BumpLayoutVersion(); }
    void OnDisable() override { RectTransform::BumpLayoutVersion(); }

private:
    // An unchanged value returns early and so does not trigger layout work.
    void Set(float& f, float v) {
        if (f == v) return;
        f = v;
        RectTransform::BumpLayoutVersion();
    }
    bool _ignore = false;
    // -1 means unset, so the value is left to other elements on the object.
    float _minW = -1, _minH = -1, _prefW = -1, _prefH = -1, _flexW = -1, _flexH = -1;
    int _priority = 1;
};

// Insets from the four edges. With left 10 and right 5, horizontal() is 15, the width that
// children cannot use.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Base of layout groups: gathers the active children that take part in layout.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    // Plain fields: writing them does not bump the layout version.
    // LayoutRebuilder::MarkLayoutForRebuild does that.
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    // These getters return the totals of the last input pass, padding included; before the first
    // pass they are 0.
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }
    int layoutPriority() const override { return 0; }
    // A controller switched on or off changes which canvases need layout at all.
    void OnEnable() override { RectTransform::ComponentsChanged(); }
    void OnDisable() override { RectTransform::ComponentsChanged(); }

protected:
    RectTransform* rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const { return _children; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }

    // Not owned. Filled by the horizontal input pass and read until the next one, so the children
    // must stay alive in between.
    std::vector<RectTransform*> _children;
    // Indexed by axis: 0 is width, 1 is height.
    Vector2 _totalMin{0}, _totalPreferred{0}, _totalFlexible{0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Gap between neighbours, not before the first or after the last child.
    float spacing = 0;
    // Force expand gives a child a flexible weight of at least 1, so it shares in surplus space.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // When off, the group positions the child but keeps its size.
    bool childControlWidth = true;
    bool childControlHeight = true;
    // When on, the child's local scale counts in the space it takes: 100 at scale 0.5 uses 50.
    bool childScaleWidth = false;
    bool childScaleHeight = false;

protected:
    // Axis 0 is width and 1 is height; isVertical is the group's direction. Comparing the two
    // decides between adding children up and overlaying their extents.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

// Widths add up along axis 0; on axis 1 the children share the same vertical band, so the tallest
// sets the height.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Heights add up along axis 1, and the widest child sets the width.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Sizes its own rect to the layout sizes of its object (usually a group's totals).
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    // Unconstrained leaves that axis of the rect untouched.
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    // A group on the same object reads the rect size when placing children, so this controller has
    // to run before it.
    bool controlsSelf() const override { return true; }
    void OnEnable() override { RectTransform::ComponentsChanged(); }
    void OnDisable() override { RectTransform::ComponentsChanged(); }
};

namespace LayoutUtility {
// These return 0 for a null rect or when no element has an opinion. The preferred size is never
// below the minimum.
float GetMinSize(RectTransform* rect, int axis);
float GetPreferredSize(RectTransform* rect, int axis);
float GetFlexibleSize(RectTransform* rect, int axis);
// All three at once.
void GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
}  // namespace LayoutUtility

class LayoutRebuilder {
public:
    // Runs every layout element and controller under `root` (inclusive), now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // False when the tree has no layout controller (nothing to do).
    static bool RebuildTree(Transform* root);
    // The argument is unused: the version is global, not kept per rect.
    static void MarkLayoutForRebuild(RectTransform*) { RectTransform::BumpLayoutVersion(); }
};

}  // namespace engine
