#pragma once
// The collected state of the live event's milestones, kept in the player preferences:
// "UNLOCKED_" + milestone id per milestone and "TOT_HAS_SAVE" once anything was saved.
#include <string>

namespace UI::Totalizer {
class Totalizer;
}

namespace Ombrelt::UI::Totalizer {

class TotalizerData {
public:
    static constexpr const char* hasSaveKey = "TOT_HAS_SAVE";
    static constexpr const char* unlockedKeyPrefix = "UNLOCKED_";
    static constexpr const char* TotsVer = "TOTS_VER";

    static void Save(const ::UI::Totalizer::Totalizer& totalizer);
    static bool GetCollected(const std::string& milestoneId);
    static bool HasSave();
    // Versioning of the save; nothing in the game calls these.
    static bool ShouldReset(int version);
    static void SetVersion(int version);
    static void Reset(const ::UI::Totalizer::Totalizer& totalizer);
};

}  // namespace Ombrelt::UI::Totalizer
