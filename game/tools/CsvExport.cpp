/*
 * Serves a folder of CSV files as a spreadsheet, turning sheet titles into file paths and cell
 * text into rows. Reading goes from PathOf through the file's text to Parse; UpdateValues reads a
 * sheet the same way, changes cells in a grid and rewrites the whole file through Write. Apart
 * from the folder path no state is kept, so each call sees the files as they are on disk. Failures
 * surface as runtime_error, while a sheet without data is an empty optional.
 */
#include "game/tools/CsvExport.h"

#include <stdexcept>

#include "engine/storage/Files.h"
#include "game/tools/SpreadsheetNames.h"

namespace Quobix::Config::Google {

using engine::Files::Combine;

CsvExport::CsvExport(std::string folder) : _folder(std::move(folder)) {
    if (!engine::Files::IsDirectory(_folder)) throw std::runtime_error("export folder " + _folder + " does not exist");
}

std::string CsvExport::PathOf(const std::string& title) const {
    // Titles become file names: only identifiers reach the file system.
    if (!SpreadsheetNames::IsIdentifier(title)) throw std::runtime_error("sheet title " + title + " is not an identifier");
    return Combine(_folder, title + ".csv");
}

Spreadsheet CsvExport::GetSpreadsheet() {
    Spreadsheet s;
    s.title = _folder;
    int index = 0;
    for (const std::string& name : engine::Files::List(_folder)) {
        // The length test also skips a file named just ".csv", which would give an empty title.
        // "Reward.csv" becomes "Reward".
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".csv") != 0) continue;
        SheetProperties p;
        // The id is the position among the CSV files listed, so it can shift when a file is added.
        p.sheetId = index;
        p.index = index++;
        p.title = name.substr(0, name.size() - 4);
        s.sheets.push_back(p);
    }
    return s;
}

// A missing file and an empty one differ: the first throws, the second returns no rows.
std::optional<SheetRows> CsvExport::GetSheetValues(const std::string& sheetTitle) {
    const std::string path = PathOf(sheetTitle);
    if (!engine::Files::Exists(path)) throw std::runtime_error("sheet " + sheetTitle + " not found in the export");
    auto text = engine::Files::ReadText(path, engine::Files::MAX_DOCUMENT_BYTES);
    if (!text) throw std::runtime_error("sheet " + sheetTitle + " could not be read");
    std::string error;
    auto rows = Parse(*text, error);
    // Parse returns nothing both for malformed text and for a sheet without data; only the error
    // text tells them apart.
    if (!error.empty()) throw std::runtime_error("sheet " + sheetTitle + ": " + error);
    return rows;
}

void CsvExport::AddSheets(const std::vector<std::string>& titles) {
    // Checked as one batch: nothing is added when one title is taken or not a name.
    for (const std::string& t : titles)
        if (engine::Files::Exists(PathOf(t))) throw std::runtime_error("a sheet with the name " + t + " already exists");
    // A new sheet is an empty file, which GetSheetValues reads as a sheet without data.
    for (const std::string& t : titles)
        if (!engine::Files::WriteText(PathOf(t), "")) throw std::runtime_error("sheet " + t + " could not be written");
}

namespace {
// "B3" to (row 2, column 1); only the range's start matters for writing.
bool ParseStartCell(const std::string& cell, size_t& row, size_t& column) {
    // Letters count in base 26 with A as 1, so "AA" is 1 * 26 + 1 = 27, which becomes column 26
    // once counted from zero.
    size_t i = 0, col = 0;
    while (i < cell.size() && cell[i] >= 'A' && cell[i] <= 'Z') col = col * 26 + static_cast<size_t>(cell[i++] - 'A' + 1);
    // 702 is "ZZ", 26 * 26 + 26, the last two-letter column. Missing letters or a missing row
    // number also fail.
    if (col == 0 || col > 702 || i == cell.size()) return false;
    size_t r = 0;
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
        r = r * 10 + static_cast<size_t>(cell[i] - '0');
        // Stopping inside the loop keeps a long run of digits from overflowing.
        if (r > 1000000) return false;
    }
    // Rows start at 1 in this notation, so 0 is refused. "B3:C9" passes because a colon may
    // follow, "B3x" does not.
    if (r == 0 || (i < cell.size() && cell[i] != ':')) return false;
    row = r - 1;
    column = col - 1;
    return true;
}
}  // namespace

