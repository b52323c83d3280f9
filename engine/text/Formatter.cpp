/*
 * Expands "{index,alignment:format}" items in a text with typed arguments, and formats single
 * values on request. TryFormat scans the text once and hands each item's format to FormatValue,
 * which settles strings, bools, NaN and infinity itself. Other numbers become a Decimal, a string
 * of digits with a scale, so that rounding and percent scaling work on decimal digits instead of
 * binary fractions. A letter with up to two digits goes to FormatStandard; other non-empty formats
 * are parsed into sections and go through FormatCustom. Failures travel back as an error text, and
 * only Format and ToString log them and fall back to the format string.
 */
#include "engine/text/Formatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Floating values are cut to this many digits on conversion, so 0.1f, widened to a double, prints
// as 0.1 and not 0.100000001490116. A longer precision such as F10 then adds zeros, not further
// binary digits.
constexpr int FLOAT_DIGITS = 7;
constexpr int DOUBLE_DIGITS = 15;
// Widths and output are capped: a 2 KB text from a translation or a remote item must
// not expand to megabytes.
constexpr int MAX_ALIGNMENT = 1000;
constexpr size_t MAX_OUTPUT = 64 * 1024;

// A decimal number: value = 0.digits x 10^scale; no leading zeros in digits; empty
// digits is zero.
struct Decimal {
    // May be set on a zero value, from -0.0 or after rounding; Sign leaves the minus out in that
    // case.
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with scale 3, and 0.001 is "1" with scale -2.
    int scale = 0;
    bool zero() const { return digits.empty(); }
};

// The scale counts from the first digit, so dropping zeros at the end does not change the value.
// Each rounding ends here, which lets zero() detect a value that was rounded away.
void TrimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    if (v == 0) return d;
    d.digits = std::to_string(v);
    // Taken before trimming, since it must count the integer digits: 1200 becomes "12" with scale
    // 4.
    d.scale = static_cast<int>(d.digits.size());
    TrimTrailingZeros(d);
    return d;
}

Decimal FromInt(int64_t v) {
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit in an int64_t.
    uint64_t mag = v < 0 ? (~static_cast<uint64_t>(v) + 1) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// `precision` significant digits of a finite floating-point value.
Decimal FromFloating(double v, int precision) {
    Decimal d;
    d.negative = std::signbit(v);
    double mag = std::fabs(v);
    if (mag == 0) return d;
    char buf[64];
    // One digit stands before the point, hence precision - 1. Callers ask for at most 17 digits,
    // which fits the buffer with room for the exponent.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, mag);
    // "d.ddddde+XX"
    const char* p = buf;
    while (*p && *p != 'e') {
        // Copying digits alone skips the decimal separator, whichever character the C locale uses
        // for it.
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
        ++p;
    }
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    size_t nz = d.digits.find_first_not_of('0');
    if (nz == std::string::npos) return Decimal{d.negative, "", 0};
    d.digits.erase(0, nz);
    // printf puts the point after the first digit and Decimal puts it before, so the scale is one
    // more: 1.5e+02 becomes "15" with scale 3.
    d.scale = exp + 1;
    TrimTrailingZeros(d);
    return d;
}

// Rounds to `decimals` digits after the point, halves away from zero.
void RoundAt(Decimal& d, int decimals) {
    if (d.zero()) return;
    // Number of leading digits that survive, and so the index of the first one dropped. 2.345 is
    // "2345" with scale 1; at two decimals keep is 3, the '5' there rounds up, and "235" remains.
    // RoundSignificant may pass negative decimals, which round left of the point.
    int keep = d.scale + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies beyond the place that decides the rounding, so the result is zero:
    // 0.004 at one decimal gives -1. At exactly 0 the first digit still decides, and 0.6 at no
    // decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i]++;
        } else {
            // Every kept digit was a 9, or none was kept, so the carry makes a new leading digit.
            // 9.99 at one decimal turns "99" into "100" and the scale from 1 to 2, which is 10.
            d.digits.insert(d.digits.begin(), '1');
            d.scale++;
        }
    }
    TrimTrailingZeros(d);
}

// Rounds to `significant` digits.
void RoundSignificant(Decimal& d, int significant) {
    if (d.zero()) return;
    // RoundAt adds the scale back, so its keep equals `significant` wherever the point is.
    RoundAt(d, significant - d.scale);
}

