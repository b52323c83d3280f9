/*
 * Checks the date type: tick values and calendar limits, arithmetic, parsing, text output and the
 * conversion between UTC and local time. Expected values are built from plain calendar fields and
 * mostly compared by ticks. The clock and the local offset can be fixed through static overrides,
 * which the fixture clears after each test; the zone test also changes the TZ variable of the
 * process and puts it back itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/DateTime.h"

using namespace engine;

namespace {

// Dereferences the optional without a check, so it may be given valid dates only; tests of invalid
// ones call FromDate directly.
DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, DateTimeKind k = DateTimeKind::Unspecified) {
    return *DateTime::FromDate(y, mo, d, h, mi, s, 0, k);
}

class DateTimeTest : public ::testing::Test {
protected:
    // The overrides belong to the type, not to a test, and would otherwise carry a fixed clock or
    // offset into the next one.
    void TearDown() override {
        DateTime::SetUtcNowOverride(std::nullopt);
        DateTime::SetLocalOffsetOverride(std::nullopt);
    }
};

TEST_F(DateTimeTest, TicksCoverYearOneToNineThousandNineHundredNinetyNine) {
    EXPECT_EQ(D(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(D(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A second has 10,000,000 ticks, so the last one of year 9999 ends 9,999,999 ticks after its
    // start.
    EXPECT_EQ(D(9999, 12, 31, 23, 59, 59).Ticks() + 9'999'999, DateTime::MaxTicks);
    EXPECT_EQ(D(2024, 3, 1).Ticks(), 638448480000000000);
    EXPECT_FALSE(DateTime::FromDate(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromDate(0, 1, 1));
    // The leap year rule from all sides: 2023 is not divisible by 4, 2024 is, 1900 is divisible by
    // 100 but not by 400, and 2000 is divisible by 400.
    EXPECT_FALSE(DateTime::FromDate(2023, 2, 29));
    EXPECT_TRUE(DateTime::FromDate(2024, 2, 29));
    EXPECT_FALSE(DateTime::FromDate(1900, 2, 29));
    EXPECT_TRUE(DateTime::FromDate(2000, 2, 29));
    // Hour 24 is refused here, although the parser accepts 24:00:00 and turns it into midnight of
    // the next day.
    EXPECT_FALSE(DateTime::FromDate(2024, 1, 1, 24));

    DateTime t = D(2024, 3, 1, 10, 20, 30);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 3);
    EXPECT_EQ(t.Day(), 1);
    EXPECT_EQ(t.Hour(), 10);
    EXPECT_EQ(t.Minute(), 20);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.DayOfWeek(), 5);  // a Friday
    // 31 days of January and 29 of February, plus 1.
    EXPECT_EQ(t.DayOfYear(), 61);
    EXPECT_EQ(D(1, 1, 1).DayOfWeek(), 1);
    EXPECT_EQ(t.Date(), D(2024, 3, 1));
}

TEST_F(DateTimeTest, ArithmeticClampsAndMonthsKeepTheDayInRange) {
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    // The sum would overflow 64 bits, so it has to be clamped before or while adding, not
    // afterwards.
    EXPECT_EQ(D(2024, 1, 1).Add(TimeSpan{INT64_MAX}), DateTime::MaxValue());
    // February has no 31st, so the day drops to the last one of the month; AddYears does the same
    // with 29 February.
    EXPECT_EQ(D(2024, 1, 31).AddMonths(1), D(2024, 2, 29));
    EXPECT_EQ(D(2024, 12, 15, 8).AddMonths(1), D(2025, 1, 15, 8));
    EXPECT_EQ(D(2024, 2, 29).AddYears(1), D(2025, 2, 28));
    EXPECT_DOUBLE_EQ((D(2024, 3, 2) - D(2024, 3, 1, 12)).TotalHours(), 12.0);
    EXPECT_DOUBLE_EQ((D(2024, 3, 1).AddMinutes(90) - D(2024, 3, 1)).TotalMinutes(), 90.0);
}

TEST_F(DateTimeTest, ParsesIso8601AndTheInvariantForm) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Seven fraction digits are whole ticks, so .1234567 is 1,234,567 ticks. The nine-digit case
    // expects the same value: further digits are cut off, as rounding would give 1,234,568.
    const int64_t frac = 1234567;
    // An offset is subtracted to reach UTC and the kind becomes Utc: 12:20:30+02:00 and
    // 05:50:30-0430 both mean 10:20:30. Without a zone the kind stays Unspecified. The slash form
    // puts the month first, and 12:05 AM is five minutes past midnight.
    const Case cases[] = {
        {"2024-03-01", D(2024, 3, 1), DateTimeKind::Unspecified},
        {"2024-03-01T10:20", D(2024, 3, 1, 10, 20), DateTimeKind::Unspecified},
        {"2024-03-01 10:20:30", D(2024, 3, 1, 10, 20, 30), DateTimeKind::Unspecified},
        {"2024-03-01T10:20:30.1234567", DateTime(D(2024, 3, 1, 10, 20, 30).Ticks() + frac), DateTimeKind::Unspecified},
        {"2024-03-01T10:20:30.123456789", DateTime(D(2024, 3, 1, 10, 20, 30).Ticks() + frac), DateTimeKind::Unspecified},
        {"2024-03-01T10:20:30Z", D(2024, 3, 1, 10, 20, 30), DateTimeKind::Utc},
        {"2024-03-01T12:20:30+02:00", D(2024, 3, 1, 10, 20, 30), DateTimeKind::Utc},
        {"2024-03-01T05:50:30-0430", D(2024, 3, 1, 10, 20, 30), DateTimeKind::Utc},
        {"2024-03-01T11:20:30+01", D(2024, 3, 1, 10, 20, 30), DateTimeKind::Utc},
        {"2024-03-01T24:00:00Z", D(2024, 3, 2), DateTimeKind::Utc},
        {" 2024-03-01T10:20:30Z ", D(2024, 3, 1, 10, 20, 30), DateTimeKind::Utc},
        {"3/1/2024 10:20:30 PM", D(2024, 3, 1, 22, 20, 30), DateTimeKind::Unspecified},
        {"03/01/2024", D(2024, 3, 1), DateTimeKind::Unspecified},
        {"12/31/2024 12:05 AM", D(2024, 12, 31, 0, 5), DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        auto d = DateTime::Parse(c.text);
        ASSERT_TRUE(d) << c.text;
        // Ticks and kind are checked apart, because comparing two dates with == does not cover the
        // kind.
        EXPECT_EQ(d->Ticks(), c.expected.Ticks()) << c.text << " gave " << d->ToIso8601();
        EXPECT_EQ(d->Kind(), c.kind) << c.text;
    }
    // Covers impossible dates, missing digits, an hour without minutes, a dot without a fraction,
    // an offset of 15 hours and text left over after a valid date.
    for (const char* bad : {"", "abc", "2024-13-01", "2024-02-30", "2024-3-1", "0000-01-01", "2024-03-01T25:00",
                            "2024-03-01T10:20:30Zjunk", "2024-03-01T10", "2024-03-01T10:20:30.", "13/1/2024",
                            "2024-03-01T10:20+15:00", "10000-01-01", "2024-03-01T00:00:00-01:00x"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
    // Without a zone a text can be read as UTC.
    EXPECT_EQ(DateTime::ParseAsUtc("2024-03-01")->Kind(), DateTimeKind::Utc);
    // Below year 1 after the offset: not a date.
    EXPECT_FALSE(DateTime::Parse("0001-01-01T00:00:00+01:00"));
}

TEST_F(DateTimeTest, IsoTextRoundTrips) {
    // 42 ticks are 4.2 microseconds, which shows that the text keeps all seven digits, leading
    // zeros included.
    DateTime utc(D(2024, 3, 1, 10, 20, 30).Ticks() + 42, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToIso8601(), "2024-03-01T10:20:30.0000042Z");
    auto back = DateTime::Parse(utc.ToIso8601());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), utc.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(D(2024, 3, 1).ToIso8601(), "2024-03-01T00:00:00.0000000");
    EXPECT_EQ(D(2024, 3, 1).ToShortDateString(), "03/01/2024");
    EXPECT_EQ(DateTime::Parse(D(2024, 3, 1).ToShortDateString())->Ticks(), D(2024, 3, 1).Ticks());

    // 10:20:30 plus five and a half hours is 15:50:30. The offset written into the text leads the
    // parser back to the same UTC ticks.
    DateTime::SetLocalOffsetOverride(TimeSpan::FromHours(5.5));
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToIso8601(), "2024-03-01T15:50:30.0000042+05:30");
    EXPECT_EQ(DateTime::Parse(local.ToIso8601())->Ticks(), utc.Ticks());
}

TEST_F(DateTimeTest, NowLocalNowAndTheLocalOffset) {
    DateTime before = DateTime::UtcNow();
    EXPECT_EQ(before.Kind(), DateTimeKind::Utc);
    EXPECT_GT(before.Year(), 2020);
    EXPECT_LE((DateTime::UtcNow() - before).TotalSeconds(), 5.0);

    // A fixed clock and offset.
    DateTime::SetUtcNowOverride(D(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    // Midnight on 1 March less five hours is 19:00 on 29 February, so the local date differs from
    // the UTC one.
    DateTime::SetLocalOffsetOverride(TimeSpan::FromHours(-5));
    EXPECT_EQ(DateTime::Now(), D(2024, 2, 29, 19));
    EXPECT_EQ(DateTime::Today(), D(2024, 2, 29));
    EXPECT_DOUBLE_EQ(DateTime::LocalUtcOffset().TotalHours(), -5.0);
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), D(2024, 3, 1));

    // The system's zone rules, daylight saving time included (POSIX TZ strings need no tz database).
    DateTime::SetLocalOffsetOverride(std::nullopt);
    const char* oldTz = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    std::string saved = oldTz ? oldTz : "";
    // POSIX counts the offset westwards, so CET-1 is one hour ahead of UTC. Summer time runs from
    // the last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // The C library takes up a changed TZ reliably only through tzset, so each change is followed
    // by it.
    tzset();
    EXPECT_DOUBLE_EQ(DateTime::LocalUtcOffset(D(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc)).TotalHours(), 1.0);
    EXPECT_DOUBLE_EQ(DateTime::LocalUtcOffset(D(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc)).TotalHours(), 2.0);
    // The converted date is Local and the expected one Unspecified; they compare equal because
    // only the ticks count.
    EXPECT_EQ(D(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), D(2024, 7, 15, 14));
    EXPECT_EQ(D(2024, 7, 15, 14, 0, 0, DateTimeKind::Local).ToUniversalTime(), D(2024, 7, 15, 12));
    setenv("TZ", "IST-5:30", 1);
    tzset();
    EXPECT_DOUBLE_EQ(DateTime::LocalUtcOffset().TotalHours(), 5.5);
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
