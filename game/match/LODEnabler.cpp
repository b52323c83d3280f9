#include "game/match/LODEnabler.h"

#include "engine/motion/LODGroup.h"

void LODEnabler::Awake() {
    m_lod = GetComponent<engine::LODGroup>();
    if (m_lod) m_lod->set_enabled(false);
    enableLod = false;
}

void LODEnabler::OnBecameVisible() {
    engine::LODGroup* lod = m_lod.get();
    if (!lod) return;
    // The level kept from the last time it was seen may be stale: pick it afresh, so an
    // object seen coarse once, then hidden, is not left coarse for good.
    lod->ManualUpdate();
    if (lod->CurrentLevel() <= 1) {
        lod->set_enabled(true);
        enableLod = true;
    }
}

void LODEnabler::OnBecameInvisible() {
    if (m_lod) m_lod->set_enabled(false);
    enableLod = false;
}
