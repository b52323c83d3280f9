/*
 * Decides whether an A/B group is open now and whether the device belongs to its audience, and
 * describes the record to reflection. CheckActive tests the switch, the dates, the configuration
 * version and the time zone, and stops at the first that fails; CheckUser compares language and
 * platform with the group's lists. Neither changes the record. The clock, version, time zone and
 * device are read anew on each call, so the answer can differ from one call to the next.
 */
#include "game/Config/Model/CMABTGroup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "game/Config/ABTManager.h"
#include "game/Config/ConfigManager.h"

namespace Quobix::Config::Model {

using Quobix::Reflection::ParameterInfo;
using Quobix::Reflection::TypeBuilder;
using Quobix::Reflection::TypeInfo;
using Quobix::Reflection::Value;
using Quobix::Reflection::ValueType;

namespace {
std::string Full(const char* name) { return std::string("Quobix.Config.Model.") + name; }
// A missing first argument, or one that is not a bool, counts as false, which matches the default
// registered for "verbose".
bool FlagOf(const std::vector<Value>& args) {
    const bool* b = args.empty() ? nullptr : std::get_if<bool>(&args[0]);
    return b && *b;
}
// Trims and lowercases so that hand-typed entries compare equal. For " EN " the first kept index
// is 1 and the last 2, so two characters remain and the result is "en"; text of blanks alone gives
// an empty string.
std::string Clean(const std::string& text) {
    std::string s = text;
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
    // The cast matters because tolower is undefined for the negative values a plain char can have
    // for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Compares whole entries: "en" does not match "en-us". An empty list matches nothing, so callers
// test for emptiness first to let it mean no restriction.
bool Listed(const std::vector<std::string>& list, const std::string& name) {
    const std::string want = Clean(name);
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return Clean(e) == want; });
}

void Refuse(bool verbose, const std::string& text) {
    if (verbose) engine::Log::Info(text);
}
}  // namespace

bool CMABTGroup::CheckActive(bool verbose) const {
    if (!active) {
        Refuse(verbose, "[CMABTGroup.CheckActive] group " + id + " is not active");
        return false;
    }
    // Read once, so both dates are compared with the same instant.
    const engine::DateTime now = engine::DateTime::UtcNow();
    // ISO 8601; an offset is converted to UTC and no zone reads as UTC. A date that does
    // not parse cannot be honoured, so the group stays off rather than on for ever.
    auto bound = [&](const std::string& text, const char* which) -> std::optional<engine::DateTime> {
        auto d = engine::DateTime::ParseAsUtc(text);
        if (!d)
            engine::Log::Warning("[CMABTGroup.CheckActive] group " + id + " " + which + " date " + text +
                                 " does not parse; the group is not active");
        return d;
    };
    if (!startDate.empty()) {
        auto start = bound(startDate, "start");
        if (!start) return false;
        // An instant equal to the start or the end still counts as inside; an empty date leaves
        // that side open.
        if (now < *start) {
            Refuse(verbose, "[CMABTGroup.CheckActive] group " + id + " start date " + startDate + " is in the future");
            return false;
        }
    }
    if (!endDate.empty()) {
        auto end = bound(endDate, "end");
        if (!end) return false;
        if (now > *end) {
            Refuse(verbose, "[CMABTGroup.CheckActive] group " + id + " end date " + endDate + " is in the past");
            return false;
        }
    }
    const int version = ConfigManager::Version();
    // Both limits are inclusive: with 10 to 20, versions 10 and 20 pass and 21 is refused. Zero
    // does not mean unlimited, so a record left at the defaults 0 and 0 passes for version 0
    // alone.
    if (version < minConfigVersion || version > maxConfigVersion) {
        Refuse(verbose, "[CMABTGroup.CheckActive] config version " + std::to_string(version) +
                            " is not within group " + id + " version range");
        return false;
    }
    if (filterTimeZone) {
        // The offset is in hours with a fraction, while the limits are whole numbers: an offset of
        // 5.5 is refused with a maximum of 5 and passes with 6.
        const double offset = engine::DateTime::LocalUtcOffset().TotalHours();
        if (offset < minTimeZone || offset > maxTimeZone) {
            Refuse(verbose, "[CMABTGroup.CheckActive] user time zone " + std::to_string(offset) +
                                " is not within group " + id + " time zone range");
            return false;
        }
    }
    return true;
}

bool CMABTGroup::CheckUser(bool verbose) const {
    const auto device = Quobix::Config::ABTManager::CurrentDevice();
    if (!languages.empty() && !Listed(languages, device.language)) {
        Refuse(verbose, "[CMABTGroup.CheckUser] user language " + Clean(device.language) + " is not in group " + id +
                            " language list");
        return false;
    }
    if (!platforms.empty() && !Listed(platforms, device.platform)) {
        Refuse(verbose, "[CMABTGroup.CheckUser] user platform " + Clean(device.platform) + " is not in group " + id +
                            " platform list");
        return false;
    }
    return true;
}

// Built on the first call and shared afterwards. The quoted names are what reflection knows the
// members by, so renaming a member must leave its text alone. Both checks are also registered as
// methods, with "verbose" false by default.
const TypeInfo& CMABTGroup::StaticType() {
    static const TypeInfo type =
        TypeBuilder<CMABTGroup>("CMABTGroup", Full("CMABTGroup"))
            .Field("id", &CMABTGroup::id)
            .Field("active", &CMABTGroup::active)
            .Field("rolloutPercentage", &CMABTGroup::rolloutPercentage)
            .Field("startDate", &CMABTGroup::startDate)
            .Field("endDate", &CMABTGroup::endDate)
            .Field("minConfigVersion", &CMABTGroup::minConfigVersion)
            .Field("maxConfigVersion", &CMABTGroup::maxConfigVersion)
            .Field("languages", &CMABTGroup::languages)
            .Field("platforms", &CMABTGroup::platforms)
            .Field("filterTimeZone", &CMABTGroup::filterTimeZone)
            .Field("minTimeZone", &CMABTGroup::minTimeZone)
            .Field("maxTimeZone", &CMABTGroup::maxTimeZone)
            .Method("CheckActive", ValueType::Bool, {ParameterInfo{"verbose", ValueType::Bool, Value(false)}},
                    [](CMABTGroup& g, const std::vector<Value>& a) { return Value(g.CheckActive(FlagOf(a))); })
            .Method("CheckUser", ValueType::Bool, {ParameterInfo{"verbose", ValueType::Bool, Value(false)}},
                    [](CMABTGroup& g, const std::vector<Value>& a) { return Value(g.CheckUser(FlagOf(a))); })
            .Build();
    return type;
}

}  // namespace Quobix::Config::Model
