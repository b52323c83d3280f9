/*
 * Runs the text formatter over tables of format, arguments and expected text, and checks that
 * broken formats come back as results instead of crashing. TryFormat hands back ok, text and error
 * together; Format gives only a string, so on failure it returns the format unchanged and logs an
 * error. The closing test holds the caps on alignment width and total output. The console switch
 * is the one piece of global state touched here, and it is turned on again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/text/Formatter.h"

using namespace engine;

namespace {

// One table row for both the good and the malformed formats. The malformed table leaves expected
// empty, because its loop reads only ok and error.
struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// The rounding rows pin a two-step rule. The double 2.005 is stored slightly below 2.005, so
// rounding the stored value to two places would give 2.00; cutting to 15 digits first restores
// 2.005, and the half then goes away from zero to 2.01. Literals in a custom format survive even
// without digits around them, which is why "# ###" turns 12 into " 12". Each trailing comma in
// "0,," divides by 1000, taking 5000000 to 5.
TEST(Formatter, FormatsLikeTheInvariantCulture) {
    const Case cases[] = {
        // Plain items.
        {"{0}", {42}, "42"},
        {"{0}", {-7}, "-7"},
        {"{0}/{1}", {3, 10}, "3/10"},
        {"{1} {0}", {"a", "b"}, "b a"},
        {"{0}", {true}, "True"},
        {"{0}", {std::string("abc")}, "abc"},
        {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"{{{0}}}", {1}, "{1}"},
        // Floats: 7 significant digits; doubles: 15.
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {1.f / 3.f}, "0.3333333"},
        {"{0}", {1.0 / 3.0}, "0.333333333333333"},
        {"{0}", {0.1f + 0.2f}, "0.3"},
        {"{0}", {0.1 + 0.2}, "0.3"},
        {"{0}", {1234567.f}, "1234567"},
        {"{0}", {1e8f}, "1E+08"},
        {"{0}", {0.0001f}, "0.0001"},
        {"{0}", {0.00001f}, "1E-05"},
        {"{0}", {-0.0f}, "0"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0}", {-INFINITY}, "-Infinity"},
        // Custom formats the game uses.
        {"{1:0.00}", {0, 3.14159}, "3.14"},
        {"{0:0.00}", {1.5}, "1.50"},
        {"{0:0.00}", {2.005}, "2.01"},  // halves round away from zero on 15 digits
        {"{0:0.00}", {-0.001}, "0.00"},
        {"{0:0.00}", {1.005f}, "1.01"},
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:00}", {7.6f}, "08"},
        {"{0:00}", {59.999f}, "60"},
        {"{0:00.00}", {-3.14159f}, "-03.14"},
        {"{0:0.}", {3.7}, "4"},
        {"{0:0.}", {2.5}, "3"},
        {"{0:0.}", {-2.5f}, "-3"},
        {"{0:# ###}", {1234567}, "1234 567"},
        {"{0:# ###}", {1234}, "1 234"},
        {"{0:# ###}", {12}, " 12"},
        {"{0:# ###}", {0}, " "},
        {"{0:# ###}", {4567.8f}, "4 568"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:#,0.0}", {1234.56}, "1,234.6"},
        {"{0:0,,}", {5000000}, "5"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:0.0E+00}", {12345.0}, "1.2E+04"},
        {"{0:0.00e0}", {0.000123}, "1.23e-4"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:#}", {0}, ""},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:0.##}", {2.345}, "2.35"},
        {"{0:0}", {1e20}, "100000000000000000000"},
        {"{0:.00}", {1.5}, "1.50"},
        {"{0:+0;-0;zero}", {5}, "+5"},
        {"{0:+0;-0;zero}", {-5}, "-5"},
        {"{0:+0;-0;zero}", {0}, "zero"},
        {"{0:0;(0)}", {-5}, "(5)"},
        {"{0:'#'0}", {5}, "#5"},
        {"{0:\\#0}", {5}, "#5"},
        {"{0:x 0}", {5}, "x 5"},
        {"{0:0.00}", {"text"}, "text"},
        // Standard formats.
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N2}", {1234.5f}, "1,234.50"},
        {"{0:F1}", {2.25}, "2.3"},
        {"{0:F0}", {-0.5}, "-1"},
        {"{0:F}", {3}, "3.00"},
        {"{0:D3}", {7}, "007"},
        {"{0:D}", {-12}, "-12"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:P1}", {0.1234}, "12.3 %"},
        {"{0:E2}", {12345.0}, "1.23E+004"},
        {"{0:G3}", {12345.0}, "1.23E+04"},
        {"{0:G}", {2.5f}, "2.5"},
        {"{0:R}", {0.1f}, "0.1"},
        // Alignment.
        {"{0,5}", {42}, "   42"},
        {"{0,-5}|", {42}, "42   |"},
        {"{0,6:0.0}", {3.14159}, "   3.1"},
        {"{0 , 3}", {1}, "  1"},
        {"[{0,2}]", {"long"}, "[long]"},
    };
    for (const Case& c : cases) {
        FormatResult r = Formatter::TryFormat(c.format, c.args);
        // EXPECT instead of ASSERT lets the remaining rows run after a failure, and the streamed
        // format tells which row broke.
        EXPECT_TRUE(r.ok) << c.format << ": " << r.error;
        EXPECT_EQ(r.text, c.expected) << c.format;
    }
}

// Indexes count from zero, so "{1}" with one argument is already out of range. D and X refuse
// floating-point arguments, and the long digit runs check that an oversized index or width is an
// error and does not wrap into a valid one.
TEST(Formatter, MalformedFormatsAreErrorsNotCrashes) {
    const Case cases[] = {
        {"{0", {1}, ""},        {"{", {1}, ""},         {"}", {1}, ""},       {"a}b", {1}, ""},
        {"{a}", {1}, ""},       {"{0,}", {1}, ""},      {"{0,x}", {1}, ""},   {"{1}", {1}, ""},
        {"{0}", {}, ""},        {"{-1}", {1}, ""},      {"{ 0}", {1}, ""},    {"{0:{}", {1}, ""},
        {"{0:D}", {1.5}, ""},   {"{0:X}", {2.f}, ""},   {"{0:Q}", {1}, ""},   {"{0:00", {1}, ""},
        {"{99999999999}", {1}, ""}, {"{0,99999999}", {1}, ""},
    };
    for (const Case& c : cases) {
        FormatResult r = Formatter::TryFormat(c.format, c.args);
        EXPECT_FALSE(r.ok) << c.format << " gave " << r.text;
        EXPECT_FALSE(r.error.empty()) << c.format;
    }
    // The convenience form logs and shows the format itself.
    LogCapture log;
    // The error provoked below is deliberate, so it is kept off the console; the capture still
    // receives it.
    Log::SetConsole(false);
    // Only argument 0 is supplied, so {1} fails and the whole format comes back, with {0} left
    // unfilled too.
    EXPECT_EQ(Formatter::Format("{0} of {1}", 3), "{0} of {1}");
    EXPECT_TRUE(log.Contains("out of range", LogLevel::Error));
    Log::SetConsole(true);
}

// Single values follow the same rules as items in a format: 12.5 with "0" gives 13 and 1.25 with
// "0.0" gives 1.3, both halves going away from zero.
TEST(Formatter, SingleValues) {
    EXPECT_EQ(Formatter::ToString(12.5f), "12.5");
    EXPECT_EQ(Formatter::ToString(12.5f, "0"), "13");
    EXPECT_EQ(Formatter::ToString(3, "000"), "003");
    EXPECT_FALSE(Formatter::TryToString(3.5, "D2").ok);
    EXPECT_EQ(Formatter::Format("{0:0.0}{1}", 1.25, "s"), "1.3s");
}

}  // namespace

TEST(FormatterLimits, AlignmentWidthAndOutputAreCapped) {
    // The limit is inclusive: one digit plus 999 spaces of padding. For left alignment the
    // magnitude counts, so -99999 is refused as well.
    EXPECT_EQ(Formatter::TryFormat("{0,1000}", 1).text.size(), 1000u);
    EXPECT_FALSE(Formatter::TryFormat("{0,1001}", 1).ok);
    EXPECT_FALSE(Formatter::TryFormat("{0,-99999}", 1).ok);
    // 2 KB of items that would make megabytes.
    std::string wide;
    while (wide.size() < 2048) wide += "{0,1000}";
    // An item is 8 characters long, so 2048 characters hold 256 of them, asking for 256,000
    // characters of output. Each width is legal alone, so only the cap on the total can stop this,
    // and the error text confirms that it did.
    FormatResult r = Formatter::TryFormat(wide, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("longer than"), std::string::npos);
}
