#pragma once
// The online spreadsheet service (its v4 REST shape), signed in with a service-account
// credential: a JWT assertion buys an access token, kept until it expires. The blocking
// calls drive engine web requests until they end and throw std::runtime_error with the
// service's message; the asynchronous reads call back on the main thread. Cells are read
// unformatted (numbers and booleans as JSON values, dates as text), so the sheet's
// locale never changes a number. Neither the key, the assertion nor the token is logged.
#include <functional>
#include <memory>
#include <string>

#include "game/tools/ServiceAccountCredential.h"
#include "game/tools/SheetSource.h"

namespace Quobix::Config::Google {

class SpreadsheetService : public SheetSource {
public:
    static constexpr const char* DEFAULT_BASE_URL = "https://sheets.googleapis.com";
    // Read and write access to spreadsheets.
    static constexpr const char* SCOPE = "https://www.googleapis.com/auth/spreadsheets";
    static constexpr const char* APPLICATION_NAME = "quobix";

    using SpreadsheetCallback = std::function<void(const std::string& error, const Spreadsheet* spreadsheet)>;
    // Success with no rows: a sheet without data.
    using RowsCallback = std::function<void(const std::string& error, const SheetRows* rows)>;

    // Throws when the token address or `baseUrl` is neither https nor http to this machine.
    SpreadsheetService(ServiceAccountCredential credential, std::string spreadsheetId,
                       std::string baseUrl = DEFAULT_BASE_URL);
    ~SpreadsheetService() override;

    Spreadsheet GetSpreadsheet() override;
    std::optional<SheetRows> GetSheetValues(const std::string& sheetTitle) override;
    void AddSheets(const std::vector<std::string>& titles) override;
    void UpdateValues(const std::string& range, const std::string& majorDimension, const ValueGrid& values) override;

    void GetSpreadsheetAsync(SpreadsheetCallback callback);
    void GetSheetValuesAsync(const std::string& sheetTitle, RowsCallback callback);

    // Test aid: the clock of the assertions and of the token's expiry (seconds since 1970).
    void SetClock(std::function<long long()> now);

    // https anywhere, or http to 127.0.0.1, [::1] or localhost.
    static bool IsAllowedAddress(const std::string& url);
    // Every byte but the unreserved ones as %XX ("Config!A1:ZZ" -> "Config%21A1%3AZZ").
    static std::string Encode(const std::string& text);
    // The range every sheet is read as.
    static std::string SheetRange(const std::string& sheetTitle) { return sheetTitle + "!A1:ZZ"; }

    struct State;

private:
    std::shared_ptr<State> _s;
};

}  // namespace Quobix::Config::Google
