#pragma once
// The binary object-graph format of the .NET remoting serialiser (MS-NRBF), limited to
// the shapes the game stores: a boxed Int32, Boolean, Single or Double, a string, and
// the classes whose exact member layout is registered here (the extra-time offer's
// counters). Anything else is refused by the reader, so a file can never come back
// as an object of another type.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace QuobixPackages::Tech::BinaryPrefs {

// A .NET DateTime as stored: ticks (100 ns since 0001-01-01) with the kind in the top two bits.
struct NrbfDateTime {
    int64_t raw = 0;
    int64_t Ticks() const { return raw & 0x3FFFFFFFFFFFFFFFLL; }
    int Kind() const { return static_cast<int>((static_cast<uint64_t>(raw) >> 62) & 3u); }
    friend bool operator==(const NrbfDateTime&, const NrbfDateTime&) = default;
};

enum class NrbfMemberType { Int32, Boolean, Single, Double, DateTime, String };

// A member value; a null string is std::monostate.
using NrbfMember = std::variant<std::monostate, int32_t, bool, float, double, NrbfDateTime, std::string>;

struct NrbfObject {
    std::string className;
    std::string libraryName;
    std::vector<std::pair<std::string, NrbfMember>> members;

    const NrbfMember* Find(const std::string& name) const;
    friend bool operator==(const NrbfObject&, const NrbfObject&) = default;
};

// What a preference holds: nothing, a primitive, a string or an object.
using BoxedValue = std::variant<std::monostate, int32_t, bool, float, double, std::string, NrbfObject>;

struct NrbfClassShape {
    std::string className;
    std::string libraryName;
    std::vector<std::pair<std::string, NrbfMemberType>> members;
};

namespace Nrbf {

inline constexpr const char* GAME_LIBRARY = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Classes the reader accepts and the writer may write. The offer counters are built in.
void RegisterShape(NrbfClassShape shape);
const NrbfClassShape* FindShape(const std::string& className);

// Serialises one value. Fails (with a reason) for an empty value or an unregistered class shape.
bool Serialize(const BoxedValue& value, std::vector<uint8_t>& out, std::string& error);
// Strict reader: exactly one header, one accepted record and the end marker.
std::optional<BoxedValue> Deserialize(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace Nrbf

}  // namespace QuobixPackages::Tech::BinaryPrefs
