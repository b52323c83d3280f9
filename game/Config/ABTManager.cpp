/*
 * Decides which A/B testing groups the player belongs to and applies what follows from that. Init
 * clears earlier results, checks that both configuration managers are ready, then runs three
 * passes in order: groups recall or draw a membership, values choose between group and default
 * text, and overrides are written into the config model. The later passes depend on the
 * memberships the first one leaves in the shared State, which the accessors read. Draws are kept
 * in PlayerPrefs, so a decided membership holds on later runs.
 */
#include "game/Config/ABTManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/ConfigManager.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/Model/CMABTValue.h"

namespace Quobix::Config {

using engine::Log;
using Model::CMABTGroup;
using Model::CMABTOverride;
using Model::CMABTValue;

namespace {
struct State {
    bool initialised = false;
    bool verbose = false;
    std::map<std::string, std::shared_ptr<CMABTGroup>> groups;
    std::vector<std::string> groupIds;
    std::map<std::string, std::string> values;
    std::map<std::string, std::shared_ptr<CMABTOverride>> overrides;
    // Init leaves device and draw alone, so they may be set before it; they last until their
    // setters or Reset change them.
    std::optional<ABTManager::Device> device;
    std::function<float()> draw;
    std::vector<ABTManager::GroupReport> reportGroups;
    std::vector<std::string> reportOverrides;
};
// Built on first use and never freed, so it stays usable while other static objects are being
// destroyed.
State& S() {
    static auto* s = new State();
    return *s;
}

void Verbose(const std::string& text) {
    if (S().verbose) Log::Info(text);
}

bool InitGroups() {
    auto table = ConfigModelManager::GetConfigModel<CMABTGroup>();
    if (!table) {
        Log::Warning("[ABTManager.InitGroups] missing ABTGroup config model data");
        return false;
    }
    State& s = S();
    for (const auto& group : table.Rows()) {
        Verbose("[ABTManager.ProcessGroup] processing AB testing group " + group->id);
        // Skipped before storage is touched: an inactive group makes no draw, and a membership
        // stored earlier is kept for when the group is active again.
        if (!group->CheckActive(s.verbose)) {
            Verbose("[ABTManager.ProcessGroup] group " + group->id + " is not active");
            continue;
        }
        const std::string key = ConfigUtils::Format(ABTManager::ABTGroupPlayerPrefKey, group->id);
        bool member;
        // A stored answer wins over eligibility and rollout. Raising rolloutPercentage from 10 to
        // 50 does not redraw a player already stored as 0.
        if (engine::PlayerPrefs::HasKey(key)) {
            member = engine::PlayerPrefs::GetInt(key, 0) == 1;
            Verbose(std::string(member ? "[ABTManager.ProcessGroup] user was in group "
                                       : "[ABTManager.ProcessGroup] user was  not in group ") +
                    group->id);
            s.reportGroups.push_back({group->id, member, "stored"});
        } else {
            // Drawn before the eligibility check, so an ineligible player uses up a draw too and
            // is then stored as a non-member.
            const float r = s.draw ? s.draw() : engine::Random::value();
            const bool eligible = group->CheckUser(s.verbose);
            // The draw is scaled to a percentage: 0.25 becomes 25, which a rollout of 30 admits
            // and a rollout of 25 does not.
            member = eligible && r * 100.f < group->rolloutPercentage;
            engine::PlayerPrefs::SetInt(key, member ? 1 : 0);
            engine::PlayerPrefs::Save();
            Verbose(std::string(member ? "[ABTManager.ProcessGroup] user is in group "
                                       : "[ABTManager.ProcessGroup] user is not in group ") +
                    group->id);
            s.reportGroups.push_back({group->id, member, "new"});
        }
        // Of two rows with the same id the first is kept. The map is sorted by id, while groupIds
        // keeps the table's order.
        if (member && !s.groups.count(group->id)) {
            s.groups[group->id] = group;
            s.groupIds.push_back(group->id);
        }
    }
    return true;
}

bool InitValues() {
    auto table = ConfigModelManager::GetConfigModel<CMABTValue>();
    if (!table) {
        Log::Warning("[ABTManager.InitValues] missing ABTValue config model data");
        return false;
    }
    State& s = S();
    for (const auto& value : table.Rows()) {
        if (!value->group) {
            Log::Warning("[ABTManager.InitValues] missing group for value " + value->id);
            continue;
        }
        const bool member = s.groups.count(value->group->id) > 0;
        // The group's text needs both an active value and a member; otherwise the default is used.
        // A later row with the same id replaces an earlier one.
        s.values[value->id] = value->active && member ? value->groupValue : value->defaultValue;
    }
    return true;
}

bool InitOverrides() {
    auto table = ConfigModelManager::GetConfigModel<CMABTOverride>();
    if (!table) {
        Log::Warning("[ABTManager.InitOverrides] missing ABTOverride config model data");
        return false;
    }
    State& s = S();
    for (const auto& o : table.Rows()) {
        if (!o->active) continue;
        if (!o->group) {
            Log::Warning("[ABTManager.InitOverrides] missing group for override " + o->id);
            continue;
        }
        if (!s.groups.count(o->group->id)) continue;
        // A bad override is skipped; the later ones still apply, and the last one wins.
        if (!ConfigModelManager::SetConfigModelObject(o->sheet, o->itemId, o->property, o->value)) {
            Log::Warning("[ABTManager.InitOverrides] override " + o->id + " skipped");
            continue;
        }
        // Recorded only after the config model accepted the change, so both records leave out
        // skipped overrides.
        s.overrides[o->id] = o;
        s.reportOverrides.push_back(o->id);
    }
    return true;
}

}  // namespace

void ABTManager::Init(bool verbose) {
    State& s = S();
    s.verbose = verbose;
    s.groups.clear();
    s.groupIds.clear();
    s.values.clear();
    s.overrides.clear();
    s.reportGroups.clear();
    s.reportOverrides.clear();
    // Cleared before the readiness checks, so an early return leaves Initialised false and no
    // results from a previous run.
    s.initialised = false;
    if (!ConfigManager::Initialised()) {
        Log::Warning(
            "[ABTManager.Init] ConfigManager was not initialised, please call ConfigManager.Init first and listen for "
            "OnInit event");
        return;
    }
    if (!ConfigModelManager::Initialised()) {
        Log::Warning(
            "[ABTManager.Init] ConfigModelManager was not initialised, please call ConfigModelManager.Init first and "
            "listen for OnInit event");
        return;
    }
    // Evaluation stops at the first missing table: without the values table no override is
    // applied, though the memberships already found stay readable.
    s.initialised = InitGroups() && InitValues() && InitOverrides();
}

// An unknown id gives an empty string, the same as a value whose text is empty; only the warning
// tells them apart.
std::string ABTManager::GetValue(const std::string& valueId) {
    auto it = S().values.find(valueId);
    if (it != S().values.end()) return it->second;
    Log::Warning("[ABTManager.GetValue] missing value " + valueId);
    return "";
}

bool ABTManager::Initialised() { return S().initialised; }
// This and the other accessors returning references expose the live state, so the contents change
// with the next Init or Reset.
const std::map<std::string, std::shared_ptr<CMABTGroup>>& ABTManager::UserActiveGroups() { return S().groups; }
const std::vector<std::string>& ABTManager::UserActiveGroupIds() { return S().groupIds; }
const std::map<std::string, std::string>& ABTManager::Values() { return S().values; }
const std::map<std::string, std::shared_ptr<CMABTOverride>>& ABTManager::UserActiveOverrides() {
    return S().overrides;
}
bool ABTManager::Verbose() { return S().verbose; }
const std::vector<ABTManager::GroupReport>& ABTManager::ReportGroups() { return S().reportGroups; }
const std::vector<std::string>& ABTManager::ReportOverrides() { return S().reportOverrides; }

ABTManager::Device ABTManager::CurrentDevice() {
    if (S().device) return *S().device;
    return {engine::Application::systemLanguage(), "android"};
}
void ABTManager::SetDevice(std::optional<Device> device) { S().device = std::move(device); }
void ABTManager::SetDraw(std::function<float()> draw) { S().draw = std::move(draw); }

void ABTManager::Reset() {
    State& s = S();
    // Drops the device and draw settings too, but not the memberships in PlayerPrefs, which the
    // next Init recalls.
    s = State();
}

}  // namespace Quobix::Config
