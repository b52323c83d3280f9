// The two imports of GoogleSpreadsheetManager and the record declarations it generates.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/JsonText.h"
#include "game/tools/ConfigModelColumn.h"
#include "game/tools/GoogleSpreadsheetManager.h"
#include "game/tools/SpreadsheetNames.h"

namespace Quobix::Config::Google {

using Json = nlohmann::ordered_json;
using Reflection::Value;

namespace {

// Carries a failed check out of the nested loops of either import to the catch at its end, which
// logs the message and hands it to the callback. Exceptions of other types, such as one thrown
// while a sheet is read, pass that catch and reach the caller.
struct ImportError {
    std::string message;
};

std::string CellText(const Json& cell) { return JsonText::TextForm(cell); }

// An empty string counts as blank, because all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for the negative values that plain char can give for
// non-ASCII bytes.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
bool HasWhiteSpace(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string N(long long v) { return std::to_string(v); }

// A float as the shortest text that reads back as it, so 0.1f is written 0.1.
Json FloatJson(float f) {
    // Widening 0.1f directly would give 0.10000000149011612 in the document. Printing it as "0.1"
    // and parsing that as a double gives the double nearest to 0.1, which is then dumped as 0.1.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return Json(d);
}

// Maps each alternative of a typed value to its JSON form. Floats, alone or in a list, go through
// FloatJson; an alternative with no branch here becomes null.
Json ToJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using V = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, std::string>) {
                return Json(x);
            } else if constexpr (std::is_same_v<V, float>) {
                return FloatJson(x);
            } else if constexpr (std::is_same_v<V, std::vector<bool>> || std::is_same_v<V, std::vector<int>> ||
                                 std::is_same_v<V, std::vector<std::string>>) {
                Json a = Json::array();
                // The cast is for std::vector<bool>, whose elements are proxy objects and not
                // bool; it turns each into a plain value before it is stored.
                for (const auto& e : x) a.push_back(static_cast<typename V::value_type>(e));
                return a;
            } else if constexpr (std::is_same_v<V, std::vector<float>>) {
                Json a = Json::array();
                for (float e : x) a.push_back(FloatJson(e));
                return a;
            } else {
                return Json(nullptr);
            }
        },
        v);
}

// These tables are imported as JSON like the others, but ImportConfigModel generates no class for
// them.
bool IsAbtTable(const std::string& title) { return title == "ABTGroup" || title == "ABTValue" || title == "ABTOverride"; }

// Names the template's own members take; a column with one of these accessors would clash.
bool IsFieldName(const std::string& id) {
    // The accessor is the id with its first letter in upper case, so "staticType" is refused
    // because it would become StaticType. "id" is refused in the same way, which is why the caller
    // exempts column 0.
    if (!SpreadsheetNames::IsSafeName(id)) return false;
    std::string accessor = id;
    accessor[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(accessor[0])));
    static const std::set<std::string> TAKEN = {"Id", "StaticType", "GetType", "Register"};
    return !TAKEN.count(accessor) && !TAKEN.count(id);
}

