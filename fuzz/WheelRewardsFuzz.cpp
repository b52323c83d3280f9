// The remote wheel slices and event milestones as the wheel and the counter read them: a
// model document, then every picture name it gives looked up under "Event/Textures/". A
// name that is not a plain file name must never reach the disk.
#include <cstdlib>
#include <string>

#include "fuzz/Harness.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/Model/CMReward.h"
#include "game/Config/Model/CMWheelReward.h"
#include "game/home/WheelUtils.h"

namespace {
void Look(const std::string& name) {
    using Quobix::Wheel::WheelUtils;
    const int before = WheelUtils::SpriteLoads();
    WheelUtils::LoadEventSprite(name);
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
    if (!plain && WheelUtils::SpriteLoads() != before) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    using namespace Quobix::Config;
    if (!ConfigModelManager::ProcessConfigModelData(fuzz::Text(data, size))) return 0;
    for (const auto& row : ConfigModelManager::GetConfigModel<Model::CMWheelReward>().Rows())
        if (row) Look(row->icon);
    for (const auto& row : ConfigModelManager::GetConfigModel<Model::CMReward>().Rows())
        if (row) Look(row->rewardIcon);
    return 0;
}