// The range must carry a sheet title before '!'. The sheet has to exist already, since
// GetSheetValues throws for a missing file.
void CsvExport::UpdateValues(const std::string& range, const std::string& majorDimension, const ValueGrid& values) {
    const size_t bang = range.find('!');
    if (bang == std::string::npos) throw std::runtime_error("Unable to parse range: " + range);
    const std::string title = range.substr(0, bang);
    size_t row0 = 0, col0 = 0;
    if (!ParseStartCell(range.substr(bang + 1), row0, col0)) throw std::runtime_error("Unable to parse range: " + range);
    auto existing = GetSheetValues(title);
    std::vector<std::vector<std::string>> grid;
    if (existing)
        for (const auto& r : *existing) {
            grid.emplace_back();
            // Text is taken as it is; dump would put JSON quotes around it.
            for (const auto& c : r) grid.back().push_back(c.is_string() ? c.get<std::string>() : c.dump());
        }
    const bool columns = majorDimension == "COLUMNS";
    for (size_t a = 0; a < values.size(); ++a)
        for (size_t b = 0; b < values[a].size(); ++b) {
            // An absent value leaves the existing cell alone, whereas an empty string overwrites
            // it.
            if (!values[a][b]) continue;
            // With a start of B3, values[1][0] lands in C3 when the outer index runs over columns,
            // and in B4 when it runs over rows.
            const size_t r = row0 + (columns ? b : a), c = col0 + (columns ? a : b);
            // Rows and cells grow on demand, and the gaps are filled with empty text.
            if (grid.size() <= r) grid.resize(r + 1);
            if (grid[r].size() <= c) grid[r].resize(c + 1);
            grid[r][c] = *values[a][b];
        }
    if (!engine::Files::WriteText(PathOf(title), Write(grid)))
        throw std::runtime_error("sheet " + title + " could not be written");
}

std::optional<SheetRows> CsvExport::Parse(const std::string& text, std::string& error) {
    error.clear();
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    size_t i = 0;
    const size_t n = text.size();
    // A leading byte-order mark is not part of the first cell.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    // Tells whether anything was read since the last line break, so "a\n" and "a" both give one
    // row and a final line break adds none.
    bool atRowStart = true;
    while (i < n) {
        atRowStart = false;
        // A quote opens a quoted cell only at its start; in ab"c it is an ordinary character.
        if (text[i] == '"' && cell.empty()) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote and does not close the cell, so "a""b"
                    // reads as a"b.
                    if (i + 1 < n && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += text[i++];
            }
            if (!closed) {
                error = "a quoted cell is not closed in row " + std::to_string(rows.size() + 1);
                return std::nullopt;
            }
            if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                error = "text after a quoted cell in row " + std::to_string(rows.size() + 1);
                return std::nullopt;
            }
            // The separator is left unread; the next pass meets it and stores the finished cell.
            continue;
        }
        const char ch = text[i];
        if (ch == ',') {
            row.push_back(std::move(cell));
            cell.clear();
            ++i;
        } else if (ch == '\r' || ch == '\n') {
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            // CRLF is consumed as one break; otherwise each would add an extra empty row. A lone
            // CR ends a row too.
            i += (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            atRowStart = true;
        } else {
            cell += ch;
            ++i;
        }
    }
    // The last row has no line break to finish it, so it is stored here.
    if (!atRowStart) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    // Only trailing blanks go. An empty row between filled ones is kept, so row numbers still
    // match the sheet.
    SheetRows out;
    for (auto& r : rows) {
        while (!r.empty() && r.back().empty()) r.pop_back();
        out.emplace_back();
        for (auto& c : r) out.back().emplace_back(std::move(c));
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    if (out.empty()) return std::nullopt;
    return out;
}

std::string CsvExport::Write(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& r : rows) {
        for (size_t c = 0; c < r.size(); ++c) {
            if (c) out += ',';
            const std::string& v = r[c];
            // A leading byte-order mark would read as the file's own.
            if (v.find_first_of(",\"\r\n") == std::string::npos && v.compare(0, 3, "\xEF\xBB\xBF") != 0) {
                out += v;
                continue;
            }
            out += '"';
            for (char ch : v) {
                // Inner quotes are doubled, the form Parse turns back into one.
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
        }
        // Every row ends in a line break, and an empty row becomes a blank line, which keeps the
        // rows below at their positions.
        out += '\n';
    }
    return out;
}

}  // namespace Quobix::Config::Google
