/*
 * Reads a column's type text, parses cells against it and writes the matching C++ declarations.
 * SetType must run before AddValue and the code getters, because they work from the item type and
 * the array and reference flags it derives.
 */
#include "game/tools/ConfigModelColumn.h"

#include "game/Config/ConfigUtils.h"

namespace Quobix::Config::Google {

using Reflection::Value;

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string ScalarType(const std::string& itemType) {
    if (itemType == "bool" || itemType == "int" || itemType == "float") return itemType;
    return "std::string";
}
}  // namespace

bool ConfigModelColumn::IsValidType(const std::string& type) {
    for (const char* plain : {"bool", "bool[]", "int", "int[]", "float", "float[]", "string", "string[]"})
        if (type == plain) return true;
    // Only string columns can refer to a table; the name after the comma is not checked here.
    return StartsWith(type, "string,") || StartsWith(type, "string[],");
}

std::string ConfigModelColumn::ReferencedTable(const std::string& type) {
    const size_t comma = type.find(',');
    if (comma == std::string::npos) return "";
    // The name ends at a second comma, if there is one: "string,Reward,x" gives "Reward".
    const size_t next = type.find(',', comma + 1);
    std::string name = type.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    for (size_t at; (at = name.find("[]")) != std::string::npos;) name.erase(at, 2);
    return name;
}

void ConfigModelColumn::SetType(const std::string& type) {
    Type = type;
    IsArray = type.find("[]") != std::string::npos;
    IsReference = type.find(',') != std::string::npos;
    // Without a comma the table name is empty and this holds just "CM", so test IsReference rather
    // than this text.
    ReferenceType = "CM" + ReferencedTable(type);
    ItemType = StartsWith(type, "bool") ? "bool" : StartsWith(type, "int") ? "int" : StartsWith(type, "float") ? "float" : "string";
}

bool ConfigModelColumn::AddValue(int index, const std::string& value) {
    bool valid = true;
    if (!IsArray) {
        Value v = ConfigUtils::GetConfigTypedValue(ItemType, value, valid);
        if (!valid) return false;
        Values[index] = std::move(v);
        return true;
    }
    // Splitting keeps empty pieces: "1,,2" gives three, and an empty cell gives one empty piece,
    // which must then parse like the others.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = value.find(',', start);
        pieces.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::vector<bool> bools;
    std::vector<int> ints;
    std::vector<float> floats;
    // All pieces are parsed before the array is stored, so one bad piece leaves an earlier value
    // at this index untouched. String pieces are only checked here; the split text itself is
    // stored.
    for (const std::string& piece : pieces) {
        Value v = ConfigUtils::GetConfigTypedValue(ItemType, piece, valid);
        if (!valid) return false;
        if (ItemType == "bool") bools.push_back(std::get<bool>(v));
        else if (ItemType == "int") ints.push_back(std::get<int>(v));
        else if (ItemType == "float") floats.push_back(std::get<float>(v));
    }
    if (ItemType == "bool") Values[index] = std::move(bools);
    else if (ItemType == "int") Values[index] = std::move(ints);
    else if (ItemType == "float") Values[index] = std::move(floats);
    else Values[index] = std::move(pieces);
    return true;
}

std::optional<Value> ConfigModelColumn::GetValue(int index) const {
    auto it = Values.find(index);
    if (it == Values.end()) return std::nullopt;
    return it->second;
}

std::string ConfigModelColumn::DeclaredType() const {
    std::string t = IsReference ? "std::shared_ptr<" + ReferenceType + ">" : ScalarType(ItemType);
    return IsArray ? "std::vector<" + t + ">" : t;
}

std::string ConfigModelColumn::GetPropertyCode() const {
    std::string name = Id;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    const std::string t = DeclaredType();
    // Scalars are returned by value, the rest by const reference: an int column "price" becomes
    // "int Price() const { return price; }".
    const bool plain = !IsArray && !IsReference && ItemType != "string";
    return (plain ? t : "const " + t + "&") + " " + name + "() const { return " + Id + "; }";
}

std::string ConfigModelColumn::GetFieldCode() const {
    const bool plain = !IsArray && !IsReference && ItemType != "string";
    // Only scalars need an initialiser; strings, vectors and shared pointers start out empty by
    // themselves.
    std::string init = !plain ? "" : ItemType == "bool" ? " = false" : ItemType == "int" ? " = 0" : " = 0.f";
    return DeclaredType() + " " + Id + init + ";";
}

std::string ConfigModelColumn::GetRegistrationCode(const std::string& className) const {
    return ".Field(\"" + Id + "\", &" + className + "::" + Id + ")";
}

}  // namespace Quobix::Config::Google
