#pragma once
// Runs the level-of-detail choice once per frame for the objects a camera sees, in place
// of one per-frame step per object.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

#include "engine/motion/LODGroup.h"

class LODManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<LODManager> Instance;
    std::vector<engine::Ref<engine::LODGroup>> lodList;

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }
    void Update() override;
    void RegisterLOD(engine::LODGroup* lod);
    // Level-of-detail components created from now on get their enabler and register.
    static void InstallHook();

private:
    // The enabler of each entry of lodList, found once: the frame's walk of a city's
    // buildings reads one flag per entry instead of searching each object's components.
    std::vector<engine::Ref<engine::Component>> _enablers;
};