std::string IntegerDigits(const Decimal& d) {
    // A value below one gives an empty string rather than "0". Fixed and 'D' add the zero
    // themselves, while custom formats rely on the empty result to show no digit for '#'.
    if (d.scale <= 0) return "";
    std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.scale));
    // Puts back the zeros that trimming removed: "12" with scale 4 gives "1200".
    s.append(d.scale - s.size(), '0');
    return s;
}
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Negative for the zeros between the point and the first digit: 0.05 has scale -1, so its
        // first decimal is '0' and its second is digits[0]. Places past the stored digits are '0'
        // too.
        int idx = d.scale + i;
        s.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0');
    }
    return s;
}
std::string Group(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        int left = n - i - 1;
        // Groups are counted from the right, so a comma follows a digit when a multiple of three
        // remain: "1234567" gives "1,234,567".
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// Fixed-point text with `decimals` digits (already rounded).
std::string Fixed(const Decimal& d, int decimals, bool grouping) {
    std::string ip = IntegerDigits(d);
    if (ip.empty()) ip.push_back('0');
    if (grouping) ip = Group(ip);
    if (decimals > 0) {
        ip.push_back('.');
        // Digits beyond `decimals` are cut here, not rounded, so callers round first.
        ip += FractionDigits(d, decimals);
    }
    return ip;
}

// A minus is written for any negative exponent; alwaysSign affects the plus alone. An exponent of
// 5 with three digits gives "E+005".
std::string ExponentText(int exp, int minDigits, bool alwaysSign, char e) {
    std::string s(1, e);
    if (exp < 0) s.push_back('-');
    else if (alwaysSign) s.push_back('+');
    std::string digits = std::to_string(std::abs(exp));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return s + digits;
}

// One numeric argument prepared for formatting. For NaN and infinity dec holds no digits and would
// print as zero, so FormatValue answers those two before any formatter sees them.
struct Value {
    FormatArg::Kind kind;
    bool isInteger = false;
    bool nan = false, inf = false;
    Decimal dec;
    int precision = DOUBLE_DIGITS;  // significant digits of the value's type
    // Borrowed from the caller and valid only as long as the argument lives. 'X' needs its raw
    // bits and 'R' its full value, which dec may have lost to rounding.
    const FormatArg* arg = nullptr;
};

Value Prepare(const FormatArg& a) {
    Value v;
    v.kind = a.kind();
    v.arg = &a;
    switch (a.kind()) {
        case FormatArg::Kind::Int:
            v.isInteger = true;
            v.dec = FromInt(a.intValue());
            break;
        case FormatArg::Kind::UInt:
            v.isInteger = true;
            v.dec = FromUnsigned(a.uintValue(), false);
            break;
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double: {
            double d = a.floatValue();
            v.precision = a.kind() == FormatArg::Kind::Float ? FLOAT_DIGITS : DOUBLE_DIGITS;
            if (std::isnan(d)) v.nan = true;
            else if (std::isinf(d)) {
                v.inf = true;
                v.dec.negative = d < 0;
            } else v.dec = FromFloating(d, v.precision);
            break;
        }
        default: break;
    }
    return v;
}

// Call it after rounding: -0.001 at two decimals is then zero and prints "0.00" without a minus.
std::string Sign(const Decimal& d) { return d.negative && !d.zero() ? "-" : ""; }

// General format: fixed or scientific, whichever is shorter for the exponent.
std::string General(Decimal d, int precision, char e) {
    // Rounding comes before the exponent is read because it can raise it: 999.9 at three digits
    // becomes 1000, exponent 3, and prints as "1E+03".
    RoundSignificant(d, precision);
    if (d.zero()) return "0";
    int exp = d.scale - 1;
    std::string sign = Sign(d);
    // Exponents from -4 up to precision - 1 stay in fixed notation: 0.0001 is written out, while
    // 0.00001 becomes "1E-05".
    if (exp > -5 && exp < precision) {
        // Digits carry no trailing zeros, so this is just the decimals needed: 1.5 gets one, 1200
        // gets none.
        int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.scale);
        return sign + Fixed(d, decimals, false);
    }
    std::string m(1, d.digits[0]);
    if (d.digits.size() > 1) {
        m.push_back('.');
        m += d.digits.substr(1);
    }
    return sign + m + ExponentText(exp, 2, true, e);
}

