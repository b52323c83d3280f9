#pragma once
// A nested scroll view that pages through its content's children: after a drag it snaps to
// a page and reports the change through SnapStart (old, new) and SnapEnd (index).
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/QixNestedScrollRect.h"

namespace Quobix::UI {

using SnapEventStartHandler = engine::Event<int, int>;  // oldItemIndex, newItemIndex
using SnapEventEndHandler = engine::Event<int>;         // itemIndex

class QixSnapScrollRect : public QixNestedScrollRect {
public:
    float snapAnimationTime = 0.5f;
    engine::Ease snapAnimationEaseType = engine::Ease::OutQuad;
    // Fraction of a page a drag must cover to page in its direction; 0 or less: nearest page.
    float snapThreshold = 0;
    SnapEventStartHandler SnapStart;
    SnapEventEndHandler SnapEnd;
    int axis = 0;  // 0 horizontal, 1 vertical
    int itemCount = 0;
    float normalizedStep = 0;
    float dragHorizontalNormalizedPosition = 0;

    bool Animate() const { return _animate; }
    void set_Animate(bool on) { _animate = on; }
    int ItemIndex() const { return _itemIndex; }
    void set_ItemIndex(int i) { SetItemIndex(i); }
    int InitialItemIndex() const { return _itemIndex; }
    void set_InitialItemIndex(int i) { SetInitialItemIndex(i); }
    bool snapping() const { return static_cast<bool>(_snap); }

    void Awake() override;
    void Start() override;
    // Counts the pages again (the content's children).
    void RefreshItems();

    void SetItemIndex(int itemIndex);
    void SetInitialItemIndex(int itemIndex);
    void DispatchSnapStartEvent(int newItemIndex);
    void DispatchSnapEndEvent();
    void OnSnapAnimationComplete();
    // The page a drag ending at normalised position p (started at p0) lands on.
    int ChoosePage(float p, float p0) const;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    int NearestPage(float p) const;
    bool _animate = true;
    int _itemIndex = -1;
    int _snapTarget = -1;
    engine::Tween _snap;
};

}  // namespace Quobix::UI
