/*
 * Keeps the level-of-detail components in one list and their enablers in a second, matched by
 * index, and each frame updates by hand those whose enabler flag is set. Awake installs the
 * creation hook that fills both lists.
 */
#include "game/match/LODManager.h"

#include "engine/motion/LODGroup.h"
#include "game/match/LODEnabler.h"

void LODManager::InstallHook() {
    engine::LODGroup::onCreated = [](engine::LODGroup* lod) {
        // The enabler is added before registering, so that RegisterLOD finds it and can store it
        // beside the component.
        if (!lod->GetComponent<LODEnabler>()) lod->gameObject()->AddComponent<LODEnabler>();
        if (Instance) Instance->RegisterLOD(lod);
    };
}

void LODManager::Awake() {
    Instance.Set(this);
    InstallHook();
}

void LODManager::RegisterLOD(engine::LODGroup* lod) {
    lodList.emplace_back(lod);
    _enablers.emplace_back(lod ? lod->GetComponent<LODEnabler>() : nullptr);
}

void LODManager::Update() {
    // lodList is public and may grow without RegisterLOD; the new slots start empty and are filled
    // below.
    if (_enablers.size() != lodList.size()) _enablers.resize(lodList.size());
    for (size_t i = 0; i < lodList.size(); ++i) {
        auto* enabler = static_cast<LODEnabler*>(_enablers[i].get());
        if (!enabler) {
            // Not found yet (added by hand, or added after the component registered).
            engine::LODGroup* lod = lodList[i].get();
            if (!lod) continue;  // destroyed entries stay in the list and are skipped
            enabler = lod->GetComponent<LODEnabler>();
            _enablers[i] = enabler;
            if (!enabler) continue;
        }
        if (!enabler->enableLod) continue;
        if (engine::LODGroup* lod = lodList[i].get()) lod->ManualUpdate();
    }
}