bool ParseStandard(std::string_view f, char& letter, int& precision) {
    // At most two digits may follow the letter, which keeps precision at 99 or below. "E+0" fails
    // the digit test and is read as a custom format, while "E0" is a standard one.
    if (f.empty() || f.size() > 3) return false;
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // Means no precision was given, which callers must tell apart from an explicit 0.
    precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (f[i] < '0' || f[i] > '9') return false;
            precision = precision * 10 + (f[i] - '0');
        }
    }
    letter = c;
    return true;
}

bool FormatStandard(const Value& v, char letter, int precision, std::string& out, std::string& error) {
    char up = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    // Case matters only to 'X', 'E' and 'G'; the other letters give the same text either way.
    bool lower = letter >= 'a';
    Decimal d = v.dec;
    switch (up) {
        case 'D': {
            if (!v.isInteger) {
                error = "format 'D' needs an integer";
                return false;
            }
            std::string digits = IntegerDigits(d);
            if (digits.empty()) digits = "0";
            // Precision is a minimum digit count without the sign: -42 with D5 gives "-00042".
            if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
            out = Sign(d) + digits;
            return true;
        }
        case 'X': {
            if (!v.isInteger) {
                error = "format 'X' needs an integer";
                return false;
            }
            uint64_t bits = v.kind == FormatArg::Kind::Int ? static_cast<uint64_t>(v.arg->intValue()) : v.arg->uintValue();
            // Cuts the 64-bit sign extension back to the argument's own width, so -1 in 32 bits
            // prints as FFFFFFFF. Full-width values skip this because shifting by 64 is undefined.
            if (v.arg->bits() < 64) bits &= (uint64_t{1} << v.arg->bits()) - 1;
            char buf[32];
            std::snprintf(buf, sizeof buf, lower ? "%llx" : "%llX", static_cast<unsigned long long>(bits));
            std::string s = buf;
            if (precision > static_cast<int>(s.size())) s.insert(0, precision - s.size(), '0');
            out = s;
            return true;
        }
        case 'F':
        case 'N': {
            int p = precision < 0 ? 2 : precision;
            RoundAt(d, p);
            out = Sign(d) + Fixed(d, p, up == 'N');
            return true;
        }
        case 'P': {
            int p = precision < 0 ? 2 : precision;
            // Moving the point multiplies by 100 exactly. It must precede rounding: 0.12345
            // becomes 12.345 and then 12.35 at two decimals.
            if (!d.zero()) d.scale += 2;
            RoundAt(d, p);
            out = Sign(d) + Fixed(d, p, true) + " %";
            return true;
        }
        case 'C': {
            int p = precision < 0 ? 2 : precision;
            RoundAt(d, p);
            // The two bytes are the UTF-8 form of the generic currency sign U+00A4. Negative
            // amounts are shown in parentheses instead of with a minus.
            std::string body = "\xC2\xA4" + Fixed(d, p, true);
            out = Sign(d).empty() ? body : "(" + body + ")";
            return true;
        }
        case 'E': {
            int p = precision < 0 ? 6 : precision;
            // Precision counts digits after the point, so one more is kept for the digit before
            // it. 12345.678 with E2 keeps "123" with scale 5 and prints "1.23E+004".
            RoundSignificant(d, p + 1);
            int exp = d.zero() ? 0 : d.scale - 1;
            std::string digits = d.digits;
            // Restores trimmed zeros, and gives a zero value the digits it lacks.
            digits.resize(p + 1, '0');
            std::string m(1, digits[0]);
            if (p > 0) {
                m.push_back('.');
                m += digits.substr(1);
            }
            out = Sign(d) + m + ExponentText(exp, 3, true, lower ? 'e' : 'E');
            return true;
        }
        case 'G': {
            // With no precision, or 0, an integer gets as many digits as it has and so never turns
            // scientific; a floating value gets the digits of its type.
            int p = precision <= 0 ? (v.isInteger ? std::max<int>(1, static_cast<int>(IntegerDigits(d).size())) : v.precision)
                                   : precision;
            out = General(d, p, lower ? 'e' : 'E');
            return true;
        }
        case 'R': {
            if (v.isInteger) {
                out = General(d, std::max<int>(1, static_cast<int>(IntegerDigits(d).size())), 'E');
                return true;
            }
            // The shortest text that reads back as the same value.
            double x = v.arg->floatValue();
            bool isFloat = v.kind == FormatArg::Kind::Float;
            int p = isFloat ? FLOAT_DIGITS : DOUBLE_DIGITS;
            Decimal r;
            // Tries the type's usual digits first, then up to the 9 or 17 that are enough for any
            // float or double to survive a round trip. 0.1 already stops at 15.
            for (; p <= (isFloat ? 9 : 17); ++p) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*e", p - 1, x);
                double back = std::strtod(buf, nullptr);
                // A float is compared after narrowing, since its widened value differs from the
                // double read from the short text.
                if (isFloat ? static_cast<float>(back) == static_cast<float>(x) : back == x) break;
            }
            // Starts from x again because v.dec was already cut to the usual digits.
            r = FromFloating(x, p);
            out = General(r, p, 'E');
            return true;
        }
        default: error = std::string("unknown standard format '") + letter + "'"; return false;
    }
}

