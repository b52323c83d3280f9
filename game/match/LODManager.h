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
    void RegisterLOD(engine::LODGroup* lod) { lodList.emplace_back(lod); }
    // Level-of-detail components created from now on get their enabler and register.
    static void InstallHook();
};
