/*
 * Holds one sheet source and the class template, and does the sheet reads and writes of the
 * imports, the A/B sheets and the variant changes through that source. The credential constructor
 * builds the online service and also keeps a typed pointer to it for asynchronous calls. With a
 * supplied source that pointer is unset, and the async methods read at once and call back before
 * they return. Both constructors end in LoadTemplate, which throws if the template cannot be read,
 * so a constructed object has its template text.
 */
#include "game/tools/GoogleSpreadsheetManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/storage/Files.h"
#include "game/Config/ConfigUtils.h"

namespace Quobix::Config::Google {

GoogleSpreadsheetManager::GoogleSpreadsheetManager(const std::string& credentialFileUri,
                                                   const std::string& spreadsheetId, Options options)
    : _spreadsheetId(spreadsheetId) {
    if (credentialFileUri.empty() || !engine::Files::Exists(credentialFileUri))
        throw std::runtime_error("missing Google credential file uri");
    // Throws the fixed "authentication error": nothing of the credential reaches a message.
    auto service = std::make_unique<SpreadsheetService>(ServiceAccountCredential::FromFile(credentialFileUri),
                                                        spreadsheetId, options.serviceBaseUrl);
    // Taken before the move, while `service` still holds the object. _source owns it from then on,
    // so _service must not be deleted and is valid only as long as _source keeps that object.
    _service = service.get();
    _source = std::move(service);
    LoadTemplate(options);
}

GoogleSpreadsheetManager::GoogleSpreadsheetManager(std::unique_ptr<SheetSource> source, Options options)
    : _source(std::move(source)) {
    if (!_source) throw std::invalid_argument("no sheet source");
    LoadTemplate(options);
}

// Empty options fall back to the ConfigUtils defaults. The path gets a closing slash because
// ImportConfigModel appends the file name directly to it.
void GoogleSpreadsheetManager::LoadTemplate(const Options& options) {
    const std::string uri =
        options.classTemplateFileUri.empty() ? ConfigUtils::ConfigModelClassTemplateFileUri() : options.classTemplateFileUri;
    auto text = engine::Files::ReadText(uri, engine::Files::MAX_SETTINGS_BYTES);
    if (!text) throw std::runtime_error("could not read the class template " + uri);
    _classTemplate = std::move(*text);
    _classPath = options.classPath.empty() ? ConfigUtils::ConfigModelClassPath() : options.classPath;
    if (!_classPath.empty() && _classPath.back() != '/') _classPath += '/';
}

Spreadsheet GoogleSpreadsheetManager::GetSpreadsheet() { return _source->GetSpreadsheet(); }

std::optional<SheetRows> GoogleSpreadsheetManager::GetSheetValues(const std::string& sheetTitle) {
    return _source->GetSheetValues(sheetTitle);
}

void GoogleSpreadsheetManager::GetSpreadsheetAsync(SpreadsheetService::SpreadsheetCallback callback) {
    if (_service) return _service->GetSpreadsheetAsync(std::move(callback));
    std::optional<Spreadsheet> s;
    try {
        s = _source->GetSpreadsheet();
    } catch (const std::exception& e) {
        return callback(e.what(), nullptr);
    }
    // Called outside the try, so an exception from the callback itself is not reported as a failed
    // read. The pointer is to a local and is valid only during the call.
    callback("", &*s);
}

void GoogleSpreadsheetManager::GetSheetValuesAsync(const std::string& sheetTitle,
                                                   SpreadsheetService::RowsCallback callback) {
    if (_service) return _service->GetSheetValuesAsync(sheetTitle, std::move(callback));
    std::optional<SheetRows> rows;
    try {
        rows = _source->GetSheetValues(sheetTitle);
    } catch (const std::exception& e) {
        return callback(e.what(), nullptr);
    }
    // An empty error with null rows means that the sheet has no data; a failed read has a message
    // instead.
    callback("", rows ? &*rows : nullptr);
}

namespace {
// Describes one sheet to create. The range has to match the column list: two rows, for name and
// type, and one letter per column, so the 12 columns of ABTGroup need A to L.
struct AbtSheet {
    const char* title;
    const char* range;
    std::vector<std::pair<const char*, const char*>> columns;  // name, type
};

const std::vector<AbtSheet>& AbtSheets() {
    static const std::vector<AbtSheet> sheets = {
        {"ABTGroup",
         "ABTGroup!A1:L2",
         {{"id", "string"},
          {"active", "bool"},
          {"rolloutPercentage", "float"},
          {"startDate", "string"},
          {"endDate", "string"},
          {"minConfigVersion", "int"},
          {"maxConfigVersion", "int"},
          {"languages", "string[]"},
          {"platforms", "string[]"},
          {"filterTimeZone", "bool"},
          {"minTimeZone", "int"},
          {"maxTimeZone", "int"}}},
        {"ABTValue",
         "ABTValue!A1:E2",
         {{"id", "string"}, {"group", "string,ABTGroup"}, {"active", "bool"}, {"defaultValue", "string"},
          {"groupValue", "string"}}},
        {"ABTOverride",
         "ABTOverride!A1:G2",
         {{"id", "string"},
          {"group", "string,ABTGroup"},
          {"active", "bool"},
          {"sheet", "string"},
          {"itemId", "string"},
          {"property", "string"},
          {"value", "string"}}},
    };
    return sheets;
}

// The service holds at most this many cells in a spreadsheet; a larger grid is a bad change.
constexpr long long MAX_GRID_CELLS = 10'000'000;
// Columns A to ZZ.
constexpr int MAX_COLUMN = 26 + 26 * 26 - 1;
}  // namespace

// Creates only the A/B sheets whose exact title is absent and leaves existing ones untouched. The
// sheets are added before their ranges are written, since a range names its sheet.
void GoogleSpreadsheetManager::CreateABTSheets() {
    const Spreadsheet s = _source->GetSpreadsheet();
    std::vector<const AbtSheet*> missing;
    for (const AbtSheet& sheet : AbtSheets()) {
        bool present = std::any_of(s.sheets.begin(), s.sheets.end(),
                                   [&](const SheetProperties& p) { return p.title == sheet.title; });
        if (!present) missing.push_back(&sheet);
    }
    // The service refuses a batch without requests.
    if (missing.empty()) return;
    std::vector<std::string> titles;
    for (const AbtSheet* sheet : missing) titles.push_back(sheet->title);
    _source->AddSheets(titles);
    for (const AbtSheet* sheet : missing) {
        ValueGrid columns;
        // Each inner list is one column from top to bottom, so {"id", "string"} fills A1 and A2.
        // These are the name and type rows that ImportConfigModel reads.
        for (const auto& [name, type] : sheet->columns) columns.push_back({std::string(name), std::string(type)});
        _source->UpdateValues(sheet->range, "COLUMNS", columns);
    }
}

// The first pass checks the merged changes and finds the grid's size, the second fills it, so a
// bad change throws before anything is sent.
void GoogleSpreadsheetManager::UploadChanges(const ConfigModelVariantSheetChanges& changes) {
    int maxColumn = 0, maxRow = 0;
    for (const ConfigModelVariantChange& c : changes.Changes) {
        if (!c.Merge) continue;
        // A cell outside the sheet's range would index outside the grid.
        if (c.Row < 0 || c.Column < 0 || c.Column > MAX_COLUMN)
            throw std::invalid_argument("change of item " + c.ItemId + " property " + c.PropertyName +
                                        " lies outside the sheet's columns A to ZZ");
        maxColumn = std::max(maxColumn, c.Column);
        maxRow = std::max(maxRow, c.Row);
    }
    // Widened before multiplying, so a large row cannot overflow int. Rows up to 99999 with
    // columns up to 99 make exactly 10,000,000 cells and still pass.
    if ((static_cast<long long>(maxRow) + 1) * (maxColumn + 1) > MAX_GRID_CELLS)
        throw std::invalid_argument("changes of sheet " + changes.SheetTitle + " reach past the sheet's cell limit");
    // Merged changes at row 2, column 1 and row 4, column 3 give 5 rows of 4 cells. The 18 others
    // stay nullopt, which is distinct from an empty text.
    ValueGrid grid(static_cast<size_t>(maxRow) + 1, std::vector<std::optional<std::string>>(maxColumn + 1));
    // If two merged changes name the same cell, the later one wins.
    for (const ConfigModelVariantChange& c : changes.Changes)
        if (c.Merge) grid[c.Row][c.Column] = c.NewValue;
    _source->UpdateValues(SpreadsheetService::SheetRange(changes.SheetTitle), "ROWS", grid);
}

}  // namespace Quobix::Config::Google
