#pragma once
// A scroll view that can sit inside others: a drag along an axis it does not scroll goes
// to the enclosing scroll views (a vertical list inside a horizontal pager lets the pager
// swipe).
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace Quobix::UI {

class QixNestedScrollRect : public engine::ScrollRect {
public:
    template <class H>
    struct Handler {
        engine::Ref<engine::Component> owner;
        H* handler = nullptr;
    };

    // How many enclosing objects with drag handlers receive handed-over drags.
    int maxPropagationLevel = 1;
    std::vector<Handler<engine::IDragHandler>> dragHandlers;
    std::vector<Handler<engine::IInitializePotentialDragHandler>> initialisePotentialDragHandlers;
    std::vector<Handler<engine::IBeginDragHandler>> beginDragHandlers;
    std::vector<Handler<engine::IEndDragHandler>> endDragHandlers;
    bool propagate = false;
    bool interactable = true;

    void Awake() override;
    void GatherParentScrollRects();
    template <class H>
    static bool AddComponentToList(std::vector<Handler<H>>& list, engine::GameObject* source);

    void PropagateInitializePotentialDrag(engine::PointerEventData& e);
    void PropagateOnBeginDrag(engine::PointerEventData& e);
    void PropagateOnDrag(engine::PointerEventData& e);
    void PropagateOnEndDrag(engine::PointerEventData& e);

    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

template <class H>
bool QixNestedScrollRect::AddComponentToList(std::vector<Handler<H>>& list, engine::GameObject* source) {
    if (!source) return false;
    for (const auto& c : source->components())
        if (auto* h = dynamic_cast<H*>(c.get())) {
            list.push_back({engine::Ref<engine::Component>(c.get()), h});
            return true;
        }
    return false;
}

}  // namespace Quobix::UI
