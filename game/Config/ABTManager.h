#pragma once
// A/B groups: which groups this user is in (each draw made once and kept in the player
// preferences), the resolved A/B values, and the overrides of the user's groups written
// into the loaded configuration-model records.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Config/Model/CMABTGroup.h"
#include "game/Config/Model/CMABTOverride.h"

namespace Quobix::Config {

class ABTManager {
public:
    static inline const std::string ABTGroupPlayerPrefKey = "quobix:abt:group:{0}";

    // The whole A/B step; needs both configuration managers initialised.
    static void Init(bool verbose);
    // The resolved value, or empty text (warned) when there is none.
    static std::string GetValue(const std::string& valueId);

    static bool Initialised();
    static const std::map<std::string, std::shared_ptr<Model::CMABTGroup>>& UserActiveGroups();
    static const std::vector<std::string>& UserActiveGroupIds();
    static const std::map<std::string, std::string>& Values();
    static const std::map<std::string, std::shared_ptr<Model::CMABTOverride>>& UserActiveOverrides();
    static bool Verbose();

    // What the device is: the engine's language name and the platform ("android": this
    // build stands in for the phone). Tests replace it, and the draw.
    struct Device {
        std::string language;
        std::string platform;
    };
    static Device CurrentDevice();
    static void SetDevice(std::optional<Device> device);
    // A uniform draw in [0, 1]; the engine's generator unless a test sets one.
    static void SetDraw(std::function<float()> draw);

    struct GroupReport {
        std::string id;
        bool member = false;
        std::string draw;  // "new" or "stored"
    };
    static const std::vector<GroupReport>& ReportGroups();
    static const std::vector<std::string>& ReportOverrides();

    static void Reset();
};

}  // namespace Quobix::Config
