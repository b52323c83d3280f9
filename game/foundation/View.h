/*
 * Fades a canvas group through a small state machine: Show and Hide start a Transition, and Update
 * moves the alpha each frame until the time is up. m_Visible holds the state being faded to, so it
 * changes when a fade starts, not when it ends. An override of Update has to call this one, or the
 * fade never advances.
 */
#pragma once
// A screen under a canvas group that fades in and out (scaled time), accepts input only
// when fully shown, and raises events on show, hide and the end of each fade.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/SingletonMB.h"

namespace QuobixPackages::Tech {

template <class T>
class View : public SingletonMB<T> {
public:
    using StateEvent = engine::Event<>;
    StateEvent OnHide;
    StateEvent OnShow;
    StateEvent OnTransitionFinished;
    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    engine::Ref<engine::CanvasGroup> m_Group;

    void Awake() override {
        SingletonMB<T>::Awake();
        Init();
    }

    virtual void Init() {
        m_Visible = false;
        if (auto* g = Group()) {
            g->alpha = 0.f;
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    }

    virtual void Show(const std::string& callerFilePath = "") {
        (void)callerFilePath;
        Transition(true);
        OnShow.Invoke();
    }

    virtual void Hide() {
        // A view that is already hidden starts no fade, because a fade-out begins at alpha 1 and
        // would flash it on screen. OnHide is raised either way.
        if (m_Visible) Transition(false);
        OnHide.Invoke();
    }

    void Transition(bool _Visible) {
        m_Visible = _Visible;
        m_StartTime = engine::Time::time();
        m_InTransition = true;
        m_Duration = _Visible ? m_FadeInDuration : m_FadeOutDuration;
        if (auto* g = Group()) {
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    }

    void Update() override {
        if (!m_InTransition) return;
        // A fade of no length completes at the next frame.
        float t = m_Duration > 0.f ? (engine::Time::time() - m_StartTime) / m_Duration : 1.f;
        auto* g = Group();
        if (t < 1.f) {
            // With a 0.3 second fade, 0.075 seconds in, t is 0.25: alpha is 0.25 when showing and
            // 0.75 when hiding.
            if (g) g->alpha = m_Visible ? t : 1.f - t;
            return;
        }
        // Cleared before the event, so that a listener may call Show or Hide and its new
        // transition survives.
        m_InTransition = false;
        if (g) {
            g->alpha = m_Visible ? 1.f : 0.f;
            g->interactable = m_Visible;
            g->blocksRaycasts = m_Visible;
        }
        OnTransitionFinished.Invoke();
    }

    bool IsVisible() const { return m_Visible; }
    bool InTransition() const { return m_InTransition; }

protected:
    bool m_Visible = false;
    float m_StartTime = 0.f;
    float m_Duration = 0.f;
    bool m_InTransition = false;

private:
    engine::CanvasGroup* Group() {
        if (!m_Group) {
            // Group runs every frame of a fade, so the warning is given once per view.
            if (!_warnedNoGroup)
                engine::Log::Warning("[View] " + this->name() + " has no canvas group; it cannot fade");
            _warnedNoGroup = true;
        }
        return m_Group.get();
    }
    bool _warnedNoGroup = false;
};

}  // namespace QuobixPackages::Tech
