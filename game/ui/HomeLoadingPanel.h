#pragma once
// Overlay over the home screen while the remote configuration loads at the first visit.
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Canvas.h"

class HomeLoadingPanel : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<HomeLoadingPanel> Instance;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Awake() override;
    void OnDestroy() override;
    void Show();
    void Hide();
};