// Custom numeric formats ------------------------------------------------------

struct Token {
    // Zero and Hash are digit places; a Hash shows nothing where the number has no digit for it.
    enum Kind { Zero, Hash, Point, Literal, Exponent } kind;
    std::string text;  // Literal
    char e = 'E';
    bool plus = false;
    int minDigits = 1;
};

// One of the ';' separated alternatives of a custom format. ParseSection fills the counts in one
// pass, ApplySection rounds with them, and EmitSection walks the tokens.
struct Section {
    std::vector<Token> tokens;
    // firstIntZero is the index of the first '0' among the integer places. Places from there to
    // the point are always filled: "#,##0" has 4 places and index 3, so at least one digit shows.
    int intPlaceholders = 0, firstIntZero = -1;
    // Places up to lastFracZero always show and later ones only when needed: "0.0##" gives one to
    // three decimals.
    int fracPlaceholders = 0, lastFracZero = -1;
    bool hasPoint = false, grouping = false, exponent = false;
    int scaleShift = 0;  // powers of ten: +2 per %, +3 per per-mille, -3 per scaling comma
};

// Gives at least one section, possibly empty. The parts are views into f with quotes and
// backslashes still in place, because ParseSection interprets them again.
std::vector<std::string_view> SplitSections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            // Steps over the escaped character so that neither an escaped ';' nor an escaped quote
            // takes effect.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

Section ParseSection(std::string_view f) {
    Section s;
    char quote = 0;
    std::string lit;
    auto flush = [&] {
        // Literal characters collect in lit and must be flushed before any other token, or the
        // text would come out in the wrong place.
        if (!lit.empty()) s.tokens.push_back({Token::Literal, lit});
        lit.clear();
    };
    int pendingCommas = 0;  // commas since the last integer placeholder
    bool sawIntDigit = false;
    // A comma's meaning depends on what follows. Between integer places it turns on grouping, as
    // in "#,##0"; before the point, the exponent or the end each one divides by a thousand. Commas
    // ahead of the first place have no effect.
    auto settleCommas = [&](bool placeholderFollows) {
        if (pendingCommas == 0) return;
        if (placeholderFollows) {
            if (sawIntDigit) s.grouping = true;
        } else {
            s.scaleShift -= 3 * pendingCommas;
        }
        pendingCommas = 0;
    };
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
            else lit.push_back(c);
            continue;
        }
        switch (c) {
            case '\'':
            case '"': quote = c; break;
            case '\\':
                // A backslash at the very end has nothing to escape and is dropped.
                if (i + 1 < f.size()) lit.push_back(f[++i]);
                break;
            case '0':
            case '#':
                flush();
                if (!s.hasPoint) {
                    settleCommas(true);
                    if (c == '0' && s.firstIntZero < 0) s.firstIntZero = s.intPlaceholders;
                    s.intPlaceholders++;
                    sawIntDigit = true;
                } else {
                    if (c == '0') s.lastFracZero = s.fracPlaceholders;
                    s.fracPlaceholders++;
                }
                s.tokens.push_back({c == '0' ? Token::Zero : Token::Hash, ""});
                break;
            case '.':
                if (s.hasPoint) break;  // only the first point counts
                flush();
                settleCommas(false);
                s.hasPoint = true;
                s.tokens.push_back({Token::Point, ""});
                break;
            case ',':
                if (!s.hasPoint) ++pendingCommas;
                break;
            case '%':
                s.scaleShift += 2;
                lit.push_back('%');
                break;
            case 'E':
            case 'e': {
                size_t j = i + 1;
                bool plus = false;
                if (j < f.size() && (f[j] == '+' || f[j] == '-')) {
                    plus = f[j] == '+';
                    ++j;
                }
                int zeros = 0;
                while (j < f.size() && f[j] == '0') ++zeros, ++j;
                // Without a zero after it, or once an exponent exists, the letter is plain text. i
                // has not moved, so the characters after it are parsed in the usual way.
                if (zeros == 0 || s.exponent) {
                    lit.push_back(c);
                    break;
                }
                flush();
                if (!s.hasPoint) settleCommas(false);
                s.exponent = true;
                Token t{Token::Exponent, ""};
                t.e = c;
                t.plus = plus;
                t.minDigits = zeros;
                s.tokens.push_back(t);
                // The loop's own increment then lands on the character after the zeros.
                i = j - 1;
                break;
            }
            default:
                // Per-mille (U+2030 as UTF-8) scales by a thousand.
                if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < f.size() &&
                    static_cast<unsigned char>(f[i + 1]) == 0x80 && static_cast<unsigned char>(f[i + 2]) == 0xB0) {
                    s.scaleShift += 3;
                    // The three bytes are copied together so the character stays whole in the
                    // output.
                    lit.append(f.substr(i, 3));
                    i += 2;
                } else {
                    lit.push_back(c);
                }
        }
    }
    // Commas at the end of a section without a point scale it: "0,," shifts by -6 and shows
    // 1234567 as 1.
    if (!s.hasPoint) settleCommas(false);
    flush();
    return s;
}

