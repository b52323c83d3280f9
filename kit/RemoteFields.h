#pragma once
// Remote tuning items set a record's fields by their exact names. A record lists its
// fields once and the kit reads (or writes) them by name:
//
//   struct GeneralConfig {
//       bool UseLiveOpsFeatures = false;
//       float StartSpeedModifier = 1.0f;
//       KIT_REMOTE_FIELDS(UseLiveOpsFeatures, StartSpeedModifier)
//   };
//
// Reading keeps the default of a field that the item lacks or gives with the wrong
// type (logged), and logs item keys that name no field.
//
// Every number read has a range: the record's own for a field it lists in
//   static constexpr kit::FieldRange RemoteRanges[] = {{"StartSpeedModifier", 0.1, 10}};
// and DEFAULT_RANGE otherwise. A value outside it is logged and the default stays.
#include <limits>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace kit {

class RemoteFields;

struct FieldRange {
    const char* name;
    double min, max;
};
// Far beyond any tuning value, near enough that sums and products of a few stay finite
// and inside 32-bit integers.
constexpr double DEFAULT_RANGE = 1e6;

template <class T>
concept HasRemoteRanges = requires { std::span<const FieldRange>(T::RemoteRanges); };

template <class T>
concept RemoteRecord = requires(T& t, RemoteFields& f) { t.ApplyRemote(f); };

class RemoteFields {
public:
    // Reads fields from an item (a JSON object) of the named record type.
    RemoteFields(const nlohmann::json& item, std::string typeName);
    // Writes fields into a JSON object.
    explicit RemoteFields(std::string typeName);

    void Field(const char* name, bool& v);
    void Field(const char* name, int& v);
    void Field(const char* name, long& v);
    void Field(const char* name, long long& v);
    void Field(const char* name, float& v);
    void Field(const char* name, double& v);
    void Field(const char* name, std::string& v);
    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& v) {
        using U = std::underlying_type_t<E>;
        auto n = static_cast<long long>(v);
        Field(name, n);
        // A value the enum's type cannot hold keeps the default.
        if (_reading && (n < static_cast<long long>(std::numeric_limits<U>::min()) ||
                         static_cast<unsigned long long>(n) > static_cast<unsigned long long>(std::numeric_limits<U>::max()))) {
            Mismatch(name, "a value of the enumeration", nlohmann::json(n));
            return;
        }
        v = static_cast<E>(n);
    }
    template <class T>
    void Field(const char* name, std::vector<T>& list);
    template <RemoteRecord T>
    void Field(const char* name, T& nested);

    // The record's ranges; fields it does not list take ±DEFAULT_RANGE.
    void SetRanges(std::span<const FieldRange> ranges) { _ranges = ranges; }
    template <class T>
    void UseRangesOf() {
        if constexpr (HasRemoteRanges<T>) SetRanges(T::RemoteRanges);
    }

    bool reading() const { return _reading; }
    const nlohmann::json& written() const { return _out; }
    // Keys of the item that named no field (after ApplyRemote).
    void ReportUnknownKeys() const;
    // Fields whose value had the wrong type (their defaults stayed), in read order.
    const std::vector<std::string>& mismatched() const { return _mismatched; }

private:
    template <class T>
    bool ReadScalar(const char* name, const nlohmann::json& j, T& v);
    // False (logged) when a number read for `name` is outside its range.
    bool InRange(const char* name, double v);
    std::span<const FieldRange> _ranges;
    const nlohmann::json* Take(const char* name);
    void Mismatch(const char* name, const char* expected, const nlohmann::json& got);

    bool _reading;
    std::string _type;
    const nlohmann::json* _in = nullptr;
    nlohmann::json _out = nlohmann::json::object();
    std::set<std::string> _used;
    std::vector<std::string> _mismatched;
};

