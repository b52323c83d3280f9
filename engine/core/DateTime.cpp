/*
 * Converts between calendar dates, clock text and a single count of 100-nanosecond ticks, which is
 * all a DateTime stores besides its kind. Fields are computed from the ticks on demand through
 * CivilFromDays, and FromDate goes the other way through DaysFromCivil after checking each field.
 * Local time is the UTC ticks plus an offset from SystemOffsetAtUtc. The clock and that offset can
 * be replaced by overrides in one shared Clock, which Now, Today and the conversions then follow.
 * Parsing tries ISO 8601 first and the month/day/year form second.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Empty members mean the system's clock and time zone; an override stays in force until it is set
// to nullopt.
struct Clock {
    std::optional<DateTime> utcNow;
    std::optional<TimeSpan> offset;
};
Clock& C() {
    static Clock c;
    return c;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of a year.
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The adjustment makes
    // the division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: (153 * month + 2) / 5 yields the days before each month, with
    // March as 0. 1 January is month 10, so 1532 / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 and
    // day 135080 of the era give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Turns the March-based month back: 0 to 9 become March to December, 10 and 11 become January
    // and February of the next year, which the following line adds.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
constexpr int64_t DAYS_TO_EPOCH = 719162;  // 0001-01-01 to 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    // The month must be 1 to 12, as it indexes the table; FromDate checks it before calling.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

int64_t Clamp(int64_t t) { return std::clamp(t, DateTime::MinTicks, DateTime::MaxTicks); }

TimeSpan SystemOffsetAtUtc(int64_t utcTicks) {
    // The override replaces the system's zone for all instants, so no daylight saving change
    // applies while it is set.
    if (C().offset) return *C().offset;
    std::time_t secs = static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    if (!localtime_r(&secs, &local)) return {};
    // tm_gmtoff is in seconds east of UTC and already includes daylight saving time; if the
    // conversion fails, the offset is zero.
    return {static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond};
}

// A small cursor over the text being parsed.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool End() const { return i >= s.size(); }
    char Peek() const { return End() ? '\0' : s[i]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // Exactly n digits (n > 0), or between min and max when max > 0.
    bool Digits(int min, int max, int& out) {
        // Stops after max digits even when more follow, leaving the surplus for the caller's next
        // check: four digits from "20245" leave "5". The cursor stays advanced on failure.
        int n = 0;
        out = 0;
        while (!End() && s[i] >= '0' && s[i] <= '9' && n < max) {
            out = out * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        return n >= min;
    }
    void Spaces() {
        while (!End() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
};

std::optional<DateTime> ParseIso(std::string_view text) {
    Cursor c{text};
    c.Spaces();
    int y, mo, d, h = 0, mi = 0, sec = 0;
    int64_t fraction = 0;
    if (!c.Digits(4, 4, y) || !c.Take('-') || !c.Digits(2, 2, mo) || !c.Take('-') || !c.Digits(2, 2, d)) return std::nullopt;
    // A space counts as a separator when a digit follows it; otherwise it is trailing space,
    // skipped further down.
    if (c.Peek() == 'T' || c.Peek() == 't' || (c.Peek() == ' ' && c.i + 1 < text.size() && text[c.i + 1] >= '0' &&
                                               text[c.i + 1] <= '9')) {
        ++c.i;
        if (!c.Digits(2, 2, h) || !c.Take(':') || !c.Digits(2, 2, mi)) return std::nullopt;
        if (c.Take(':')) {
            if (!c.Digits(2, 2, sec)) return std::nullopt;
            if (c.Take('.') || c.Take(',')) {
                // The first decimal is worth 1,000,000 ticks and each later one a tenth of that,
                // so ".25" gives 2,500,000. Digits past the seventh are read but dropped, being
                // smaller than a tick.
                int64_t scale = TimeSpan::TicksPerSecond / 10;
                int n = 0;
                while (!c.End() && c.Peek() >= '0' && c.Peek() <= '9') {
                    if (n < 7) fraction += (c.Peek() - '0') * scale, scale /= 10;
                    ++c.i;
                    ++n;
                }
                if (n == 0) return std::nullopt;
            }
        }
    }
    bool zoned = false;
    int64_t offsetTicks = 0;
    if (c.Take('Z') || c.Take('z')) {
        zoned = true;
    } else if (c.Peek() == '+' || c.Peek() == '-') {
        bool neg = c.Peek() == '-';
        ++c.i;
        int oh, om = 0;
        if (!c.Digits(2, 2, oh)) return std::nullopt;
        if (c.Take(':')) {
            if (!c.Digits(2, 2, om)) return std::nullopt;
        } else if (c.Peek() >= '0' && c.Peek() <= '9') {
            if (!c.Digits(2, 2, om)) return std::nullopt;
        }
        if (oh > 14 || om > 59) return std::nullopt;
        zoned = true;
        // The offset is later subtracted, as local time is UTC plus offset: 10:20+02:00 becomes
        // 08:20 UTC.
        offsetTicks = (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute) * (neg ? -1 : 1);
    }
    c.Spaces();
    if (!c.End()) return std::nullopt;
    // FromDate refuses hour 24, so this case adds a day to the date instead: 2024-02-28T24:00
    // becomes 2024-02-29 at midnight.
    if (h == 24 && mi == 0 && sec == 0 && fraction == 0) {  // 24:00 is the end of the day
        auto day = DateTime::FromDate(y, mo, d);
        if (!day) return std::nullopt;
        int64_t t = day->Ticks() + TimeSpan::TicksPerDay;
        if (t > DateTime::MaxTicks) return std::nullopt;
        auto r = DateTime(t - offsetTicks, zoned ? DateTimeKind::Utc : DateTimeKind::Unspecified);
        return r;
    }
    auto dt = DateTime::FromDate(y, mo, d, h, mi, sec, 0);
    if (!dt) return std::nullopt;
    int64_t t = dt->Ticks() + fraction - offsetTicks;
    // Tested here because the constructor would clamp the value rather than refuse it.
    if (t < DateTime::MinTicks || t > DateTime::MaxTicks) return std::nullopt;
    return DateTime(t, zoned ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

// "M/d/yyyy[ H:mm[:ss][ AM|PM]]"
std::optional<DateTime> ParseInvariant(std::string_view text) {
    Cursor c{text};
    c.Spaces();
    int mo, d, y, h = 0, mi = 0, sec = 0;
    if (!c.Digits(1, 2, mo) || !c.Take('/') || !c.Digits(1, 2, d) || !c.Take('/') || !c.Digits(4, 4, y))
        return std::nullopt;
    c.Spaces();
    if (!c.End()) {
        if (!c.Digits(1, 2, h) || !c.Take(':') || !c.Digits(2, 2, mi)) return std::nullopt;
        if (c.Take(':') && !c.Digits(2, 2, sec)) return std::nullopt;
        c.Spaces();
        char a = c.Peek();
        if (a == 'A' || a == 'a' || a == 'P' || a == 'p') {
            ++c.i;
            if (!(c.Take('M') || c.Take('m'))) return std::nullopt;
            if (h < 1 || h > 12) return std::nullopt;
            // 12 AM is hour 0 and 12 PM stays 12, while 10 PM becomes 22. Without a marker the
            // hour is taken as written and FromDate checks its range.
            if (a == 'A' || a == 'a') h = h == 12 ? 0 : h;
            else h = h == 12 ? 12 : h + 12;
        }
        c.Spaces();
        if (!c.End()) return std::nullopt;
    }
    return DateTime::FromDate(y, mo, d, h, mi, sec);
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
    double t = std::round(s * static_cast<double>(TicksPerSecond));
    // False just for NaN, which becomes a zero span.
    if (!(t == t)) return {};
    // The bounds lie just inside the int64 range, so huge or infinite values can be cast without
    // overflow.
    t = std::clamp(t, -9.2e18, 9.2e18);
    return {static_cast<int64_t>(t)};
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(Clamp(ticks)), _kind(kind) {}

std::optional<DateTime> DateTime::FromDate(int year, int month, int day, int hour, int minute, int second,
                                           int millisecond, DateTimeKind kind) {
    // The month is tested before DaysInMonth uses it; the order of these conditions matters.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    // DaysFromCivil counts from 1970, ticks from year 1, hence the shift. 1970-01-01 gives 0 +
    // 719162 days, which is UnixEpochTicks.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DAYS_TO_EPOCH;
    int64_t t = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(t, kind);
}

DateTime DateTime::UtcNow() {
    // The override's ticks are taken as UTC whatever its kind, without conversion.
    if (C().utcNow) return C().utcNow->WithKind(DateTimeKind::Utc);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(UnixEpochTicks + ticks, DateTimeKind::Utc);
}
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }
TimeSpan DateTime::LocalUtcOffset() { return LocalUtcOffset(UtcNow()); }
TimeSpan DateTime::LocalUtcOffset(const DateTime& instant) {
    // An unspecified value is read as UTC here, which is why ToUniversalTime marks its value as
    // local first.
    if (instant._kind != DateTimeKind::Local) return SystemOffsetAtUtc(instant._ticks);
    // A local clock value: the offset in force at the UTC instant it stands for.
    TimeSpan guess = SystemOffsetAtUtc(instant._ticks);
    // With an offset of +2 hours, 01:30 local is first looked up as 01:30 UTC, then again at 23:30
    // UTC the day before.
    return SystemOffsetAtUtc(instant._ticks - guess.ticks);
}
void DateTime::SetUtcNowOverride(std::optional<DateTime> utcNow) { C().utcNow = utcNow; }
void DateTime::SetLocalOffsetOverride(std::optional<TimeSpan> offset) { C().offset = offset; }

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay - DAYS_TO_EPOCH, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay - DAYS_TO_EPOCH, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay - DAYS_TO_EPOCH, y, m, d);
    return d;
}
int DateTime::Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
int DateTime::DayOfWeek() const { return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday
int DateTime::DayOfYear() const {
    // Has a value because the constructor keeps the ticks, and so the year, within 1 to 9999.
    auto jan1 = FromDate(Year(), 1, 1);
    return static_cast<int>((_ticks - jan1->Ticks()) / TimeSpan::TicksPerDay) + 1;
}
DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return DateTime(_ticks - LocalUtcOffset(WithKind(DateTimeKind::Local)).ticks, DateTimeKind::Utc);
}
DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(_ticks + SystemOffsetAtUtc(_ticks).ticks, DateTimeKind::Local);
}

DateTime DateTime::Add(TimeSpan span) const {
    // Saturating add: spans near the int64 limits must not wrap.
    int64_t t;
    // On overflow the span's sign picks the end of the range; a sum that fits in int64 but leaves
    // the range is clamped by the constructor.
    if (__builtin_add_overflow(_ticks, span.ticks, &t)) t = span.ticks > 0 ? MaxTicks : MinTicks;
    return DateTime(t, _kind);
}
DateTime DateTime::AddMonths(int months) const {
    int y = Year(), m = Month(), d = Day();
    // Months are counted from year 0 so that a carry into the year is plain division. 2024-01-31
    // plus one month is 24289, giving year 2024, month 2, and the day drops to 29.
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int64_t ny = total / 12, nm = total % 12 + 1;
    // Also catches negative totals, whose remainder would not be a valid month.
    if (ny < 1) return DateTime(MinTicks, _kind);
    if (ny > 9999) return DateTime(MaxTicks, _kind);
    int nd = std::min(d, DaysInMonth(static_cast<int>(ny), static_cast<int>(nm)));
    auto base = FromDate(static_cast<int>(ny), static_cast<int>(nm), nd);
    return DateTime(base->Ticks() + _ticks % TimeSpan::TicksPerDay, _kind);
}

std::string DateTime::ToIso8601() const {
    char buf[48];
    // The fraction is the ticks within the second, at most 9,999,999, so seven digits hold it
    // exactly.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", Year(), Month(), Day(), Hour(), Minute(),
                  Second(), static_cast<long long>(_ticks % TimeSpan::TicksPerSecond));
    std::string s = buf;
    if (_kind == DateTimeKind::Utc) {
        s.push_back('Z');
    } else if (_kind == DateTimeKind::Local) {
        int64_t off = LocalUtcOffset(*this).ticks / TimeSpan::TicksPerMinute;
        char z[16];
        // The sign is written apart from the absolute value, so -330 minutes prints as "-05:30".
        // Parse reads such text back as the same instant in UTC, not as a local time.
        std::snprintf(z, sizeof z, "%c%02lld:%02lld", off < 0 ? '-' : '+', static_cast<long long>(std::llabs(off) / 60),
                      static_cast<long long>(std::llabs(off) % 60));
        s += z;
    }
    return s;
}

std::string DateTime::ToShortDateString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", Month(), Day(), Year());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // The two forms cannot be confused: ISO text starts with four digits and a dash, the other
    // with one or two digits and a slash.
    if (auto d = ParseIso(text)) return d;
    return ParseInvariant(text);
}
std::optional<DateTime> DateTime::ParseAsUtc(std::string_view text) {
    auto d = Parse(text);
    // Changes the kind and leaves the clock value alone; text with a zone is already UTC.
    if (d && d->Kind() == DateTimeKind::Unspecified) return d->WithKind(DateTimeKind::Utc);
    return d;
}

}  // namespace engine
