/*
 * Feeds argument lists to ParseSampleLogOptions and compares the options it returns, or expects a
 * UsageError. One table pairs arguments with expected values, and a single parameterised test body
 * takes both the accepted and the refused rows. Help without a folder and the round trip of clock
 * times through text are tested apart from the table.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ClockTime.h"
#include "SampleLogOptions.h"
#include "UsageError.h"

namespace vov {
namespace {

using namespace std::chrono;

// Rows are filled by position. The defaults after Arguments are what the parser must return when
// an option is absent, so a row stops at the last value it changes but must repeat those before
// it. Reordering the members would shift the rows' expectations.
struct SampleOptionsCase : test::NamedCase {
    std::vector<std::string> Arguments;
    bool Usable = true;
    std::optional<year_month_day> Day = std::nullopt;
    std::optional<minutes> Time = std::nullopt;
    std::string StationId = "123456";
    int Transmitters = 3;
    std::uint64_t Seed = 1;
    minutes Interval{5};
};

// Giving an option twice, as with --transmitters 0 then 10, checks that both bounds are accepted
// and that the later value wins. 18446744073709551615 is 2^64 - 1, the largest seed that fits, so
// one more must be refused. Identifiers are measured in bytes: é takes two in UTF-8, so é1234 has
// six and passes, while é12345 has seven and fails.
const SampleOptionsCase SampleOptionsCases[] = {
    {{"Defaults"}, {"--dir", "d"}},
    {{"DateAndTime"},
     {"--dir", "d", "--date", "2026-03-14", "--time", "09:05"},
     true,
     2026y / March / 14,
     9h + 5min},
    {{"Midnight"}, {"--dir=d", "--time=00:00"}, true, std::nullopt, 0min},
    {{"LastMinute"}, {"--dir=d", "--time=23:59"}, true, std::nullopt, 23h + 59min},
    {{"Id"}, {"--dir", "d", "--id", "42"}, true, std::nullopt, std::nullopt, "42"},
    {{"SixByteUtf8Id"}, {"--dir", "d", "--id", "é1234"}, true, std::nullopt, std::nullopt, "é1234"},
    {{"TransmitterBounds"},
     {"--dir", "d", "--transmitters", "0", "--transmitters", "10"},
     true,
     std::nullopt,
     std::nullopt,
     "123456",
     10},
    {{"LargestSeed"},
     {"--dir", "d", "--seed", "18446744073709551615"},
     true,
     std::nullopt,
     std::nullopt,
     "123456",
     3,
     18446744073709551615u},
    {{"IntervalBounds"},
     {"--dir", "d", "--interval", "1", "--interval", "1440"},
     true,
     std::nullopt,
     std::nullopt,
     "123456",
     3,
     1,
     minutes{1440}},
    {{"NoDir"}, {"--time", "09:05"}, false},
    {{"EmptyDir"}, {"--dir="}, false},
    {{"Hour24"}, {"--dir", "d", "--time", "24:00"}, false},
    {{"Minute60"}, {"--dir", "d", "--time", "12:60"}, false},
    {{"TimeWithSeconds"}, {"--dir", "d", "--time", "12:00:00"}, false},
    {{"TimeWithDot"}, {"--dir", "d", "--time", "12.00"}, false},
    {{"TransmittersAboveTen"}, {"--dir", "d", "--transmitters", "11"}, false},
    {{"SignedTransmitters"}, {"--dir", "d", "--transmitters", "+3"}, false},
    {{"SeedOverflow"}, {"--dir", "d", "--seed", "18446744073709551616"}, false},
    {{"NegativeSeed"}, {"--dir", "d", "--seed", "-1"}, false},
    {{"IntervalZero"}, {"--dir", "d", "--interval", "0"}, false},
    {{"IntervalWithUnit"}, {"--dir", "d", "--interval", "5min"}, false},
    {{"IdSevenBytes"}, {"--dir", "d", "--id", "1234567"}, false},
    {{"IdSevenBytesUtf8"}, {"--dir", "d", "--id", "é12345"}, false},
    {{"IdWithTab"}, {"--dir", "d", "--id", "12\t3"}, false},
    {{"IdOfAnotherColumn"}, {"--dir", "d", "--id", "Pluie"}, false},
    {{"IdOfTransmitterLabel"}, {"--dir", "d", "--id", "Pile1"}, false},
};

class SampleLogOptionsTest : public testing::TestWithParam<SampleOptionsCase> {};

TEST_P(SampleLogOptionsTest, Parses)
{
    const SampleOptionsCase& c = GetParam();
    if (!c.Usable) {
        EXPECT_THROW(ParseSampleLogOptions(c.Arguments), UsageError);
        return;
    }
    const SampleLogOptions options = ParseSampleLogOptions(c.Arguments);
    EXPECT_FALSE(options.Folder.empty());
    EXPECT_EQ(options.Day, c.Day);
    EXPECT_EQ(options.Time, c.Time);
    EXPECT_EQ(options.StationId, c.StationId);
    EXPECT_EQ(options.Transmitters, c.Transmitters);
    EXPECT_EQ(options.Seed, c.Seed);
    EXPECT_EQ(options.Interval, c.Interval);
    EXPECT_FALSE(options.Help);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SampleLogOptionsTest, testing::ValuesIn(SampleOptionsCases),
                         test::CaseName{});

TEST(SampleLogOptionsTest, HelpNeedsNoDir)
{
    // The NoDir row is refused for want of --dir, so --help has to lift that requirement.
    EXPECT_TRUE(ParseSampleLogOptions({"--help"}).Help);
}

TEST(ClockTimeTest, FormatsWhatItParses)
{
    for (const char* text : {"00:00", "09:05", "12:30", "23:59"}) {
        const auto time = ParseClockTime(text);
        // ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(time) << text;
        EXPECT_EQ(FormatClockTime(*time), text);
    }
}

}  // namespace
}  // namespace vov
