#pragma once
// The kit stand-in's settings, read from a JSON file (--kit FILE; the game ships
// content/kit/KitSettings.json):
//
//   {
//     "initDelaySeconds": 1.0,            // or "never": initialisation never finishes
//     "hasCachedRemoteItems": false,      // a cached copy of the items exists from a past run
//     "remoteItems": { "GeneralConfig": { "UseLiveOpsFeatures": false } },
//     "cohort": "default",
//     "gamesPlayed": 3, "appLaunches": 5, // optional: start the persistent counters here
//     "rewardedVideo": { "default": { "available": true, "outcome": "completed", "latencySeconds": 0.5 },
//                        "placements": { "double_gold": { "outcome": "skipped" } },
//                        "script": ["completed", "closedEarly", "none"],
//                        "windowedSeconds": 5 },
//     "interstitial": { "default": { ... }, "placements": { ... } },
//     "banner": { "available": true, "height": 50 },
//     "consentApplies": false
//   }
//
// A "script" lists the answers of the next shows of that format in turn, whatever their
// placement: "completed", "closedEarly" (or "skipped"), "failed", or "none" (no ad ready:
// the availability check says no and the show fails). Once it is used up the placement
// settings answer again.
//
// Every key is optional; a bad value is logged and its default kept.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kit {

enum class AdOutcome { Completed, Skipped, Failed };
const char* AdOutcomeName(AdOutcome o);

struct AdPlacementSettings {
    bool available = true;
    AdOutcome outcome = AdOutcome::Completed;
    double latencySeconds = 0.5;  // engine (unscaled) seconds until the outcome, headless
};

struct ScriptedAd {
    bool available = true;
    AdOutcome outcome = AdOutcome::Completed;
};

struct AdFormatSettings {
    AdPlacementSettings defaults;
    std::vector<ScriptedAd> script;
    std::map<std::string, AdPlacementSettings> placements;  // a placement not listed takes the defaults
    const AdPlacementSettings& For(const std::string& placement) const;
};

struct KitSettings {
    std::optional<double> initDelaySeconds = 1.0;  // nullopt: never
    bool hasCachedRemoteItems = false;
    nlohmann::json remoteItems = nlohmann::json::object();
    std::string cohort = "default";
    std::optional<int> gamesPlayed;
    std::optional<int> appLaunches;
    AdFormatSettings rewardedVideo;
    AdFormatSettings interstitial;
    double windowedVideoSeconds = 5;  // the countdown of a rewarded video shown in a window
    bool bannerAvailable = true;
    float bannerHeight = 50;
    bool consentApplies = false;

    // Settings from JSON text; problems are logged and leave their defaults.
    static KitSettings FromJson(const nlohmann::json& doc, const std::string& source = "kit settings");
    // From a file; a missing or malformed file gives the defaults (logged).
    static KitSettings Load(const std::string& path, bool* ok = nullptr);
};

}  // namespace kit
