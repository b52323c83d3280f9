#pragma once
// Overlay over the home screen while the remote configuration loads at the first visit.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

class HomeLoadingPanel : public engine::MonoBehaviour {
public:
    static HomeLoadingPanel* Instance() { return _instance.get(); }

    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Awake() override;
    void OnDestroy() override;
    void Show();
    void Hide();

private:
    static inline engine::Ref<HomeLoadingPanel> _instance;
};
