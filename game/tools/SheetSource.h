#pragma once
// Where the spreadsheet importer reads its sheets from and writes A/B headers and
// changes to: the online spreadsheet service, or a local export of one CSV per sheet.
// Every failure is a std::runtime_error with a caller-facing message.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quobix::Config::Google {

struct SheetProperties {
    int sheetId = 0;
    std::string title;
    int index = 0;
};

struct Spreadsheet {
    std::string spreadsheetId;
    std::string title;
    std::vector<SheetProperties> sheets;  // in sheet order
};

// Rows of cell values; a row may be shorter than another.
using SheetRows = std::vector<std::vector<nlohmann::ordered_json>>;
// Values to write: none leaves the cell as it is.
using ValueGrid = std::vector<std::vector<std::optional<std::string>>>;

class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual Spreadsheet GetSpreadsheet() = 0;
    // Columns A to ZZ of every row of the sheet; none for a sheet without data.
    virtual std::optional<SheetRows> GetSheetValues(const std::string& sheetTitle) = 0;
    // One batch adding a sheet per title, in order.
    virtual void AddSheets(const std::vector<std::string>& titles) = 0;
    // Writes `values` at `range` ("Title!A1:ZZ") as raw input; `majorDimension` "ROWS" or "COLUMNS".
    virtual void UpdateValues(const std::string& range, const std::string& majorDimension, const ValueGrid& values) = 0;
};

}  // namespace Quobix::Config::Google
