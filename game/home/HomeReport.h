#pragma once
// What the run report tells about the home screen (visits, match starts, cash-ins), the
// offline gate and the pile-up screens of the run.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class HomeReport {
public:
    struct Start {
        std::string how;  // play, bigger, bonus, revenge, replay, mode
        std::string mode;
        bool refused = false;
    };
    struct CashIn {
        int xp = 0;
        int rankBefore = 0;
        int rankAfter = 0;
    };
    struct PileUp {
        double collected = 0, before = 0, after = 0;
        bool rvUsed = false, skinUnlocked = false;
    };

    static void Visit();
    static void RecordStart(Start s);
    // The gate refused the start recorded last.
    static void MarkLastStartRefused();
    static void RecordCashIn(CashIn c);
    static void GatePopup();
    static void InMatchPopup();
    static void Reconnection();
    static void RecordPileUp(PileUp p);

    static int Visits();
    static const std::vector<Start>& Starts();
    static const std::vector<CashIn>& CashIns();
    static const std::vector<PileUp>& PileUps();
    static int GatePopups();
    static int InMatchPopups();
    static int Reconnections();
    static void Clear();

    static nlohmann::ordered_json HomeJson();
    static nlohmann::ordered_json OfflineJson();
    static nlohmann::ordered_json PileUpsJson();
    // Adds "home", "offline" and "pileUps" to the run report, then the wheel's sections.
    static void AddReportSections();
};
