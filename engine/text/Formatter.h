#pragma once
// The .NET-style composite formatter with the invariant culture, because the game's
// format strings are written that way:
//   "{0}", "{1:0.00}", "{0:00}", "{0:0.}", "{0:# ###}", "{0,-8}", "{0:N0}", "{0:P1}", "{{literal}}"
// Numbers: the standard formats C, D, E, F, G, N, P, R, X (with a precision of up to two
// digits) and custom formats of 0 # . , % ‰ E+0 'literal' \escape and ; sections.
// Floats format with 7 significant digits and doubles with 15, as the engine's runtime
// did; halves round away from zero. A malformed format is an error value, never a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class FormatArg {
public:
    enum class Kind { Bool, Int, UInt, Float, Double, String };

    FormatArg(bool v) : _kind(Kind::Bool), _b(v) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) {
        _bits = sizeof(T) * 8;
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Int;
            _i = static_cast<int64_t>(v);
        } else {
            _kind = Kind::UInt;
            _u = static_cast<uint64_t>(v);
        }
    }
    FormatArg(char c) : _kind(Kind::String), _s(1, c) {}
    FormatArg(float v) : _kind(Kind::Float), _d(v) {}
    FormatArg(double v) : _kind(Kind::Double), _d(v) {}
    FormatArg(const char* s) : _kind(Kind::String), _s(s ? s : "") {}
    FormatArg(std::string s) : _kind(Kind::String), _s(std::move(s)) {}
    FormatArg(std::string_view s) : _kind(Kind::String), _s(s) {}

    Kind kind() const { return _kind; }
    bool boolValue() const { return _b; }
    int64_t intValue() const { return _i; }
    uint64_t uintValue() const { return _u; }
    double floatValue() const { return _d; }
    const std::string& stringValue() const { return _s; }
    int bits() const { return _bits; }  // width of an integer argument

private:
    Kind _kind = Kind::String;
    bool _b = false;
    int64_t _i = 0;
    uint64_t _u = 0;
    double _d = 0;
    int _bits = 32;
    std::string _s;
};

struct FormatResult {
    bool ok = true;
    std::string text;   // the formatted text when ok
    std::string error;  // what is wrong with the format otherwise
    explicit operator bool() const { return ok; }
};

class Formatter {
public:
    // Composite formatting: "{index[,alignment][:format]}" items over the arguments.
    static FormatResult TryFormat(std::string_view format, const std::vector<FormatArg>& args);
    template <class... A>
    static FormatResult TryFormat(std::string_view format, const A&... args) {
        return TryFormat(format, std::vector<FormatArg>{FormatArg(args)...});
    }
    // The same; a malformed format logs an error and gives the format text itself.
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        return Format(format, std::vector<FormatArg>{FormatArg(args)...});
    }

    // One value with one format ("0.00", "N0", ""), as the value's ToString(format).
    static FormatResult TryToString(const FormatArg& value, std::string_view format = {});
    static std::string ToString(const FormatArg& value, std::string_view format = {});
};

}  // namespace engine