// A class already registered as a record type under Quobix.Config.Model is included by its project
// path. Any other name is included bare, which fits a header generated into the same folder.
std::string IncludeOf(const std::string& className) {
    for (const Reflection::TypeInfo* t : ConfigModelManager::RecordTypes())
        if (t->name == className && t->fullName == "Quobix.Config.Model." + className)
            return "#include \"game/Config/Model/" + className + ".h\"";
    return "#include \"" + className + ".h\"";
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Builds the whole document in memory and writes it only after every row has passed, so a bad row
// leaves the file at outputUri as it was. The callback gets an empty string on success and the
// error message otherwise.
void GoogleSpreadsheetManager::ImportConfig(const std::string& outputUri, const ErrorCallback& callback) {
    static const char* TAG = "[GoogleSpreadsheetManager.ImportConfig] ";
    auto rows = GetSheetValues("Config");
    try {
        // An empty sheet would publish an empty configuration over the real one.
        if (!rows) throw ImportError{"sheet Config contains no data"};
        Json structure = Json::object(), items = Json::object();
        for (size_t i = 1; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            // Row 0 holds the headings and is skipped. Messages use the row number seen in the
            // sheet, counted from 1, so index 1 is reported as row 2.
            const long long r = static_cast<long long>(i) + 1;
            // A row without a type cell is passed over, even if it has a key; only rows with two
            // or more cells are checked.
            if (row.size() < 2) continue;
            const std::string key = CellText(row[0]);
            if (key.empty()) throw ImportError{"config item id with row index " + N(r) + " is null or empty"};
            const std::string type = CellText(row[1]);
            if (type != "bool" && type != "int" && type != "float" && type != "string")
                throw ImportError{"config item " + key + " type should be 'bool', 'int', 'float', or 'string'"};
            if (structure.contains(key))
                throw ImportError{"config item " + key + " with row index " + N(r) + " is a duplicate"};
            // A row may end before its value cell. The value is then the empty string, and
            // GetConfigTypedValue decides through `valid` whether the type accepts it.
            const std::string text = row.size() > 2 ? CellText(row[2]) : "";
            structure[key] = type;
            bool valid = true;
            Value typed = ConfigUtils::GetConfigTypedValue(type, text, valid);
            if (!valid) throw ImportError{"config item " + key + " value " + text + " is not of type " + type};
            items[key] = ToJson(typed);
        }
        Json doc = Json::object();
        doc["name"] = "Config";
        doc["structure"] = std::move(structure);
        doc["items"] = std::move(items);
        if (!engine::Files::WriteText(outputUri, doc.dump(2))) throw ImportError{"could not write " + outputUri};
    } catch (const ImportError& e) {
        engine::Log::Error(TAG + e.message);
        callback(e.message);
        return;
    }
    callback("");
}

// Checks all titles first, then reads each sheet into columns and turns those into a JSON document
// and, if asked, a class header. Headers are written as each sheet is finished; the JSON documents
// are collected and written only after every sheet has passed. The callback gets an empty string
// on success and the message of the first failed check otherwise.
void GoogleSpreadsheetManager::ImportConfigModel(const std::string& outputPath,
                                                 const std::optional<std::vector<std::string>>& sheetTitles,
                                                 bool generateCode, const ErrorCallback& callback) {
    static const char* TAG = "[GoogleSpreadsheetManager.ImportConfigModel] ";
    std::vector<std::string> titles;
    if (sheetTitles) {
        titles = *sheetTitles;
    } else {
        // With no list given, every sheet is imported except those whose title starts with '#'. A
        // list passed by the caller is taken as it is, without this filter.
        for (const SheetProperties& p : GetSpreadsheet().sheets)
            if (p.title.empty() || p.title[0] != '#') titles.push_back(p.title);
    }
    std::vector<std::pair<std::string, std::string>> documents;
    try {
        // Titles become file names and class names: checked before anything is read or written.
        std::set<std::string> seen;
        for (const std::string& title : titles) {
            if (!SpreadsheetNames::IsSafeName(title))
                throw ImportError{"sheet title " + title + " should be an identifier that is not a C++ keyword"};
            // Two titles differing in case would write the same document.
            if (!seen.insert(Lower(title)).second) throw ImportError{"sheet title " + title + " is listed twice"};
        }
        if (generateCode && !engine::Files::IsDirectory(_classPath) && !engine::Files::MakeDirectories(_classPath))
            throw ImportError{"could not create the class folder " + _classPath};

        for (const std::string& title : titles) {
            auto rows = GetSheetValues(title);
            if (!rows) throw ImportError{"sheet " + title + " contains no data"};
            if (rows->size() < 2)
                throw ImportError{"sheet " + title + " should have at least two rows for property ids and types"};
            const bool code = generateCode && !IsAbtTable(title);
            // Keyed by zero-based column index, so walking the map follows the sheet from left to
            // right. The ordered JSON keeps that order in "structure" and in each item, as does
            // the generated code.
            std::map<int, ConfigModelColumn> columns;
            std::set<int> skipped;
            std::set<std::string> names;
            // Row 1 gives the names, row 2 the types and later rows the values. The order matters:
            // row 1 creates the column entries, row 2 sets their type, and a value can only be
            // parsed once its column has one.
            for (size_t ri = 0; ri < rows->size(); ++ri) {
                const auto& row = (*rows)[ri];
                const long long r = static_cast<long long>(ri) + 1;
                if (row.empty()) throw ImportError{"sheet " + title + " should have at least one column for item ids"};
                for (size_t ci = 0; ci < row.size(); ++ci) {
                    const int p = static_cast<int>(ci);
                    const long long c = p + 1;
                    const std::string text = CellText(row[ci]);
                    if (r == 1) {
                        if (IsBlank(text))
                            throw ImportError{"property name with column index " + N(c) + " in sheet " + title +
                                              " is empty"};
                        // Since the first name must be exactly "id", column 0 can never be a
                        // skipped '#' column, and the item loop below can take its rows from it.
                        if (p == 0 && text != "id")
                            throw ImportError{"first property name in sheet " + title + " should be 'id' instead of " +
                                              text};
                        // A '#' name marks a column of notes. Its index is remembered so that the
                        // type and value rows pass over it too, whatever those cells hold. Reading
                        // text[0] is valid because blank names were rejected above.
                        if (text[0] == '#') {
                            skipped.insert(p);
                            continue;
                        }
                        const std::string where = " with column index " + N(c) + " in sheet " + title;
                        if (std::isupper(static_cast<unsigned char>(text[0])))
                            throw ImportError{"property " + text + where + " should start with a lowercase character"};
                        if (HasWhiteSpace(text))
                            throw ImportError{"property " + text + where + " should not contain white spaces"};
                        static const std::regex ALNUM("^[a-zA-Z0-9_]*$");
                        if (!std::regex_match(text, ALNUM))
                            throw ImportError{"property " + text + where + " should be alphanumeric"};
                        // Two columns of one name would make one JSON member and one field of two.
                        if (!names.insert(text).second) throw ImportError{"property " + text + where + " is a duplicate"};
                        // Stricter than the checks above, and needed only when a header is
                        // generated. A table imported as JSON alone may use names that C++ could
                        // not.
                        if (code && p != 0 && !IsFieldName(text))
                            throw ImportError{"property " + text + where +
                                              " should be an identifier that is not a C++ keyword to generate code"};
                        columns.emplace(p, ConfigModelColumn(p, text));
                    } else if (r == 2) {
                        if (skipped.count(p)) continue;
                        if (IsBlank(text))
                            throw ImportError{"type with column index " + N(c) + " in sheet " + title + " is empty"};
                        const std::string where = " with column index " + N(c) + " in sheet " + title;
                        if (HasWhiteSpace(text))
                            throw ImportError{"type " + text + where + " should not contain white spaces"};
                        if (p == 0 && text != "string")
                            throw ImportError{"first type in sheet " + title + " should be 'string' instead of " + text};
                        if (!ConfigModelColumn::IsValidType(text))
                            throw ImportError{"type" + where +
                                              " should be 'bool, bool[], int, int[], float, float[], string, "
                                              "string[], string,Type or string[],Type' instead of " +
                                              text};
                        // The referenced name becomes a class name in generated code.
                        if (text.find(',') != std::string::npos &&
                            !SpreadsheetNames::IsSafeName(ConfigModelColumn::ReferencedTable(text)))
                            throw ImportError{"type " + text + where +
                                              " should name a table by an identifier that is not a C++ keyword"};
                        // Fails for a type cell to the right of the last named column, since row 1
                        // made no entry there.
                        auto col = columns.find(p);
                        if (col == columns.end())
                            throw ImportError{"missing column property name with column index " + N(c) + " in sheet " +
                                              title};
                        col->second.SetType(text);
                    } else {
                        if (skipped.count(p)) continue;
                        // A blank cell means the item has no value for that property, and the
                        // member is left out of its JSON object. An item must have an id, so a
                        // blank in column 0 is an error.
                        if (IsBlank(text)) {
                            if (p == 0)
                                throw ImportError{"missing item id with row index " + N(r) + " in sheet " + title};
                            continue;
                        }
                        auto col = columns.find(p);
                        if (col == columns.end())
                            throw ImportError{"missing column metadata with row index " + N(r) + " and column index " +
                                              N(c) + " in sheet " + title};
                        // Items count from 0 at the first value row: sheet row 3 is item 0 and row
                        // 7 is item 4. The same index in each column ties the cells of one row
                        // together again below.
                        if (!col->second.AddValue(static_cast<int>(r - 3), text))
                            throw ImportError{"invalid value " + text + " with row index " + N(r) +
                                              " and column index " + N(c) + " for property " + col->second.Id +
                                              " with type " + col->second.Type.value_or("") + " in sheet " + title};
                    }
                }
            }
            Json structure = Json::object();
            // The type row can be shorter than the name row. A column it never reached still has
            // no type, and this is where that is caught.
            for (const auto& [p, col] : columns) {
                if (!col.Type)
                    throw ImportError{"null config model property " + col.Id + " type in sheet " + title};
                structure[col.Id] = *col.Type;
            }
            Json items = Json::array();
            // The id column decides which items exist; the other columns are then asked for their
            // value at the same item index.
            if (auto idColumn = columns.find(0); idColumn != columns.end())
                for (const auto& [item, idValue] : idColumn->second.Values) {
                    Json object = Json::object();
                    for (const auto& [p, col] : columns)
                        if (auto v = col.GetValue(item)) object[col.Id] = ToJson(*v);
                    items.push_back(std::move(object));
                }
            Json doc = Json::object();
            doc["name"] = title;
            doc["structure"] = std::move(structure);
            doc["items"] = std::move(items);
            documents.emplace_back(title, doc.dump(2));

            if (code) {
                // The header and the registrations use the title with "CM" in front, so sheet
                // "Level" gives CMLevel.h.
                const std::string className = "CM" + title;
                std::string properties, fields, registrations, forwards, includes;
                // A set, so a table referenced by several columns is declared and included once,
                // and the output order does not depend on the column order.
                std::set<std::string> referenced;
                for (const auto& [p, col] : columns) {
                    // No code is generated for id, because the accessor name Id belongs to the
                    // template.
                    if (col.Id == "id") continue;
                    properties += col.GetPropertyCode() + "\n\t\t";
                    fields += col.GetFieldCode() + "\n\t\t";
                    registrations += col.GetRegistrationCode(className) + "\n\t\t\t\t";
                    // A table that refers to itself needs neither a forward declaration nor an
                    // include of its own header.
                    if (col.IsReference && col.ReferenceType != className) referenced.insert(col.ReferenceType);
                }
                for (const std::string& r : referenced) {
                    forwards += "\tclass " + r + ";\n";
                    includes += IncludeOf(r) + "\n";
                }
                // {className} receives the bare title, without the "CM" used in the file name.
                // Each pass scans the whole text, including what earlier passes inserted, so
                // generated code must not contain a later placeholder.
                std::string text = ReplaceAll(_classTemplate, "{className}", title);
                text = ReplaceAll(text, "{properties}", properties);
                text = ReplaceAll(text, "{fields}", fields);
                text = ReplaceAll(text, "{registrations}", registrations);
                text = ReplaceAll(text, "{forwards}", forwards);
                text = ReplaceAll(text, "{includes}", includes);
                const std::string file = _classPath + className + ".h";
                if (!engine::Files::WriteText(file, text)) throw ImportError{"could not write " + file};
            }
        }
        std::string folder = outputPath;
        // An empty path stays empty; adding a slash to it would point at the file system root.
        if (!folder.empty() && folder.back() != '/') folder += '/';
        for (const auto& [title, text] : documents) {
            const std::string file = folder + Lower(title) + ".json";
            if (!engine::Files::WriteText(file, text)) throw ImportError{"could not write " + file};
        }
    } catch (const ImportError& e) {
        engine::Log::Error(TAG + e.message);
        callback(e.message);
        return;
    }
    callback("");
}

}  // namespace Quobix::Config::Google
