#pragma once
// A local export of a spreadsheet: one CSV file per sheet, named by the sheet's title
// ("Config.csv", "Reward.csv"). Rows and cells read as the service gives them: trailing
// empty cells and rows dropped, a file without data is a sheet without data. Every cell
// is text. Writing adds files and replaces cells, so an export can be prepared for A/B
// tests like the online spreadsheet.
#include <string>

#include "game/tools/SheetSource.h"

namespace Quobix::Config::Google {

class CsvExport : public SheetSource {
public:
    // Throws when `folder` is not a folder.
    explicit CsvExport(std::string folder);

    // Sheets in the order of their file names.
    Spreadsheet GetSpreadsheet() override;
    std::optional<SheetRows> GetSheetValues(const std::string& sheetTitle) override;
    void AddSheets(const std::vector<std::string>& titles) override;
    void UpdateValues(const std::string& range, const std::string& majorDimension, const ValueGrid& values) override;

    // RFC 4180 fields ("" inside quotes is a quote; CRLF or LF ends a row), trimmed as
    // above; none when there is no data. Malformed text (a quote left open, text after a
    // closing quote) gives none and `error`.
    static std::optional<SheetRows> Parse(const std::string& text, std::string& error);
    static std::string Write(const std::vector<std::vector<std::string>>& rows);

private:
    std::string PathOf(const std::string& title) const;
    std::string _folder;
};

}  // namespace Quobix::Config::Google
