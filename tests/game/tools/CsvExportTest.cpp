// The local export: CSV text read as the service gives rows, and written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/tools/CsvExport.h"
#include "tests/support/TestDataDir.h"

using Quobix::Config::Google::CsvExport;
using Quobix::Config::Google::SheetRows;
using Json = nlohmann::ordered_json;

namespace {

SheetRows R(std::vector<std::vector<std::string>> rows) {
    SheetRows out;
    for (auto& r : rows) {
        out.emplace_back();
        for (auto& c : r) out.back().emplace_back(c);
    }
    return out;
}

TEST(CsvExportTest, ParsesLikeTheServiceGivesRows) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<SheetRows> rows;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"plain", "id,name\nstring,string\n", R({{"id", "name"}, {"string", "string"}}), ""},
        {"no final line end", "a,b", R({{"a", "b"}}), ""},
        {"CRLF", "a,b\r\nc\r\n", R({{"a", "b"}, {"c"}}), ""},
        {"quoted comma, quote and line end", "\"1,2\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
         R({{"1,2", "say \"hi\"", "two\nlines"}}), ""},
        {"trailing empty cells and rows dropped", "a,,\n,,\nb\n\n\n", R({{"a"}, {}, {"b"}}), ""},
        {"empty cell inside a row kept", "a,,c\n", R({{"a", "", "c"}}), ""},
        {"byte-order mark", "\xEF\xBB\xBFid\n", R({{"id"}}), ""},
        {"no data", ",,\n\n", std::nullopt, ""},
        {"empty file", "", std::nullopt, ""},
        {"quote left open", "a,\"b\nc", std::nullopt, "a quoted cell is not closed in row 1"},
        {"text after a closing quote", "\"a\"b,c\n", std::nullopt, "text after a quoted cell in row 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto rows = CsvExport::Parse(c.text, error);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(error, c.error);
    }
}

TEST(CsvExportTest, WrittenRowsReadBackAndTitlesNeverLeaveTheFolder) {
    const std::string dir = FreshTestDataDir("csv");
    std::vector<std::vector<std::string>> rows = {{"id", "say"}, {"a", "x,\"y\"\nz"}};
    std::string error;
    EXPECT_EQ(CsvExport::Parse(CsvExport::Write(rows), error), R(rows));

    CsvExport e(dir);
    e.AddSheets({"ABTGroup", "Pet"});
    e.UpdateValues("Pet!A1:B2", "COLUMNS", {{"id", "string"}, {"name", "string"}});
    e.UpdateValues("Pet!A1:ZZ", "ROWS", {{std::nullopt}, {std::nullopt, "changed"}});
    EXPECT_EQ(e.GetSheetValues("Pet"), R({{"id", "name"}, {"string", "changed"}}));
    EXPECT_FALSE(e.GetSheetValues("ABTGroup"));
    auto s = e.GetSpreadsheet();
    ASSERT_EQ(s.sheets.size(), 2u);
    EXPECT_EQ(s.sheets[0].title, "ABTGroup");
    EXPECT_THROW(e.AddSheets({"Fresh", "Pet"}), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Fresh.csv"));  // one batch: nothing added
    EXPECT_THROW(e.GetSheetValues("../escape"), std::runtime_error);
    EXPECT_THROW(e.UpdateValues("../../x!A1:ZZ", "ROWS", {{"x"}}), std::runtime_error);
    EXPECT_THROW(e.AddSheets({"a/b"}), std::runtime_error);
    EXPECT_THROW(e.UpdateValues("Pet", "ROWS", {{"x"}}), std::runtime_error);
    EXPECT_THROW(CsvExport(dir + "/missing"), std::runtime_error);
}

}  // namespace
