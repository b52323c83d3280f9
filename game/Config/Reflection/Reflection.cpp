/*
 * Reaches object members by name through each type's TypeInfo and converts values between kinds.
 * Names are looked up by GetMemberInfo, which fills memberInfoMap, a static cache of pointers into
 * the types' member lists. SetInstanceMember converts the given value first and calls the member's
 * setter last, while GetValueFromPath walks a path segment by segment, reading fields or invoking
 * methods. Both rely on Convert, which reports failure as an empty optional, and on the Invariant
 * parsers, which do not depend on the locale.
 */
#include "game/Config/Reflection/Reflection.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Quobix::Reflection {

const char* ValueTypeName(ValueType t) {
    switch (t) {
        case ValueType::None: return "none";
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::String: return "string";
        case ValueType::BoolArray: return "bool[]";
        case ValueType::IntArray: return "int[]";
        case ValueType::FloatArray: return "float[]";
        case ValueType::StringArray: return "string[]";
        case ValueType::Object: return "object";
        case ValueType::ObjectArray: return "object[]";
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return "?";
}

ValueType ElementType(ValueType t) {
    switch (t) {
        case ValueType::BoolArray: return ValueType::Bool;
        case ValueType::IntArray: return ValueType::Int;
        case ValueType::FloatArray: return ValueType::Float;
        case ValueType::StringArray: return ValueType::String;
        case ValueType::ObjectArray: return ValueType::Object;
        default: return ValueType::None;
    }
}

// The pointers refer to elements of members, so they hold only while that vector is neither
// changed nor destroyed.
std::vector<const MemberInfo*> TypeInfo::Fields() const {
    std::vector<const MemberInfo*> out;
    for (const MemberInfo& m : members)
        if (m.kind == MemberKind::Field) out.push_back(&m);
    return out;
}

namespace Invariant {

namespace {
// Returns a view into the caller's text, not a copy; blank text gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    std::string_view s = Trim(text);
    // from_chars accepts a leading minus but no plus, so one plus is removed here. The check after
    // it keeps "+-5" from being read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12a" stops at the "a" and is refused, and "3000000000" is
    // refused as out of range for a 32-bit int.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    float v = 0;
    // The general format takes both "0.5" and "5e-1". It also takes "inf" and "nan", which is why
    // the result is tested for being finite.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FloatToText(float v) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.1f gives "0.1".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

std::optional<int> RoundToInt(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    double r = std::nearbyint(v);  // the default rounding mode: halves to even
    // The range is tested before the cast because casting an out-of-range double to int is
    // undefined. 2.5 gives 2, 3.5 gives 4, and 3e9 gives nothing.
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace Invariant

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so bytes above 127 pass through
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Accepts the two words in any letter case with blanks around them. Numbers such as "1" are
// refused, although Convert does turn an int value into a bool.
std::optional<bool> ParseBool(const std::string& text) {
    std::string t = Lower(text);
    size_t b = t.find_first_not_of(" \t\r\n");
    size_t e = t.find_last_not_of(" \t\r\n");
    t = b == std::string::npos ? "" : t.substr(b, e - b + 1);
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

// Elements are written without quotes or escapes, so a comma inside a string element looks the
// same as a separator.
template <class E>
std::string Join(const std::vector<E>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ",";
        out += Reflection::ToText(Value(v[i]));
    }
    return out;
}

// Gives one part more than there are separators and keeps empty parts: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// Builds an array value of `arrayType` from converted elements.
std::optional<Value> ArrayOf(ValueType arrayType, const std::vector<Value>& elements) {
    // The empty vector passed in selects the element type. Each element must already hold exactly
    // that type, since get_if converts nothing; one mismatch fails the whole array.
    auto fill = [&](auto vec) -> std::optional<Value> {
        using E = typename decltype(vec)::value_type;
        for (const Value& e : elements) {
            const E* p = std::get_if<E>(&e);
            if (!p) return std::nullopt;
            vec.push_back(*p);
        }
        return Value(std::move(vec));
    };
    switch (arrayType) {
        case ValueType::BoolArray: return fill(std::vector<bool>{});
        case ValueType::IntArray: return fill(std::vector<int>{});
        case ValueType::FloatArray: return fill(std::vector<float>{});
        case ValueType::StringArray: return fill(std::vector<std::string>{});
        // Object arrays are not built here, so a caller asking for one gets nothing.
        default: return std::nullopt;
    }
}

}  // namespace

std::string Reflection::ToText(const Value& value) {
    switch (TypeOf(value)) {
        case ValueType::None: return "";
        case ValueType::Bool: return std::get<bool>(value) ? "True" : "False";
        case ValueType::Int: return std::to_string(std::get<int>(value));
        case ValueType::Float: return Invariant::FloatToText(std::get<float>(value));
        case ValueType::String: return std::get<std::string>(value);
        case ValueType::BoolArray: return Join(std::get<std::vector<bool>>(value));
        case ValueType::IntArray: return Join(std::get<std::vector<int>>(value));
        case ValueType::FloatArray: return Join(std::get<std::vector<float>>(value));
        case ValueType::StringArray: return Join(std::get<std::vector<std::string>>(value));
        case ValueType::Object: {
            const Object& o = std::get<Object>(value);
            // An object's text is the full name of its type, not its contents; a null pointer
            // gives an empty text.
            return o ? o->GetType().fullName : "";
        }
        case ValueType::ObjectArray: return std::get<std::vector<Object>>(value).empty() ? "" : "[objects]";
    }
    return "";
}

std::optional<Value> Reflection::Convert(const Value& value, ValueType target) {
    ValueType from = TypeOf(value);
    // Equal kinds return early, so the cases below deal only with real changes of kind.
    if (from == target) return value;
    switch (target) {
        case ValueType::Bool:
            switch (from) {
                case ValueType::Int: return Value(std::get<int>(value) != 0);
                case ValueType::Float: return Value(std::get<float>(value) != 0.f);
                case ValueType::String:
                    if (auto b = ParseBool(std::get<std::string>(value))) return Value(*b);
                    return std::nullopt;
                default: return std::nullopt;
            }
        case ValueType::Int:
            switch (from) {
                case ValueType::Bool: return Value(std::get<bool>(value) ? 1 : 0);
                case ValueType::Float:
                    // Rounds rather than truncates, and gives nothing for a float that is not
                    // finite or lies outside int.
                    if (auto i = Invariant::RoundToInt(std::get<float>(value))) return Value(*i);
                    return std::nullopt;
                case ValueType::String:
                    if (auto i = Invariant::ParseInt(std::get<std::string>(value))) return Value(*i);
                    return std::nullopt;
                default: return std::nullopt;
            }
        case ValueType::Float:
            switch (from) {
                case ValueType::Bool: return Value(std::get<bool>(value) ? 1.f : 0.f);
                case ValueType::Int: return Value(static_cast<float>(std::get<int>(value)));
                case ValueType::String:
                    if (auto f = Invariant::ParseFloat(std::get<std::string>(value))) return Value(*f);
                    return std::nullopt;
                default: return std::nullopt;
            }
        case ValueType::String:
            // ToText has a form for objects, but it is meant for display and could not be turned
            // back, so the conversion is refused.
            if (from == ValueType::Object || from == ValueType::ObjectArray) return std::nullopt;
            if (from == ValueType::None) return Value(std::string());
            return Value(ToText(value));
        case ValueType::Object:
            // None becomes a null pointer, which lets SetInstanceMember empty an object field.
            if (from == ValueType::None) return Value(Object());
            return std::nullopt;
        default:
            // Arrays convert element by element from arrays only.
            if (IsArray(target) && IsArray(from) && target != ValueType::ObjectArray && from != ValueType::ObjectArray) {
                std::vector<Value> parts;
                auto each = [&](const auto& vec) {
                    for (const auto& e : vec) parts.emplace_back(e);
                };
                // visit compiles the lambda for every alternative of Value, so the constexpr test
                // keeps the loop away from kinds that cannot be iterated or whose elements are not
                // wanted here.
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, std::vector<bool>> || std::is_same_v<V, std::vector<int>> ||
                                      std::is_same_v<V, std::vector<float>> ||
                                      std::is_same_v<V, std::vector<std::string>>)
                            each(v);
                    },
                    value);
                std::vector<Value> converted;
                for (const Value& p : parts) {
                    // The element kind is a scalar, so the recursion goes one level deep. One
                    // failing element fails the array: float[] {1.5, 2.5} becomes int[] {2, 2},
                    // but string[] {"1", "x"} gives nothing.
                    auto c = Convert(p, ElementType(target));
                    if (!c) return std::nullopt;
                    converted.push_back(std::move(*c));
                }
                return ArrayOf(target, converted);
            }
            // None becomes an empty array, except for object arrays, which ArrayOf refuses.
            if (from == ValueType::None && IsArray(target)) return ArrayOf(target, {});
            return std::nullopt;
    }
}

