// A spreadsheet export's CSV text, as the importer reads each sheet, and the rows
// written back out read again the same.
#include <cstdlib>

#include "fuzz/Harness.h"
#include "game/tools/CsvExport.h"

using Quobix::Config::Google::CsvExport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    auto rows = CsvExport::Parse(fuzz::Text(data, size), error);
    if (!rows) return 0;
    std::vector<std::vector<std::string>> text;
    for (const auto& r : *rows) {
        text.emplace_back();
        for (const auto& c : r) text.back().push_back(c.get<std::string>());
    }
    std::string again;
    if (CsvExport::Parse(CsvExport::Write(text), again) != rows) std::abort();
    return 0;
}
