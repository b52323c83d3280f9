/*
 * Turns a JSON document into kit settings by starting from the built-in defaults and overwriting
 * only what is present and valid. Load reads and parses the file, FromJson walks the top-level
 * keys, and Reader checks single values and the nested ad sections. A bad value costs only itself:
 * it is logged with its key path and the rest is still read. Afterwards the ad code looks up a
 * placement's settings through For.
 */
#include "kit/KitSettings.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace kit {

const char* AdOutcomeName(AdOutcome o) {
    switch (o) {
        case AdOutcome::Completed: return "completed";
        case AdOutcome::Skipped: return "skipped";
        case AdOutcome::Failed: return "failed";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Returns a whole record, with no merging here, since FromJson has already filled a listed
// placement from the defaults. The reference points into this object and lasts only as long as the
// entry does.
const AdPlacementSettings& AdFormatSettings::For(const std::string& placement) const {
    auto it = placements.find(placement);
    return it == placements.end() ? defaults : it->second;
}

namespace {

// Longest wait or delay the settings may ask for.
constexpr double MAX_SECONDS = 3600;

// Its checks share one contract: a missing key is silent, a wrong value is reported through Bad,
// and in both cases the output keeps what it held before the call.
struct Reader {
    std::string source;
    void Bad(const std::string& key, const std::string& expected, const nlohmann::json& got) const {
        engine::Log::Warning("[Kit] " + source + ": " + key + " should be " + expected + ", got " + got.dump() +
                             "; default kept");
    }
    void Bool(const nlohmann::json& o, const char* key, const std::string& path, bool& out) const {
        if (!o.contains(key)) return;
        if (o[key].is_boolean()) out = o[key].get<bool>();
        else Bad(path + key, "true or false", o[key]);
    }
    void Number(const nlohmann::json& o, const char* key, const std::string& path, double& out, double min,
                double max = MAX_SECONDS) const {
        if (!o.contains(key)) return;
        // Both bounds are inclusive and nothing is clamped: with the usual limit 3600 is taken,
        // while 3600.5 is reported and ignored. The type test comes first because get would throw
        // on a string.
        if (o[key].is_number() && o[key].get<double>() >= min && o[key].get<double>() <= max) out = o[key].get<double>();
        else Bad(path + key, ("a number from " + nlohmann::json(min).dump() + " to " + nlohmann::json(max).dump()).c_str(),
                 o[key]);
    }
    void Placement(const nlohmann::json& o, const std::string& path, AdPlacementSettings& p) const {
        if (!o.is_object()) {
            Bad(path, "an object", o);
            return;
        }
        Bool(o, "available", path + ".", p.available);
        Number(o, "latencySeconds", path + ".", p.latencySeconds, 0.0);
        if (o.contains("outcome")) {
            const auto& v = o["outcome"];
            // A value that is not a string becomes empty text, which matches no outcome and so
            // ends in the warning.
            std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s == "completed") p.outcome = AdOutcome::Completed;
            else if (s == "skipped") p.outcome = AdOutcome::Skipped;
            else if (s == "failed") p.outcome = AdOutcome::Failed;
            else Bad(path + ".outcome", "\"completed\", \"skipped\" or \"failed\"", v);
        }
    }
    void Format(const nlohmann::json& o, const char* key, AdFormatSettings& f) const {
        if (!o.contains(key)) return;
        const auto& j = o[key];
        if (!j.is_object()) {
            Bad(key, "an object", j);
            return;
        }
        // The defaults must be read before the placements, which start as copies of them. With a
        // default latency of 2 and a placement that names only the outcome "skipped", that
        // placement gets latency 2 and the skipped outcome.
        if (j.contains("default")) Placement(j["default"], std::string(key) + ".default", f.defaults);
        if (j.contains("script")) {
            const auto& list = j["script"];
            if (!list.is_array()) {
                Bad(std::string(key) + ".script", "a list of answers", list);
            } else {
                // An unknown answer is left out rather than replaced, so later ones move up:
                // "completed", "maybe", "none" yields two answers, and the second show gets
                // "none".
                for (const auto& v : list) {
                    const std::string a = v.is_string() ? v.get<std::string>() : "";
                    if (a == "completed") f.script.push_back({true, AdOutcome::Completed});
                    else if (a == "closedEarly" || a == "skipped") f.script.push_back({true, AdOutcome::Skipped});
                    else if (a == "failed") f.script.push_back({true, AdOutcome::Failed});
                    else if (a == "none") f.script.push_back({false, AdOutcome::Failed});
                    else Bad(std::string(key) + ".script[]", "\"completed\", \"closedEarly\", \"failed\" or \"none\"", v);
                }
            }
        }
        if (j.contains("placements")) {
            if (!j["placements"].is_object()) {
                Bad(std::string(key) + ".placements", "an object", j["placements"]);
            } else {
                for (auto it = j["placements"].begin(); it != j["placements"].end(); ++it) {
                    AdPlacementSettings p = f.defaults;  // a placement overrides the defaults it names
                    Placement(it.value(), std::string(key) + ".placements." + it.key(), p);
                    f.placements[it.key()] = p;
                }
            }
        }
    }
};

}  // namespace

KitSettings KitSettings::FromJson(const nlohmann::json& doc, const std::string& source) {
    KitSettings s;
    Reader r{source};
    if (!doc.is_object()) {
        engine::Log::Error("[Kit] " + source + " is not a JSON object; built-in defaults used");
        return s;
    }
    if (doc.contains("initDelaySeconds")) {
        const auto& v = doc["initDelaySeconds"];
        // An explicit null means the same as "never" and clears the delay, whereas a missing key
        // keeps the default of one second.
        if (v.is_null() || (v.is_string() && v.get<std::string>() == "never")) s.initDelaySeconds.reset();
        else if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= MAX_SECONDS) s.initDelaySeconds = v.get<double>();
        else r.Bad("initDelaySeconds", "a number of seconds or \"never\"", v);
    }
    r.Bool(doc, "hasCachedRemoteItems", "", s.hasCachedRemoteItems);
    if (doc.contains("remoteItems")) {
        const auto& items = doc["remoteItems"];
        if (!items.is_object()) {
            r.Bad("remoteItems", "an object of record type names", items);
        } else {
            for (auto it = items.begin(); it != items.end(); ++it) {
                // Items are checked one by one, so a malformed item is skipped without losing its
                // neighbours. Field names and values inside an item are not checked here.
                if (it.value().is_object()) s.remoteItems[it.key()] = it.value();
                else r.Bad("remoteItems." + it.key(), "an object of field names", it.value());
            }
        }
    }
    if (doc.contains("cohort")) {
        if (doc["cohort"].is_string()) s.cohort = doc["cohort"].get<std::string>();
        else r.Bad("cohort", "a string", doc["cohort"]);
    }
    // Null is treated like a missing key and leaves the count unset, so the saved counter is used.
    // An explicit 0 is a value and restarts the counter from 0.
    for (auto [key, out] : {std::pair{"gamesPlayed", &s.gamesPlayed}, std::pair{"appLaunches", &s.appLaunches}}) {
        if (!doc.contains(key) || doc[key].is_null()) continue;
        const auto& v = doc[key];
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < (1LL << 31)) *out = v.get<int>();
        else r.Bad(key, "a count", v);
    }
    r.Format(doc, "rewardedVideo", s.rewardedVideo);
    r.Format(doc, "interstitial", s.interstitial);
    // The key must be known to exist before it is indexed, because operator[] on a const JSON
    // object requires that. A section of the wrong type was already reported by Format.
    if (doc.contains("rewardedVideo") && doc["rewardedVideo"].is_object())
        r.Number(doc["rewardedVideo"], "windowedSeconds", "rewardedVideo.", s.windowedVideoSeconds, 0.0);
    if (doc.contains("banner")) {
        const auto& b = doc["banner"];
        if (!b.is_object()) {
            r.Bad("banner", "an object", b);
        } else {
            r.Bool(b, "available", "banner.", s.bannerAvailable);
            // Number writes to a double while the field is a float, so the height passes through a
            // local. It starts at the current height, so a missing or rejected value puts the same
            // 50 back.
            double h = s.bannerHeight;
            r.Number(b, "height", "banner.", h, 0.0, 2000.0);
            s.bannerHeight = static_cast<float>(h);
        }
    }
    r.Bool(doc, "consentApplies", "", s.consentApplies);
    return s;
}

KitSettings KitSettings::Load(const std::string& path, bool* ok) {
    // Cleared first so that the early returns report failure. The caller may pass null when it
    // does not need the result.
    if (ok) *ok = false;
    auto text = engine::Files::ReadText(path, engine::Files::MAX_SETTINGS_BYTES);
    if (!text) {
        engine::Log::Error("[Kit] cannot read the kit settings " + path + "; built-in defaults used");
        return KitSettings();
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        engine::Log::Error("[Kit] " + path + " is not valid JSON; built-in defaults used");
        return KitSettings();
    }
    // True means that the file held a JSON object, not that each value in it was accepted. A file
    // holding just a list parses, but gives false here and the defaults from FromJson.
    if (ok) *ok = doc.is_object();
    return FromJson(doc, path);
}

}  // namespace kit
