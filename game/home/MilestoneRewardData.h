#pragma once
// What a milestone of the live event's counter pays: experience (type 0, `RawData` the
// amount, `Icon` its picture's name) or a skin (type 1, `RawData` the skin's index).
#include <string>

namespace UI::Totalizer {

struct MilestoneRewardData {
    static constexpr int EXPERIENCE = 0;
    static constexpr int SKIN = 1;
    std::string Id;
    int Type = EXPERIENCE;
    int RawData = 0;
    std::string Icon;
};

}  // namespace UI::Totalizer
