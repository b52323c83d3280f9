#pragma once
// Calendar date and time on 100-nanosecond ticks since 1 January 0001 (proleptic
// Gregorian), year 1 to 9999, with a kind: UTC, local or unspecified. Text is ISO 8601.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    TimeSpan operator-() const { return {-ticks}; }
    TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // 1970-01-01 in ticks.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    DateTime() = default;  // 0001-01-01 00:00, unspecified
    // Ticks outside the range are clamped to it.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // A calendar date; nullopt when a field is out of range (month 13, 30 February, ...).
    static std::optional<DateTime> FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return DateTime(MinTicks); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    static DateTime UtcNow();
    static DateTime Now();  // local
    static DateTime Today();  // local date at midnight
    // The local offset from UTC now, or at a given instant (daylight saving time included).
    static TimeSpan LocalUtcOffset();
    static TimeSpan LocalUtcOffset(const DateTime& instant);
    // Tests and offline replays: a fixed clock and a fixed local offset (nullopt: the system's).
    static void SetUtcNowOverride(std::optional<DateTime> utcNow);
    static void SetLocalOffsetOverride(std::optional<TimeSpan> offset);

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    int DayOfYear() const;
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return {_ticks % TimeSpan::TicksPerDay}; }

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Arithmetic clamps to the representable range.
    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    DateTime AddMonths(int months) const;  // day clamped to the month's length
    DateTime AddYears(int years) const { return AddMonths(years * 12); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    TimeSpan operator-(const DateTime& o) const { return {_ticks - o._ticks}; }
    // Compared by clock value, whatever the kind.
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    auto operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

    // ISO 8601 round-trip text: "2024-03-01T10:20:30.0000000Z" (UTC), "...+02:00" (local),
    // no zone for unspecified.
    std::string ToIso8601() const;
    std::string ToString() const { return ToIso8601(); }
    // "03/01/2024" (invariant month/day/year).
    std::string ToShortDateString() const;

    // ISO 8601: "2024-03-01", "2024-03-01T10:20", "...:30", "....1234567", with 'T' or
    // a space, and "Z", "+02:00", "+0200" or "+02". A zone gives a UTC time; no zone an
    // unspecified one. Also the invariant "3/1/2024 10:20:30 PM". nullopt when not a date.
    static std::optional<DateTime> Parse(std::string_view text);
    // The same, with an unspecified time read as UTC.
    static std::optional<DateTime> ParseAsUtc(std::string_view text);

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
