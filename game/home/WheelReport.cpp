/*
 * Keeps a run-wide record of wheel showings and collected milestones and turns it into JSON for
 * the run report. A showing has to be begun first: results and payments go to the latest one and
 * are dropped when there is none. The report sections are registered as callbacks, so they
 * describe the store as it is when they run.
 */
#include "game/home/WheelReport.h"

#include "engine/core/RunReport.h"
#include "game/home/EventManager.h"

namespace {
struct Store {
    std::vector<WheelReport::Showing> showings;
    std::vector<std::string> collected;
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

void WheelReport::BeginShowing(const std::string& opener, int spins, bool opened) {
    S().showings.push_back({opener, spins, opened, {}, std::nullopt});
}

void WheelReport::RecordResult(int sliceIndex) {
    if (!S().showings.empty()) S().showings.back().results.push_back(sliceIndex);
}

// A second payment for the same showing replaces the first: 1 and then 2 leaves 2.
void WheelReport::RecordPayment(int multiplier) {
    if (!S().showings.empty()) S().showings.back().paidWith = multiplier;
}

void WheelReport::RecordCollected(const std::string& milestoneId) { S().collected.push_back(milestoneId); }

const std::vector<WheelReport::Showing>& WheelReport::Showings() { return S().showings; }
const std::vector<std::string>& WheelReport::Collected() { return S().collected; }
void WheelReport::Clear() { S() = Store{}; }

nlohmann::ordered_json WheelReport::WheelsJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Showing& s : S().showings) {
        nlohmann::ordered_json e;
        e["opener"] = s.opener;
        e["spins"] = s.spins;
        e["opened"] = s.opened;
        e["results"] = s.results;
        // An unpaid showing writes null, so it can be told from any multiplier.
        e["paidWith"] = s.paidWith ? nlohmann::ordered_json(*s.paidWith) : nlohmann::ordered_json();
        out.push_back(std::move(e));
    }
    return out;
}

nlohmann::ordered_json WheelReport::EventJson() {
    nlohmann::ordered_json j;
    j["bonusPoints"] = Quobix::Events::EventManager::BonusPoints();
    j["heldBonusPoints"] = Quobix::Events::EventManager::HeldBonusPoints();
    j["collected"] = S().collected;
    return j;
}

void WheelReport::AddReportSections() {
    engine::RunReport::AddSection("wheels", [] { return WheelsJson(); });
    engine::RunReport::AddSection("event", [] { return EventJson(); });
}