// Rounds d as the section asks and returns the exponent (scientific sections).
int ApplySection(const Section& s, Decimal& d) {
    if (d.zero()) return 0;
    // Scaling precedes rounding so that the digits shown are the ones rounded: 0.456 with "0%"
    // becomes 45.6, then 46.
    d.scale += s.scaleShift;
    if (!s.exponent) {
        RoundAt(d, s.fracPlaceholders);
        return 0;
    }
    int ip = std::max(1, s.intPlaceholders);
    // Chosen so that the mantissa has ip digits before the point: 12345 with "0.00E+0" gets
    // exponent 4 and mantissa 1.2345, printed as "1.23E+4".
    int exp = d.scale - ip;
    d.scale = ip;
    RoundAt(d, s.fracPlaceholders);
    if (d.scale > ip) {  // rounding carried into a new digit
        // 9.996 at two decimals rounds to 10; moving the extra digit into the exponent gives
        // "1.00E+1" instead of a mantissa one digit too wide.
        exp += d.scale - ip;
        d.scale = ip;
    }
    return exp;
}

std::string EmitSection(const Section& s, const Decimal& d, int exp, bool withSign) {
    std::string intDigits = IntegerDigits(d);
    // Counts from the first '0' to the last integer place, so "0##" shows 7 as "007".
    int minInt = s.firstIntZero >= 0 ? s.intPlaceholders - s.firstIntZero : 0;
    if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
    std::string frac = FractionDigits(d, s.fracPlaceholders);
    int minFrac = s.lastFracZero + 1;
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();

    // The minus precedes literal text too: -5 with "$0" gives "-$5".
    std::string out = withSign ? "-" : "";
    const int n = static_cast<int>(intDigits.size());
    // Commas depend on a digit's distance from the right end of the whole number, so they land
    // correctly even when the digits are written by several places.
    auto emitDigits = [&](int from, int to) {  // intDigits[from, to)
        for (int k = from; k < to; ++k) {
            out.push_back(intDigits[k]);
            int left = n - k - 1;
            if (s.grouping && left > 0 && left % 3 == 0) out.push_back(',');
        }
    };
    int intIndex = 0, fracIndex = 0;
    bool intDone = s.intPlaceholders > 0 ? false : true;
    bool looseIntEmitted = false;
    auto emitLooseInt = [&] {  // a format without integer placeholders still shows them
        if (s.intPlaceholders == 0 && !looseIntEmitted) {
            looseIntEmitted = true;
            emitDigits(0, n);
        }
    };
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Token::Zero:
            case Token::Hash:
                if (!intDone && intIndex < s.intPlaceholders) {
                    int i = intIndex++;
                    // The first place also takes the digits that exceed the number of places, so
                    // none is lost: 12345 with "0-00" has lead 3 and gives "123-45".
                    int lead = n - (s.intPlaceholders - 1);  // digits owned by the first placeholder
                    if (i == 0) {
                        if (lead > 0) emitDigits(0, lead);
                    } else {
                        int k = n - (s.intPlaceholders - i);
                        // k is negative when the number is shorter than the format, and that place
                        // then writes nothing.
                        if (k >= 0) emitDigits(k, k + 1);
                    }
                    if (intIndex == s.intPlaceholders) intDone = true;
                } else {
                    emitLooseInt();
                    int j = fracIndex++;
                    // frac has already lost its optional zeros, so places past its end stay
                    // silent.
                    if (j < static_cast<int>(frac.size())) out.push_back(frac[j]);
                }
                break;
            case Token::Point:
                emitLooseInt();
                // No point is left dangling: 3 with "0.##" gives "3".
                if (!frac.empty()) out.push_back('.');
                break;
            case Token::Literal: out += t.text; break;
            case Token::Exponent:
                emitLooseInt();
                out += ExponentText(exp, t.minDigits, t.plus, t.e);
                break;
        }
    }
    emitLooseInt();
    return out;
}

