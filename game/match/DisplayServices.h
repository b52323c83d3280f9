#pragma once
// The analytics facade and canvas-group helpers of the match screens.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/QuobixServiceLocator.h"

namespace DisplayServices {

inline AnalyticsController* Analytics() { return QuobixServiceLocator::Analytics(); }

}  // namespace DisplayServices

#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"

namespace DisplayServices {

// Canvas-group alpha, read and written whichever way the group offers it.
template <class G>
float GroupAlpha(const G* g) {
    if constexpr (requires { g->alpha(); }) return g->alpha();
    else return g->alpha;
}
template <class G>
void SetGroupAlpha(G* g, float a) {
    if constexpr (requires { g->set_alpha(a); }) g->set_alpha(a);
    else g->alpha = a;
}
template <class G>
void SetGroupInteractable(G* g, bool on) {
    if constexpr (requires { g->set_interactable(on); }) g->set_interactable(on);
    else g->interactable = on;
}
template <class G>
void SetGroupBlocksRaycasts(G* g, bool on) {
    if constexpr (requires { g->set_blocksRaycasts(on); }) g->set_blocksRaycasts(on);
    else g->blocksRaycasts = on;
}
// A fade of a canvas group's alpha, bound to the group.
inline engine::Tween FadeGroup(engine::CanvasGroup* g, float end, float duration) {
    engine::Ref<engine::CanvasGroup> ref(g);
    return engine::TweenProperty<float>(
        g, [ref] { return ref ? GroupAlpha(ref.get()) : 0.f; },
        [ref](const float& a) {
            if (ref) SetGroupAlpha(ref.get(), a);
        },
        end, duration);
}

// A button group out of sight and out of reach; with `blocks` it also lets taps through.
inline void HideGroup(engine::CanvasGroup* g, bool blocks) {
    if (!g) return;
    SetGroupAlpha(g, 0.f);
    SetGroupInteractable(g, false);
    if (blocks) SetGroupBlocksRaycasts(g, false);
}

// Fades a button group in after `delay`, then lets it take taps.
inline void RevealGroup(engine::CanvasGroup* g, float delay, bool blocks) {
    if (!g) return;
    engine::Ref<engine::CanvasGroup> ref(g);
    FadeGroup(g, 1.f, 0.2f).SetDelay(delay).OnComplete([ref, blocks] {
        if (!ref) return;
        SetGroupInteractable(ref.get(), true);
        if (blocks) SetGroupBlocksRaycasts(ref.get(), true);
    });
}

}  // namespace DisplayServices

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace DisplayServices {

// Result screens: the title slides up from its place half a second after the screen opens.
void SlideTitleIn(engine::Text* title);
// The battle royale's and the speed run's end buttons: the event offer when the treasure
// event runs and a rewarded video is ready, else the continue buttons, after `delay`.
void RevealEndButtons(engine::CanvasGroup* eventGroup, engine::CanvasGroup* continueGroup, float delay);
// The doubled-reward continue button in place of the plain one, counted as shown.
void ShowDoubleReward(engine::GameObject* rewarded, engine::GameObject* normal, bool doubled);

}  // namespace DisplayServices
