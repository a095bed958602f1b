/*
 * Feeds argument lists to the option parser and checks either the parsed options or that it
 * throws. The table gives the arguments first, then the expected result, whose members default to
 * what an empty command line must yield. A case therefore spells out values up to the last one
 * that differs. Where an option is repeated, or two output formats compete, the last one wins.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ReadingsOptions.h"
#include "UsageError.h"

namespace vov {
namespace {

using namespace std::chrono;

struct OptionsCase : test::NamedCase {
    std::vector<std::string> Arguments;
    // False means the parser must throw, and the expected values below are then not looked at.
    bool Usable = true;
    std::filesystem::path Folder = ".";
    // Empty when no date was given: the parser leaves the choice of a default day to its caller.
    std::optional<year_month_day> Day = std::nullopt;
    std::optional<std::string> StationId = std::nullopt;
    bool Help = false;
    ReadingsFormat Format = ReadingsFormat::Fields;
};

// An option that needs a value takes the next argument whatever it is, so "--dir --id" names a
// folder "--id"; the inline form splits at the first "=", so "--dir=a=b" gives "a=b". Dates need
// four, two and two digits and must exist: 2028-02-29 passes, while 2100-02-29 fails because a
// century year not divisible by 400 is no leap year.
const OptionsCase OptionsCases[] = {
    {{"Nothing"}, {}},
    {{"Dir"}, {"--dir", "C:/station logs"}, true, "C:/station logs"},
    {{"DirWithEquals"}, {"--dir=logs"}, true, "logs"},
    {{"ValueMayHoldEquals"}, {"--dir=a=b"}, true, "a=b"},
    {{"ValueTakenWhateverItLooksLike"}, {"--dir", "--id"}, true, "--id"},
    {{"Date"}, {"--date", "2026-03-14"}, true, ".", 2026y / March / 14},
    {{"LeapDay"}, {"--date=2028-02-29"}, true, ".", 2028y / February / 29},
    {{"Id"}, {"--id", "123456"}, true, ".", std::nullopt, "123456"},
    {{"LastRepeatWins"}, {"--id", "1", "--id", "2"}, true, ".", std::nullopt, "2"},
    {{"Everything"},
     {"--id", "7", "--date", "2026-12-31", "--dir", "d"},
     true,
     "d",
     2026y / December / 31,
     "7"},
    {{"Help"}, {"--help"}, true, ".", std::nullopt, std::nullopt, true},
    {{"Cells"}, {"--cells"}, true, ".", std::nullopt, std::nullopt, false, ReadingsFormat::Cells},
    {{"Json"}, {"--json"}, true, ".", std::nullopt, std::nullopt, false, ReadingsFormat::Json},
    {{"LastFormatWins"},
     {"--json", "--cells"},
     true,
     ".",
     std::nullopt,
     std::nullopt,
     false,
     ReadingsFormat::Cells},
    {{"Day"}, {"--day"}, true, ".", std::nullopt, std::nullopt, false, ReadingsFormat::Day},
    {{"DayAfterJson"}, {"--json", "--day"}, true, ".", std::nullopt, std::nullopt, false, ReadingsFormat::Day},
    {{"JsonWithValue"}, {"--json=1"}, false},
    {{"DayWithValue"}, {"--day=14"}, false},
    {{"UnknownOption"}, {"--verbose"}, false},
    {{"ShortOption"}, {"-h"}, false},
    {{"BareDashes"}, {"--"}, false},
    {{"Positional"}, {"logs"}, false},
    {{"MissingValue"}, {"--date"}, false},
    {{"HelpWithValue"}, {"--help=1"}, false},
    {{"Month13"}, {"--date", "2026-13-01"}, false},
    {{"Month00"}, {"--date", "2026-00-10"}, false},
    {{"Day00"}, {"--date", "2026-03-00"}, false},
    {{"February30"}, {"--date", "2026-02-30"}, false},
    {{"February29CommonYear"}, {"--date", "2100-02-29"}, false},
    {{"April31"}, {"--date", "2026-04-31"}, false},
    {{"ShortMonth"}, {"--date", "2026-3-14"}, false},
    {{"TwoDigitYear"}, {"--date", "26-03-14"}, false},
    {{"Slashes"}, {"--date", "2026/03/14"}, false},
    {{"SignedDay"}, {"--date", "2026-03-+4"}, false},
    {{"TrailingText"}, {"--date", "2026-03-14x"}, false},
    {{"EmptyDate"}, {"--date="}, false},
    {{"EmptyIdNamesNoStation"}, {"--id="}, false},
};

class ReadingsOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ReadingsOptionsTest, Parses)
{
    const OptionsCase& c = GetParam();
    if (!c.Usable) {
        EXPECT_THROW(ParseReadingsOptions(c.Arguments), UsageError);
        // After a throw there are no options to compare.
        return;
    }
    const ReadingsOptions options = ParseReadingsOptions(c.Arguments);
    EXPECT_EQ(options.Folder, c.Folder);
    EXPECT_EQ(options.Day, c.Day);
    EXPECT_EQ(options.StationId, c.StationId);
    EXPECT_EQ(options.Help, c.Help);
    EXPECT_EQ(options.Format, c.Format);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ReadingsOptionsTest, testing::ValuesIn(OptionsCases), test::CaseName{});

}  // namespace
}  // namespace vov
