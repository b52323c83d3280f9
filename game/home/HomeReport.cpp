/*
 * Collects counts and records of the run in one store shared by all the static methods, and turns
 * them into JSON for the run report. Game code only appends or counts; the JSON builders read the
 * store without changing it. Entries stay in the order they were recorded, which matters because a
 * refusal is marked on the newest start.
 */
#include "game/home/HomeReport.h"

#include "engine/core/RunReport.h"
#include "game/home/WheelReport.h"

namespace {
struct Store {
    int visits = 0;
    std::vector<HomeReport::Start> starts;
    std::vector<HomeReport::CashIn> cashIns;
    std::vector<HomeReport::PileUp> pileUps;
    int gatePopups = 0, inMatchPopups = 0, reconnections = 0;
};
// Built on first use, so recording works even from code that runs during static initialisation.
// There is no locking around later changes.
Store& S() {
    static Store s;
    return s;
}
}  // namespace

void HomeReport::Visit() { ++S().visits; }
void HomeReport::RecordStart(Start s) { S().starts.push_back(std::move(s)); }
// Has to follow the RecordStart it belongs to, before another start is recorded. With no starts it
// does nothing.
void HomeReport::MarkLastStartRefused() {
    if (!S().starts.empty()) S().starts.back().refused = true;
}
void HomeReport::RecordCashIn(CashIn c) { S().cashIns.push_back(c); }
void HomeReport::GatePopup() { ++S().gatePopups; }
void HomeReport::InMatchPopup() { ++S().inMatchPopups; }
void HomeReport::Reconnection() { ++S().reconnections; }
void HomeReport::RecordPileUp(PileUp p) { S().pileUps.push_back(p); }

int HomeReport::Visits() { return S().visits; }
// A reference into the live store: later records show through it, but adding one may move the
// elements, so do not hold on to a single entry.
const std::vector<HomeReport::Start>& HomeReport::Starts() { return S().starts; }
const std::vector<HomeReport::CashIn>& HomeReport::CashIns() { return S().cashIns; }
const std::vector<HomeReport::PileUp>& HomeReport::PileUps() { return S().pileUps; }
int HomeReport::GatePopups() { return S().gatePopups; }
int HomeReport::InMatchPopups() { return S().inMatchPopups; }
int HomeReport::Reconnections() { return S().reconnections; }
// Assigning a fresh store resets every counter and list together, including fields added later.
void HomeReport::Clear() { S() = Store{}; }

// The ordered JSON type keeps keys in the order they are inserted, so the order of these lines is
// the order in the report.
nlohmann::ordered_json HomeReport::HomeJson() {
    nlohmann::ordered_json j;
    j["visits"] = S().visits;
    // Created as an array up front, so a run without starts reports an empty list and not null.
    nlohmann::ordered_json starts = nlohmann::ordered_json::array();
    for (const Start& s : S().starts) {
        nlohmann::ordered_json e;
        e["how"] = s.how;
        e["mode"] = s.mode;
        e["refused"] = s.refused;
        starts.push_back(std::move(e));
    }
    j["starts"] = std::move(starts);
    nlohmann::ordered_json cash = nlohmann::ordered_json::array();
    for (const CashIn& c : S().cashIns) {
        nlohmann::ordered_json e;
        e["xp"] = c.xp;
        e["rankBefore"] = c.rankBefore;
        e["rankAfter"] = c.rankAfter;
        cash.push_back(std::move(e));
    }
    j["cashIns"] = std::move(cash);
    return j;
}

// Covers both the popups at the gate and those during a match, as separate counts.
nlohmann::ordered_json HomeReport::OfflineJson() {
    nlohmann::ordered_json j;
    j["gatePopups"] = S().gatePopups;
    j["inMatchPopups"] = S().inMatchPopups;
    j["reconnections"] = S().reconnections;
    return j;
}

nlohmann::ordered_json HomeReport::PileUpsJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const PileUp& p : S().pileUps) {
        nlohmann::ordered_json e;
        e["collected"] = p.collected;
        e["before"] = p.before;
        e["after"] = p.after;
        e["rvUsed"] = p.rvUsed;
        e["skinUnlocked"] = p.skinUnlocked;
        out.push_back(std::move(e));
    }
    return out;
}

void HomeReport::AddReportSections() {
    // Sections are handed over as functions, so the values are read when a section is built and
    // not when it is registered.
    engine::RunReport::AddSection("home", [] { return HomeJson(); });
    engine::RunReport::AddSection("offline", [] { return OfflineJson(); });
    engine::RunReport::AddSection("pileUps", [] { return PileUpsJson(); });
    WheelReport::AddReportSections();
}
