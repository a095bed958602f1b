// JSON strings from arbitrary bytes: what a status bar's parser must always accept.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "JsonReport.h"
#include "JsonText.h"
#include "StationReadings.h"

namespace vov {
namespace {

const std::string Fffd = "\xEF\xBF\xBD";  // U+FFFD, in place of an ill-formed sequence

// Adds the outer quotes and nothing else, so the table spells out by hand the escapes it expects
// inside.
std::string Quoted(const std::string& inner)
{
    return "\"" + inner + "\"";
}

struct JsonStringCase : test::NamedCase {
    std::string Bytes;
    std::string Json;
};

// A cut-off sequence gives one U+FFFD for the part that could still have become a character: E2 86
// before "x" yields one. Bytes that cannot continue their lead count singly, so E0 80 AF yields
// three, since 80 may not follow E0. OtherC0ControlsAndDelete passes the length 5 because its zero
// byte would otherwise end the string. "a\x80" is split from "b" because a hex escape would take
// the b as another digit.
const JsonStringCase JsonStringCases[] = {
    {{"Empty"}, "", Quoted("")},
    {{"PlainAscii"}, "12.34 hPa", Quoted("12.34 hPa")},
    {{"QuoteAndBackslash"}, "a\"b\\c", Quoted("a\\\"b\\\\c")},
    {{"SlashStaysAsItIs"}, "1/2", Quoted("1/2")},
    {{"ShortEscapes"}, "\b\f\n\r\t", Quoted("\\b\\f\\n\\r\\t")},
    {{"OtherC0ControlsAndDelete"},
     std::string("\0\x01\x1b\x1f\x7f", 5),
     Quoted("\\u0000\\u0001\\u001b\\u001f\\u007f")},
    {{"C1Controls"}, "\xC2\x80\xC2\x9F", Quoted("\\u0080\\u009f")},
    {{"NoBreakSpaceIsNoControl"}, "\xC2\xA0", Quoted("\xC2\xA0")},
    {{"WellFormedUtf8Kept"}, "Réceptions ↗ 21°C ☀ 🌞", Quoted("Réceptions ↗ 21°C ☀ 🌞")},
    {{"LargestCodePoints"}, "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", Quoted("\xEF\xBF\xBF\xF4\x8F\xBF\xBF")},
    {{"LoneContinuationByte"},
     "a\x80"
     "b",
     Quoted("a" + Fffd + "b")},
    {{"BytesNeverInUtf8"}, "\xC0\xC1\xF5\xFE\xFF", Quoted(Fffd + Fffd + Fffd + Fffd + Fffd)},
    {{"OverlongSlash"}, "\xC0\xAF", Quoted(Fffd + Fffd)},
    {{"OverlongThreeBytes"}, "\xE0\x80\xAF", Quoted(Fffd + Fffd + Fffd)},
    {{"OverlongFourBytes"}, "\xF0\x8F\xBF\xBF", Quoted(Fffd + Fffd + Fffd + Fffd)},
    {{"Surrogate"}, "\xED\xA0\x80", Quoted(Fffd + Fffd + Fffd)},
    {{"AboveLargestCodePoint"}, "\xF4\x90\x80\x80", Quoted(Fffd + Fffd + Fffd + Fffd)},
    {{"TruncatedAtTheEnd"}, "ab\xE2\x86", Quoted("ab" + Fffd)},
    {{"TruncatedBeforeAscii"},
     "\xE2\x86"
     "x",
     Quoted(Fffd + "x")},
    {{"TruncatedFourBytesBeforeQuote"}, "\xF0\x9F\x8C\"", Quoted(Fffd + "\\\"")},
    {{"TruncatedThenWellFormed"}, "\xE2\x86\xE2\x86\x91", Quoted(Fffd + "\xE2\x86\x91")},
    {{"LeadBeforeLead"}, "\xC3\xC3\xA9", Quoted(Fffd + "\xC3\xA9")},
    {{"ControlAfterTruncation"}, "\xC3\n", Quoted(Fffd + "\\n")},
};

class JsonStringTest : public testing::TestWithParam<JsonStringCase> {};

TEST_P(JsonStringTest, QuotesEscapesAndReplaces)
{
    // The comparison covers the whole output, outer quotes included, so a missing quote fails as
    // surely as a wrong escape.
    EXPECT_EQ(JsonString(GetParam().Bytes), GetParam().Json);
}

INSTANTIATE_TEST_SUITE_P(Bytes, JsonStringTest, testing::ValuesIn(JsonStringCases), test::CaseName{});

struct StatusBarCase : test::NamedCase {
    std::string Temperature;
    std::string Trend;
    std::string Text;
};

// The brackets around the arrow are dropped, so "21.37" with "(↗)" gives "21.37°C ↗". An empty
// trend must leave no space after the unit, and a trend without brackets passes through whole.
const StatusBarCase StatusBarCases[] = {
    {{"ArrowWithoutBrackets"}, "21.37", "(↗)", "21.37°C ↗"},
    {{"NegativeTemperature"}, "-3.5", "(≈)", "-3.5°C ≈"},
    {{"NoTrendNoArrow"}, "21.37", "", "21.37°C"},
    {{"TextWithoutBracketsKept"}, "21.37", "up", "21.37°C up"},
};

class StatusBarTextTest : public testing::TestWithParam<StatusBarCase> {};

TEST_P(StatusBarTextTest, TemperatureAndArrow)
{
    // The other readings stay at their defaults, so the text has to come from temperature and
    // trend alone.
    StationReadings readings;
    readings.Temperature = GetParam().Temperature;
    readings.PressureTrend = GetParam().Trend;
    EXPECT_EQ(StatusBarText(readings), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Readings, StatusBarTextTest, testing::ValuesIn(StatusBarCases), test::CaseName{});

}  // namespace
}  // namespace vov
