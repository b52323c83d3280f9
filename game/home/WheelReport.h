#pragma once
// What the run report tells about the prize wheel and the live event's counter: each
// showing of the wheel (who opened it, its spins, the slices won, the multiplier it was
// paid with) and the event's points with the milestones collected in this run.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class WheelReport {
public:
    struct Showing {
        std::string opener;
        int spins = 0;
        bool opened = true;
        std::vector<int> results;
        std::optional<int> paidWith;  // none while unpaid
    };

    static void BeginShowing(const std::string& opener, int spins, bool opened);
    static void RecordResult(int sliceIndex);
    // The latest showing's results were paid with this multiplier.
    static void RecordPayment(int multiplier);
    static void RecordCollected(const std::string& milestoneId);

    static const std::vector<Showing>& Showings();
    static const std::vector<std::string>& Collected();
    static void Clear();

    static nlohmann::ordered_json WheelsJson();
    static nlohmann::ordered_json EventJson();
    // Adds "wheels" and "event" to the run report.
    static void AddReportSections();
};
