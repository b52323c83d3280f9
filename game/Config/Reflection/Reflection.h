#pragma once
// Reading and writing the members of registered objects by name, following dotted
// paths and calling listed methods, converting text to the member's kind on the way.
// The A/B overrides write through SetInstanceMember; the model's dump reads through
// GetValueFromPath. Numbers are read and written in the invariant format.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/Config/Reflection/TypeInfo.h"

namespace Quobix::Reflection {

class Reflection {
public:
    // Off: the class's own logs stay quiet.
    static inline bool LogEnabled = false;

    // The first member of that exact name, or none (also for no type or an empty name).
    static const MemberInfo* GetMemberInfo(const TypeInfo* type, const std::string& memberName);
    // Writes `memberValue` into a field, converting it to the field's kind; an array field
    // given a text takes the text split at every ",". False, with nothing changed, for
    // an unknown name, a method or a value that does not convert.
    static bool SetInstanceMember(const Object& instance, const std::string& memberName, const Value& memberValue);
    // Follows "a.b.c" and "name(arg, ...)" segments from `obj`; none once a step finds none.
    static Value GetValueFromPath(const Value& obj, const std::string& path);
    // The arguments that are not none, each converted to the kind of the parameter at its
    // position; missing ones take the parameters' defaults; extra ones stay.
    static std::vector<Value> GetParameterList(const std::vector<ParameterInfo>& parameters,
                                               const std::vector<Value>& args);
    // One log line "name:value" per field of the object's type.
    static void LogObject(const Object& obj);

    // `value` as kind `target` (the platform's general conversion), or nothing.
    static std::optional<Value> Convert(const Value& value, ValueType target);
    // The text form of a value: "True"/"False", invariant numbers, arrays joined with ",".
    static std::string ToText(const Value& value);

    static void ClearCache();

private:
    static void Log(const std::string& text);
    static inline std::map<const TypeInfo*, std::map<std::string, const MemberInfo*>> memberInfoMap;
};

// Invariant number parsing shared by the configuration readers.
namespace Invariant {
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::string FloatToText(float v);
// Rounds to the nearest integer, halves to even; nothing when out of range or not finite.
std::optional<int> RoundToInt(double v);
}  // namespace Invariant

}  // namespace Quobix::Reflection