std::string FormatCustom(const Value& v, std::string_view format) {
    auto parts = SplitSections(format);
    // Sections are positive, negative and zero, in that order; further ones are ignored.
    if (parts.size() > 3) parts.resize(3);
    std::vector<Section> sections;
    for (auto p : parts) sections.push_back(ParseSection(p));

    const bool negative = v.dec.negative && !v.dec.zero();
    size_t which = 0;
    // An empty second section leaves negative values to the first one, which then adds the minus.
    if (negative && sections.size() >= 2 && !parts[1].empty()) which = 1;
    Decimal d = v.dec;
    int exp = ApplySection(sections[which], d);
    // Tested after rounding as well, so 0.2 with "0;(0);none" rounds to zero and gives "none".
    if ((d.zero() || v.dec.zero()) && sections.size() >= 3 && !parts[2].empty()) {
        Decimal z;
        return EmitSection(sections[2], z, 0, false);
    }
    // An explicit negative section carries its own sign.
    bool sign = negative && which == 0 && !d.zero();
    const Section& s = (which == 1 || parts.size() < 2 || !parts[which].empty()) ? sections[which] : sections[0];
    return EmitSection(s, d, exp, sign);
}

bool FormatValue(const FormatArg& a, std::string_view format, std::string& out, std::string& error) {
    switch (a.kind()) {
        // Strings and bools ignore the format, even one that would be an error for a number.
        case FormatArg::Kind::String: out = a.stringValue(); return true;
        case FormatArg::Kind::Bool: out = a.boolValue() ? "True" : "False"; return true;
        default: break;
    }
    Value v = Prepare(a);
    // Comes before the format is looked at, so NaN with 'D' gives "NaN" and not an error; infinity
    // is treated likewise.
    if (v.nan) {
        out = "NaN";
        return true;
    }
    if (v.inf) {
        out = v.dec.negative ? "-Infinity" : "Infinity";
        return true;
    }
    if (format.empty()) {
        if (v.isInteger) out = Sign(v.dec) + (v.dec.zero() ? std::string("0") : IntegerDigits(v.dec));
        else out = General(v.dec, v.precision, 'E');
        return true;
    }
    char letter;
    int precision;
    if (ParseStandard(format, letter, precision)) return FormatStandard(v, letter, precision, out, error);
    // Custom formats cannot fail, since characters without a meaning are taken as literal text.
    out = FormatCustom(v, format);
    return true;
}

}  // namespace

