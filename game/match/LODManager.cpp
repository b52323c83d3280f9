#include "game/match/LODManager.h"

#include "engine/motion/LODGroup.h"
#include "game/match/LODEnabler.h"

void LODManager::InstallHook() {
    engine::LODGroup::onCreated = [](engine::LODGroup* lod) {
        if (!lod->GetComponent<LODEnabler>()) lod->gameObject()->AddComponent<LODEnabler>();
        if (Instance) Instance->RegisterLOD(lod);
    };
}

void LODManager::Awake() {
    Instance.Set(this);
    InstallHook();
}

void LODManager::Update() {
    for (const auto& ref : lodList) {
        engine::LODGroup* lod = ref.get();
        if (!lod) continue;  // destroyed entries stay in the list and are skipped
        LODEnabler* enabler = lod->GetComponent<LODEnabler>();
        if (enabler && enabler->enableLod) lod->ManualUpdate();
    }
}