const MemberInfo* Reflection::GetMemberInfo(const TypeInfo* type, const std::string& memberName) {
    if (!type || memberName.empty()) return nullptr;
    // Creates the type's cache entry if there is none. Names that are not found are not stored, so
    // a repeated miss scans the members again.
    auto& cache = memberInfoMap[type];
    if (auto it = cache.find(memberName); it != cache.end()) return it->second;
    for (const MemberInfo& m : type->members)
        if (m.name == memberName) {
            // The cached pointer refers into type->members, so that list must stay in place and
            // unchanged until ClearCache.
            cache[memberName] = &m;
            return &m;
        }
    return nullptr;
}

bool Reflection::SetInstanceMember(const Object& instance, const std::string& memberName, const Value& memberValue) {
    if (!instance) return false;
    const MemberInfo* m = GetMemberInfo(&instance->GetType(), memberName);
    // Methods share the member list with fields, so the kind is checked as well as the name.
    if (!m || m->kind != MemberKind::Field || !m->set) return false;
    Value v = memberValue;
    if (TypeOf(v) != m->type) {
        // Splitting text into an array happens here and not in Convert. For an int[] field "1,
        // 2,3" gives 1, 2 and 3, as ParseInt trims each part. An empty text is one empty part: it
        // fails for int[] but gives a string[] with one empty element.
        if (IsArray(m->type) && m->type != ValueType::ObjectArray && TypeOf(v) == ValueType::String) {
            std::vector<Value> parts;
            for (const std::string& part : Split(std::get<std::string>(v), ',')) {
                auto c = Convert(Value(part), ElementType(m->type));
                if (!c) return false;
                parts.push_back(std::move(*c));
            }
            auto arr = ArrayOf(m->type, parts);
            if (!arr) return false;
            v = std::move(*arr);
        } else {
            auto c = Convert(v, m->type);
            if (!c) return false;
            v = std::move(*c);
        }
    }
    // The setter can still refuse a value of the right kind, such as an object of another record
    // type.
    if (!m->set(*instance, v)) return false;
    Log("[Reflection.SetStaticClassMember] instanceType: " + instance->GetType().fullName + ", memberName: " +
        memberName + ", memberValue: " + ToText(v));
    return true;
}