FormatResult Formatter::TryFormat(std::string_view f, const std::vector<FormatArg>& args) {
    FormatResult r;
    auto fail = [&](size_t pos, const std::string& why) {
        // Drops the partial output, so a failed result carries only the error. The position is a
        // byte offset into the format.
        r.ok = false;
        r.text.clear();
        r.error = why + " at " + std::to_string(pos) + " in \"" + std::string(f) + "\"";
        return r;
    };
    std::string& out = r.text;
    size_t i = 0;
    const size_t n = f.size();
    while (i < n) {
        char c = f[i];
        if (c == '}') {
            if (i + 1 < n && f[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return fail(i, "unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && f[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const size_t itemStart = i;
        ++i;
        auto skipSpaces = [&] {
            while (i < n && f[i] == ' ') ++i;
        };
        // The index must follow the brace directly; spaces are accepted only after it and around
        // the alignment.
        if (i >= n || f[i] < '0' || f[i] > '9') return fail(itemStart, "format item without an index");
        long index = 0;
        while (i < n && f[i] >= '0' && f[i] <= '9') {
            index = index * 10 + (f[i] - '0');
            // Checked at each digit so that a long run of digits stops before it overflows the
            // long.
            if (index > 1000000) return fail(itemStart, "format index too large");
            ++i;
        }
        skipSpaces();
        // Positive pads on the left, negative on the right, and 0 means no padding.
        long alignment = 0;
        if (i < n && f[i] == ',') {
            ++i;
            skipSpaces();
            bool left = false;
            if (i < n && f[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || f[i] < '0' || f[i] > '9') return fail(itemStart, "alignment without digits");
            while (i < n && f[i] >= '0' && f[i] <= '9') {
                alignment = alignment * 10 + (f[i] - '0');
                if (alignment > MAX_ALIGNMENT) return fail(itemStart, "alignment too large");
                ++i;
            }
            if (left) alignment = -alignment;
            skipSpaces();
        }
        std::string itemFormat;
        if (i < n && f[i] == ':') {
            ++i;
            for (;;) {
                if (i >= n) return fail(itemStart, "unterminated format item");
                // Doubled braces are matched first, from the left: "{0:F2}}}" has the format "F2}"
                // and is closed by the last brace.
                if (f[i] == '}') {
                    if (i + 1 < n && f[i + 1] == '}') {
                        itemFormat.push_back('}');
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (f[i] == '{') {
                    if (i + 1 < n && f[i + 1] == '{') {
                        itemFormat.push_back('{');
                        i += 2;
                        continue;
                    }
                    return fail(i, "'{' inside a format item");
                }
                itemFormat.push_back(f[i++]);
            }
        }
        if (i >= n || f[i] != '}') return fail(itemStart, "unterminated format item");
        ++i;
        // The item is parsed to its end first, so a syntax error is reported ahead of a missing
        // argument.
        if (index >= static_cast<long>(args.size()))
            return fail(itemStart, "index " + std::to_string(index) + " out of range for " +
                                       std::to_string(args.size()) + " argument(s)");
        std::string text, error;
        if (!FormatValue(args[index], itemFormat, text, error)) return fail(itemStart, error);
        // Alignment counts characters, not bytes.
        long chars = 0;
        // Skips UTF-8 continuation bytes, which have the form 10xxxxxx, and so counts code points.
        for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80;
        // Zero or negative when the text already fills the width; it is then written in full, not
        // cut.
        long pad = std::labs(alignment) - chars;
        // Tested before appending, so the output does not first grow past the limit.
        if (out.size() + text.size() + static_cast<size_t>(std::max(0L, pad)) > MAX_OUTPUT)
            return fail(itemStart, "formatted text longer than " + std::to_string(MAX_OUTPUT) + " bytes");
        if (pad > 0 && alignment > 0) out.append(pad, ' ');
        out += text;
        if (pad > 0 && alignment < 0) out.append(pad, ' ');
    }
    // Literal text is appended without a check, so the total is tested once more here.
    if (out.size() > MAX_OUTPUT) return fail(0, "formatted text longer than " + std::to_string(MAX_OUTPUT) + " bytes");
    return r;
}

std::string Formatter::Format(std::string_view format, const std::vector<FormatArg>& args) {
    FormatResult r = TryFormat(format, args);
    // Returning a member does not move it by itself, so the move avoids copying the text.
    if (r.ok) return std::move(r.text);
    Log::Error("Format: " + r.error);
    // The caller still gets something to show: the format with its items unexpanded.
    return std::string(format);
}

// Takes a bare format such as "F2", without braces, so its errors carry no position.
FormatResult Formatter::TryToString(const FormatArg& value, std::string_view format) {
    FormatResult r;
    std::string error;
    r.ok = FormatValue(value, format, r.text, error);
    if (!r.ok) {
        r.text.clear();
        r.error = error;
    }
    return r;
}

std::string Formatter::ToString(const FormatArg& value, std::string_view format) {
    FormatResult r = TryToString(value, format);
    if (r.ok) return std::move(r.text);
    Log::Error("Format: " + r.error);
    // On failure the format is returned, not the value: 1.5 with "D" logs an error and gives "D".
    return std::string(format);
}

}  // namespace engine
