#pragma once
// The spreadsheet importer: turns the live-operations spreadsheet into the documents the
// game loads (the flat configuration and one table document per model sheet), generates
// the record declarations of new tables from a template, prepares the A/B sheets and
// writes variant changes back. A development-time tool: the game never creates one.
// Imports report through their callback (empty text on success); blocking reads and the
// writing operations throw std::runtime_error with the service's message.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/ConfigModelVariantSheetChanges.h"
#include "game/tools/SheetSource.h"
#include "game/tools/SpreadsheetService.h"

namespace Quobix::Config::Google {

struct SpreadsheetManagerOptions {
    std::string serviceBaseUrl = SpreadsheetService::DEFAULT_BASE_URL;
    // Empty: the ConfigUtils locations.
    std::string classTemplateFileUri;
    std::string classPath;
};

class GoogleSpreadsheetManager {
public:
    using ErrorCallback = std::function<void(const std::string& error)>;

    using Options = SpreadsheetManagerOptions;

    // Signs in to the service with the credential file. Throws "missing Google credential
    // file uri", "authentication error", or the template's read error.
    GoogleSpreadsheetManager(const std::string& credentialFileUri, const std::string& spreadsheetId,
                             Options options = {});
    GoogleSpreadsheetManager(const std::string& credentialFileUri, const std::string& spreadsheetId,
                             const std::string& serviceBaseUrl)
        : GoogleSpreadsheetManager(credentialFileUri, spreadsheetId, Options{serviceBaseUrl, {}, {}}) {}
    // Reads and writes another source (a local export) in place of the service.
    GoogleSpreadsheetManager(std::unique_ptr<SheetSource> source, Options options = {});

    Spreadsheet GetSpreadsheet();
    void GetSpreadsheetAsync(SpreadsheetService::SpreadsheetCallback callback);
    std::optional<SheetRows> GetSheetValues(const std::string& sheetTitle);
    void GetSheetValuesAsync(const std::string& sheetTitle, SpreadsheetService::RowsCallback callback);

    // The sheet "Config" into the flat configuration document at `outputUri`.
    void ImportConfig(const std::string& outputUri, const ErrorCallback& callback);
    // Model sheets (none: every sheet not starting with "#") into `outputPath` + lower-case
    // title + ".json"; with `generateCode`, declarations of the tables into the class path.
    void ImportConfigModel(const std::string& outputPath, const std::optional<std::vector<std::string>>& sheetTitles,
                           bool generateCode, const ErrorCallback& callback);

    // Adds the missing A/B sheets and writes their header rows.
    void CreateABTSheets();
    // Writes the merged changes of one sheet.
    void UploadChanges(const ConfigModelVariantSheetChanges& changes);

    const std::string& spreadsheetId() const { return _spreadsheetId; }
    const std::string& classTemplate() const { return _classTemplate; }
    const std::string& classPath() const { return _classPath; }
    // The service, or none when reading an export.
    SpreadsheetService* service() { return _service; }
    SheetSource& source() { return *_source; }

private:
    void LoadTemplate(const Options& options);

    std::string _spreadsheetId;
    std::unique_ptr<SheetSource> _source;
    SpreadsheetService* _service = nullptr;
    std::string _classTemplate;
    std::string _classPath;
};

}  // namespace Quobix::Config::Google
