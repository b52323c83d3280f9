/*
 * Fills scalar fields of tuning records from a JSON item, or writes them out to one; the
 * constructor used fixes the direction. On a read, a field passes through Take, which finds its
 * key and marks it used, then ReadScalar, which converts the value and checks numbers with
 * InRange. Failed conversions go to Mismatch. A value that fails at any step leaves the caller's
 * variable untouched, so its default survives. ReportUnknownKeys compares the item with the used
 * keys, so it must run after the fields have been read.
 */
#include "kit/RemoteFields.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <limits>

#include "engine/core/Log.h"

namespace kit {

// Holds a pointer to the item, not a copy, so the JSON must outlive this object.
RemoteFields::RemoteFields(const nlohmann::json& item, std::string typeName)
    : _reading(true), _type(std::move(typeName)), _in(&item) {}
RemoteFields::RemoteFields(std::string typeName) : _reading(false), _type(std::move(typeName)) {}

const nlohmann::json* RemoteFields::Take(const char* name) {
    if (!_in || !_in->is_object()) return nullptr;
    auto it = _in->find(name);
    if (it == _in->end()) return nullptr;
    // Marked before the null check: a key given as null is still a known field and must not be
    // reported as unknown.
    _used.insert(name);
    if (it->is_null()) return nullptr;  // null keeps the default
    return &*it;
}

void RemoteFields::Mismatch(const char* name, const char* expected, const nlohmann::json& got) {
    _mismatched.emplace_back(name);
    engine::Log::Warning("[Kit] remote item " + _type + "." + name + ": expected " + expected + ", got " +
                         got.dump() + "; the default stays");
}

void RemoteFields::ReportUnknownKeys() const {
    if (!_in || !_in->is_object()) return;
    for (auto it = _in->begin(); it != _in->end(); ++it)
        if (!_used.count(it.key()))
            engine::Log::Warning("[Kit] remote item " + _type + " has no field " + it.key() + "; ignored");
}

namespace detail {
bool ReadElement(const nlohmann::json& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}
template <class I>
bool ReadInteger(const nlohmann::json& j, I& v) {
    // The JSON library stores non-negative literals as unsigned, so the two signs are compared in
    // their own 64-bit type. For an int, 5000000000 fails the unsigned check instead of being cut
    // to 32 bits.
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
            v = static_cast<I>(u);
            return true;
        }
        auto s = j.get<int64_t>();
        if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) || s > static_cast<int64_t>(std::numeric_limits<I>::max()))
            return false;
        v = static_cast<I>(s);
        return true;
    }
    if (j.is_number_float()) {  // 3.0 is an integer; 3.5 is not
        double d = j.get<double>();
        // The upper bound is the negated minimum because the maximum of a 64-bit type has no exact
        // double. For a 32-bit int it is 2147483648: 2147483647.0 passes and 2147483648.0 fails.
        if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d >= -static_cast<double>(std::numeric_limits<I>::min()))  // max + 1, exactly
            return false;
        v = static_cast<I>(d);
        return true;
    }
    return false;
}
bool ReadElement(const nlohmann::json& j, int& v) { return ReadInteger(j, v); }
bool ReadElement(const nlohmann::json& j, long& v) { return ReadInteger(j, v); }
bool ReadElement(const nlohmann::json& j, long long& v) { return ReadInteger(j, v); }
bool ReadElement(const nlohmann::json& j, float& v) {
    // Integers count as numbers here, so 2 reads as 2.0f.
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Beyond a float the conversion is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    v = static_cast<float>(d);
    return true;
}
bool ReadElement(const nlohmann::json& j, double& v) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return false;
    v = j.get<double>();
    return true;
}
bool ReadElement(const nlohmann::json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}
}  // namespace detail

template <class T>
bool RemoteFields::ReadScalar(const char* name, const nlohmann::json& j, T& v) {
    T read{};
    if (!detail::ReadElement(j, read)) return false;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // Returning false here would make Field call Mismatch and record the same name twice.
        if (!InRange(name, static_cast<double>(read))) return true;  // logged; the default stays
    }
    v = read;
    return true;
}

bool RemoteFields::InRange(const char* name, double v) {
    double lo = -DEFAULT_RANGE, hi = DEFAULT_RANGE;
    // Without a match the default range stays in force. Both bounds are inclusive: with 0.1 .. 10,
    // the value 10 passes and 10.5 does not.
    for (const FieldRange& r : _ranges)
        if (std::string_view(r.name) == name) {
            lo = r.min;
            hi = r.max;
        }
    if (std::isfinite(v) && v >= lo && v <= hi) return true;
    _mismatched.emplace_back(name);
    auto text = [](double d) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", d);
        return std::string(buf);
    };
    engine::Log::Warning("[Kit] remote item " + _type + "." + name + ": " + text(v) + " is outside " + text(lo) + " .. " +
                         text(hi) + "; the default stays");
    return false;
}

// Writing stores the value with no range check. The label is the expected type named in the log
// when ReadScalar refuses a value.
#define KIT_SCALAR_FIELD(Type, label)                                   \
    void RemoteFields::Field(const char* name, Type& v) {               \
        if (!_reading) {                                                \
            _out[name] = v;                                             \
            return;                                                     \
        }                                                               \
        const nlohmann::json* j = Take(name);                           \
        if (j && !ReadScalar(name, *j, v)) Mismatch(name, label, *j);   \
    }
// ReadScalar is defined only in this source file, so a new scalar type needs its overload defined
// here, along with a ReadElement for it.
KIT_SCALAR_FIELD(bool, "bool")
KIT_SCALAR_FIELD(int, "int")
KIT_SCALAR_FIELD(long, "integer")
KIT_SCALAR_FIELD(long long, "integer")
KIT_SCALAR_FIELD(float, "number")
KIT_SCALAR_FIELD(double, "number")
KIT_SCALAR_FIELD(std::string, "string")
#undef KIT_SCALAR_FIELD

}  // namespace kit
