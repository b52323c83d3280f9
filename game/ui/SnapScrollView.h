#pragma once
// Turns a horizontal scroll view into a carousel that comes to rest on one element: the
// nearest where the drag left the content, or one further when the drag was long enough.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class ScrollRect;
}

namespace Quobix::UI {

// A card of the carousel: the content's anchored x that centres it in the view.
class SnapScrollViewElement : public engine::MonoBehaviour {
public:
    int XPosition() const { return _xPosition; }
    void SetXPosition(int xPos) { _xPosition = xPos; }

private:
    int _xPosition = 0;
};

class SnapScrollView : public engine::MonoBehaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    using IntEvent = engine::Event<int>;

    float sensitivity = 30;
    // Raised with the element settled on, at the drag's end (also when unchanged).
    IntEvent OnElementHighlighted;

    void Awake() override;
    void OnEnable() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    // Nearest element to a content position; the earlier one on a tie; -1 with none.
    int GetClosestElement(float position) const;

    int currentIndex() const { return _currentIndex; }
    const std::vector<engine::Ref<SnapScrollViewElement>>& elements() const { return _elementsList; }

private:
    engine::Ref<engine::ScrollRect> _scrollView;
    float _startDragPosition = 0;
    float _endDragPosition = 0;
    int _currentIndex = 0;
    std::vector<engine::Ref<SnapScrollViewElement>> _elementsList;
};

}  // namespace Quobix::UI
