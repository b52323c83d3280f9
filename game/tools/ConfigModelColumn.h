#pragma once
// One column of a configuration-model sheet while it is imported: its name, its type
// (row 2), the typed value of every item that has one, and the code that declares it
// in a generated record type.
#include <map>
#include <optional>
#include <string>

#include "game/Config/Reflection/TypeInfo.h"

namespace Quobix::Config::Google {

class ConfigModelColumn {
public:
    ConfigModelColumn(int index, std::string id) : Index(index), Id(std::move(id)) {}

    int Index = 0;
    std::string Id;
    std::optional<std::string> Type;  // as written; none until set
    std::string ItemType;             // "bool", "int", "float" or "string"
    std::string ReferenceType;        // "CM" + the referenced table, for a reference column
    bool IsArray = false;
    bool IsReference = false;
    std::map<int, Reflection::Value> Values;

    // Whether a row-2 text is one of the column types.
    static bool IsValidType(const std::string& type);
    // The referenced table named by a type text ("string[],ABTGroup" -> "ABTGroup").
    static std::string ReferencedTable(const std::string& type);

    void SetType(const std::string& type);
    // False, with nothing stored, when the cell (or one piece of an array cell) does not parse.
    bool AddValue(int index, const std::string& value);
    bool HasValue(int index) const { return Values.count(index) > 0; }
    std::optional<Reflection::Value> GetValue(int index) const;

    // The declared type in generated code: "int", "std::vector<std::string>", "std::shared_ptr<CMReward>", ...
    std::string DeclaredType() const;
    // The public read-only accessor, named by the id with an upper-case first letter.
    std::string GetPropertyCode() const;
    // The protected field named by the id.
    std::string GetFieldCode() const;
    // Its entry in the type registry: `.Field("id", &CMX::id)`.
    std::string GetRegistrationCode(const std::string& className) const;
};

}  // namespace Quobix::Config::Google