// Element helpers for lists of scalars and records.
namespace detail {
bool ReadElement(const nlohmann::json& j, bool& v);
bool ReadElement(const nlohmann::json& j, int& v);
bool ReadElement(const nlohmann::json& j, long& v);
bool ReadElement(const nlohmann::json& j, long long& v);
bool ReadElement(const nlohmann::json& j, float& v);
bool ReadElement(const nlohmann::json& j, double& v);
bool ReadElement(const nlohmann::json& j, std::string& v);
template <RemoteRecord T>
bool ReadElement(const nlohmann::json& j, T& v) {
    if (!j.is_object()) return false;
    RemoteFields f(j, "list element");
    f.UseRangesOf<T>();
    v.ApplyRemote(f);
    return true;
}
template <class T>
nlohmann::json WriteElement(T& v) {
    if constexpr (RemoteRecord<T>) {
        RemoteFields f("list element");
        v.ApplyRemote(f);
        return f.written();
    } else {
        return nlohmann::json(v);
    }
}
}  // namespace detail

template <class T>
void RemoteFields::Field(const char* name, std::vector<T>& list) {
    if (!_reading) {
        nlohmann::json arr = nlohmann::json::array();
        for (T& e : list) arr.push_back(detail::WriteElement(e));
        _out[name] = arr;
        return;
    }
    const nlohmann::json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) {
        Mismatch(name, "array", *j);
        return;
    }
    std::vector<T> read;
    for (const auto& e : *j) {
        T v{};
        if (!detail::ReadElement(e, v)) {
            Mismatch(name, "array of the field's element type", *j);
            return;
        }
        read.push_back(std::move(v));
    }
    list = std::move(read);
}

template <RemoteRecord T>
void RemoteFields::Field(const char* name, T& nested) {
    if (!_reading) {
        RemoteFields f(_type + "." + name);
        nested.ApplyRemote(f);
        _out[name] = f.written();
        return;
    }
    const nlohmann::json* j = Take(name);
    if (!j) return;
    if (!j->is_object()) {
        Mismatch(name, "object", *j);
        return;
    }
    RemoteFields f(*j, _type + "." + name);
    f.UseRangesOf<T>();
    nested.ApplyRemote(f);
    f.ReportUnknownKeys();
}

// A record with its fields set from an item (the constructor defaults for the rest).
template <RemoteRecord T>
T ApplyRemoteItem(const nlohmann::json* item, const std::string& typeName) {
    T record{};
    if (item && item->is_object()) {
        RemoteFields f(*item, typeName);
        f.UseRangesOf<T>();
        record.ApplyRemote(f);
        f.ReportUnknownKeys();
    }
    return record;
}

// A record's fields as an item.
template <RemoteRecord T>
nlohmann::json ToRemoteItem(T record, const std::string& typeName = "record") {
    RemoteFields f(typeName);
    record.ApplyRemote(f);
    return f.written();
}

}  // namespace kit

// KIT_REMOTE_FIELDS(a, b, c) declares ApplyRemote over the named fields.
#define KIT_PARENS_ ()
#define KIT_EXPAND_(...) KIT_EXPAND4_(KIT_EXPAND4_(KIT_EXPAND4_(KIT_EXPAND4_(__VA_ARGS__))))
#define KIT_EXPAND4_(...) KIT_EXPAND3_(KIT_EXPAND3_(KIT_EXPAND3_(KIT_EXPAND3_(__VA_ARGS__))))
#define KIT_EXPAND3_(...) KIT_EXPAND2_(KIT_EXPAND2_(KIT_EXPAND2_(KIT_EXPAND2_(__VA_ARGS__))))
#define KIT_EXPAND2_(...) KIT_EXPAND1_(KIT_EXPAND1_(KIT_EXPAND1_(KIT_EXPAND1_(__VA_ARGS__))))
#define KIT_EXPAND1_(...) __VA_ARGS__
#define KIT_FOR_EACH_(macro, ...) __VA_OPT__(KIT_EXPAND_(KIT_FOR_EACH_HELPER_(macro, __VA_ARGS__)))
#define KIT_FOR_EACH_HELPER_(macro, a1, ...) macro(a1) __VA_OPT__(KIT_FOR_EACH_AGAIN_ KIT_PARENS_(macro, __VA_ARGS__))
#define KIT_FOR_EACH_AGAIN_() KIT_FOR_EACH_HELPER_
#define KIT_REMOTE_FIELD_(x) f_.Field(#x, x);
#define KIT_REMOTE_FIELDS(...) \
    void ApplyRemote(::kit::RemoteFields& f_) { KIT_FOR_EACH_(KIT_REMOTE_FIELD_, __VA_ARGS__) }