// An empty path names no member and so returns obj itself, or none if obj is a null object.
Value Reflection::GetValueFromPath(const Value& obj, const std::string& path) {
    std::string p = path;
    size_t b = p.find_first_not_of(" \t\r\n");
    size_t e = p.find_last_not_of(" \t\r\n");
    p = b == std::string::npos ? "" : p.substr(b, e - b + 1);
    Value current = obj;
    for (const std::string& segment : Split(p, '.')) {
        if (TypeOf(current) == ValueType::None) return Value();
        // Points into current, so it must not be used once current has been replaced.
        const Object* o = std::get_if<Object>(&current);
        if (o && !*o) return Value();
        if (!o) continue;  // plain values have no members
        const TypeInfo& type = (*o)->GetType();
        size_t open = segment.find('(');
        if (open == std::string::npos) {
            const MemberInfo* m = GetMemberInfo(&type, segment);
            // If the name is not a readable field, current stays as it is and the walk goes on
            // with the next segment.
            if (m && m->kind == MemberKind::Field && m->get) current = m->get(**o);
            continue;
        }
        if (segment.find(')') == std::string::npos) continue;
        const MemberInfo* m = GetMemberInfo(&type, segment.substr(0, open));
        if (!m || m->kind != MemberKind::Method || !m->invoke) continue;
        // Drops the name, the opening bracket and the last character: "Get(1,2)" has its bracket
        // at 3 and length 8, so substr(4, 3) yields "1,2".
        std::string inner = segment.substr(open + 1, segment.size() - open - 2);
        std::vector<std::string> texts;
        // Empty parts are dropped before positions are assigned, so "(,2)" passes 2 as the first
        // argument and "()" passes none.
        for (std::string& part : Split(inner, ','))
            if (!part.empty()) texts.push_back(part);
        std::vector<Value> args;
        bool ok = true;
        // Runs over the declared parameters, so surplus texts are ignored and parameters without a
        // text take their default as it stands.
        for (size_t i = 0; i < m->parameters.size(); ++i) {
            const ParameterInfo& param = m->parameters[i];
            if (i >= texts.size()) {
                args.push_back(param.defaultValue);
                continue;
            }
            std::string t = texts[i];
            size_t tb = t.find_first_not_of(" \t");
            size_t te = t.find_last_not_of(" \t");
            t = tb == std::string::npos ? "" : t.substr(tb, te - tb + 1);
            auto c = Convert(Value(t), param.type);
            if (!c) {
                ok = false;
                break;
            }
            args.push_back(std::move(*c));
        }
        // One argument that does not convert cancels the call and leaves current unchanged.
        if (!ok) continue;
        // Holds its own reference so that the object outlives both the call and the replacement of
        // current, which may have been its last owner.
        Object keep = *o;
        current = m->invoke(*keep, args);
    }
    return current;
}

