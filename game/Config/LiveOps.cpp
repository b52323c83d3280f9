/*
 * Connects the static configuration managers to the late links that other game code uses, and
 * builds the run report's section about them. Link installs getters for the adapter objects below,
 * links the event manager and registers Report. Report reads the managers at the time it is called
 * and then appends the fields registered through AddReportField. ResetAll resets the managers but
 * leaves those registered fields in place.
 */
#include "game/Config/LiveOps.h"

#include "engine/core/RunReport.h"
#include "game/Config/ABTManager.h"
#include "game/Config/ConfigManager.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/SettingsResources.h"
#include "game/Config/Model/CMReward.h"
#include "game/foundation/App.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/Links.h"
#include "game/home/EventManager.h"

namespace Quobix::Config::LiveOps {
namespace {

// Holds no state: each virtual call goes straight to the static manager, so code that knows just
// the interface needs no include of the manager itself.
struct FlatLink : Links::IConfigManager {
    engine::Event<>& OnInit() override { return ConfigManager::OnInit(); }
    engine::Event<std::string>& OnError() override { return ConfigManager::OnError(); }
    void Init() override { ConfigManager::Init(); }
    bool HasConfigProperty(const std::string& key) override { return ConfigManager::HasConfigProperty(key); }
    std::string GetConfigPropertyString(const std::string& key, const std::string& d) override {
        return ConfigManager::GetConfigPropertyString(key, d);
    }
    int GetConfigPropertyInt(const std::string& key, int d) override {
        return ConfigManager::GetConfigPropertyInt(key, d);
    }
    bool Initialised() override { return ConfigManager::Initialised(); }
};

struct ModelLink : Links::IConfigModelManager {
    engine::Event<>& OnInit() override { return ConfigModelManager::OnInit(); }
    engine::Event<std::string>& OnError() override { return ConfigModelManager::OnError(); }
    void Init(const std::string& uri, int version) override { ConfigModelManager::Init(uri, version); }
    bool Initialised() override { return ConfigModelManager::Initialised(); }
};

// The model's Reward table (the live event's milestones) as the skin carousel reads it: a
// skin reward names the skin by index, its label is the milestone's text.
struct RewardLink : Links::IRewardTable {
    bool HasTable() override { return static_cast<bool>(ConfigModelManager::GetConfigModel<Model::CMReward>()); }
    std::vector<Links::ModelReward> Rewards() override {
        std::vector<Links::ModelReward> out;
        for (const auto& r : ConfigModelManager::GetConfigModel<Model::CMReward>().Rows()) {
            // Rows can hold null records, so the result may be shorter than the table.
            if (!r) continue;
            // Type 1 becomes "skin" and any other type "icon". A row of type 1 with rewardId 7 is
            // passed on as "skin" and the text "7".
            out.push_back({r->id, r->type == SKIN_REWARD ? "skin" : "icon", std::to_string(r->rewardId),
                           LocalizationManager::GetTranslation(r->localeId)});
        }
        return out;
    }
    static constexpr int SKIN_REWARD = 1;
};

struct ABTLink : Links::IABTManager {
    void Init(bool verbose) override { ABTManager::Init(verbose); }
};

const char* ChainName(App::ChainState s) {
    switch (s) {
        case App::ChainState::Running: return "running";
        case App::ChainState::Done: return "done";
        default: return "off";
    }
}

// The list is created on first use and never destroyed, so registration works during static
// initialisation and reading still works at shutdown. A vector keeps the order of registration,
// which is also the order in the report.
std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>>& Fields() {
    static auto* fields = new std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>>();
    return *fields;
}

nlohmann::ordered_json Report() {
    using J = nlohmann::ordered_json;
    J out;
    out["chain"] = ChainName(App::ConfigChainState());
    const auto& flat = ConfigManager::Report();
    // Starting from an explicit array makes an empty list appear as [] rather than null; the rows
    // object below does the same with {}.
    J attempts = J::array();
    // The nested braces become an object because each inner pair starts with a string; without
    // that the library would build an array of arrays.
    for (const auto& a : flat.attempts) attempts.push_back({{"address", a.address}, {"outcome", a.outcome}});
    out["config"] = {{"version", ConfigManager::Version()},
                     {"source", flat.source},
                     {"error", flat.error},
                     {"attempts", attempts}};
    const auto& model = ConfigModelManager::Report();
    J rows = J::object();
    for (auto& [name, n] : ConfigModelManager::RowCounts()) rows[name] = n;
    out["configModel"] = {{"version", model.version},
                          {"source", model.source},
                          {"url", model.url},
                          {"error", model.error},
                          {"requests", model.requests},
                          {"rows", rows}};
    J groups = J::array();
    for (const auto& g : ABTManager::ReportGroups()) groups.push_back({{"id", g.id}, {"member", g.member}, {"draw", g.draw}});
    out["abTests"] = {{"groups", groups}, {"overrides", ABTManager::ReportOverrides()}};
    out["events"] = Quobix::Events::EventManager::Events();
    // These come last, so a registered name equal to a fixed key such as "config" replaces that
    // value. A callback must not register a new field, since growing the vector would invalidate
    // this loop.
    for (auto& [name, fn] : Fields()) out[name] = fn();
    return out;
}

}  // namespace

void Link() {
    // Function statics outlive the call, so the pointers handed out by the getters stay valid, and
    // the lambdas can name them without a capture.
    static FlatLink flat;
    static ModelLink model;
    static ABTLink abt;
    static RewardLink rewards;
    Links::ConfigManager.Set([] { return &flat; });
    Links::ConfigModelManager.Set([] { return &model; });
    Links::ABTManager.Set([] { return &abt; });
    Links::RewardTable.Set([] { return &rewards; });
    Quobix::Events::EventManager::Link();
    engine::RunReport::AddSection("liveOps", Report);
}

void AddReportField(const std::string& name, std::function<nlohmann::ordered_json()> fn) {
    // A name already present gets the new callback and keeps its place in the report, so
    // registering twice gives no duplicate.
    for (auto& [n, f] : Fields())
        if (n == name) {
            f = std::move(fn);
            return;
        }
    Fields().emplace_back(name, std::move(fn));
}

void ResetAll() {
    ConfigManager::Reset();
    ConfigModelManager::Reset();
    ABTManager::Reset();
    Quobix::Events::EventManager::Reset();
}

}  // namespace Quobix::Config::LiveOps
