/*
 * Keeps the collected flags as one preference per milestone, keyed by its id, plus a marker that a
 * save exists.
 */
#include "game/home/TotalizerData.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/PlayerPrefsSp.h"
#include "game/home/Milestone.h"
#include "game/home/Totalizer.h"

namespace Ombrelt::UI::Totalizer {

// Empty entries in the milestone list are skipped, and the marker is set even when the list holds
// none.
void TotalizerData::Save(const ::UI::Totalizer::Totalizer& totalizer) {
    for (const auto& m : totalizer.milestones)
        if (m) PlayerPrefsSp::SetBool(unlockedKeyPrefix + m->MilestoneId(), m->Collected());
    PlayerPrefsSp::SetBool(hasSaveKey, true);
}

// True needs both GetBool's own result and the value it fills in, which starts out false.
bool TotalizerData::GetCollected(const std::string& milestoneId) {
    bool collected = false;
    return PlayerPrefsSp::GetBool(unlockedKeyPrefix + milestoneId, collected) && collected;
}

bool TotalizerData::HasSave() {
    bool saved = false;
    return PlayerPrefsSp::GetBool(hasSaveKey, saved) && saved;
}

bool TotalizerData::ShouldReset(int version) {
    return !engine::PlayerPrefs::HasKey(TotsVer) || engine::PlayerPrefs::GetInt(TotsVer, 0) < version;
}

void TotalizerData::SetVersion(int version) { engine::PlayerPrefs::SetInt(TotsVer, version); }

void TotalizerData::Reset(const ::UI::Totalizer::Totalizer&) { PlayerPrefsSp::SetBool(hasSaveKey, false); }

}  // namespace Ombrelt::UI::Totalizer