std::vector<Value> Reflection::GetParameterList(const std::vector<ParameterInfo>& parameters,
                                                const std::vector<Value>& args) {
    std::vector<Value> out;
    // Dropping a none moves later arguments forward: (none, 5) puts 5 in the first parameter's
    // place, and the second takes its default.
    for (const Value& a : args)
        if (TypeOf(a) != ValueType::None) out.push_back(a);
    for (size_t i = 0; i < out.size() && i < parameters.size(); ++i)
        if (TypeOf(out[i]) != parameters[i].type)
            if (auto c = Convert(out[i], parameters[i].type)) out[i] = std::move(*c);
    for (size_t i = out.size(); i < parameters.size(); ++i) out.push_back(parameters[i].defaultValue);
    return out;
}

void Reflection::LogObject(const Object& obj) {
    if (!obj) return;
    for (const MemberInfo* m : obj->GetType().Fields()) {
        Value v = GetValueFromPath(Value(obj), m->name);
        // A null object counts as none too; otherwise ToText would print it as an empty text.
        bool none = TypeOf(v) == ValueType::None || (TypeOf(v) == ValueType::Object && !std::get<Object>(v));
        // Writes to the engine log directly, so LogEnabled does not silence it.
        engine::Log::Info(m->name + ":" + (none ? std::string("null") : ToText(v)));
    }
}

// Later lookups scan the member lists again and refill the cache.
void Reflection::ClearCache() { memberInfoMap.clear(); }

void Reflection::Log(const std::string& text) {
    if (LogEnabled) engine::Log::Info(text);
}

}  // namespace Quobix::Reflection
