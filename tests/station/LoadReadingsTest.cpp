/*
 * Checks how LoadReadings turns the last line of a monthly station log into a StationReadings, and
 * how LogFileName names that log. A test typically starts from a Log, whose numbered data fields
 * reveal the column a reading came from, changes a header or a field, and renders it with Text.
 * LoadText writes the text into a temporary folder and returns what LoadReadings produced; tests
 * that need the half-replaced readings after an error call LoadReadings themselves. Expected
 * results start from NumberedReadings, or from EarlierReadings where it matters what a run leaves
 * alone, and are compared through Fields.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "FirstLines.h"
#include "LoadReadings.h"
#include "StationError.h"
#include "CaseName.h"
#include "TempFolder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace vov {
namespace {

using namespace std::chrono_literals;

// LoadReadings gets the folder and this date but no file name, so LogName must stay the name of
// this date's month. If they drift apart, the tests fail with "File not found".
constexpr std::chrono::year_month_day Day{2026y, std::chrono::March, 14d};
constexpr const char* LogName = "VOV_2026-03.txt";
constexpr const char* Id = "123456";

// The arrows are spelled as UTF-8 bytes, so the expected text does not depend on how the compiler
// reads the source file's encoding.
const std::string Up = "(\xE2\x86\x91)";
const std::string Steady = "(\xE2\x89\x88)";
const std::string DownRight = "(\xE2\x86\x98)";

// The usual layout: the suite's column c = 2, the barometer b = 30, and two
// transmitters with their battery status in columns 33 and 35.
constexpr std::size_t FieldCount = 36;

// The filler names match neither the id nor the barometer, so a test that overwrites field 2 or 30
// removes that column altogether.
std::vector<std::string> HeaderAFields()
{
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < FieldCount; ++i) {
        fields.push_back("col" + std::to_string(i));
    }
    fields[2] = Id;
    fields[30] = "BAROMETRE";
    return fields;
}

std::vector<std::string> HeaderCFields()
{
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < FieldCount; ++i) {
        fields.push_back("c" + std::to_string(i));
    }
    fields[33] = "trans";
    fields[35] = "trans";
    return fields;
}

// A data line whose field i holds i, so each value tells the column it came from.
std::vector<std::string> NumberedFields()
{
    std::vector<std::string> fields{"2026-03-14 09:05"};
    for (std::size_t i = 1; i < FieldCount; ++i) {
        fields.push_back(std::to_string(i));
    }
    return fields;
}

// An empty field still gets its separator, so indexes hold: "a", "", "b" becomes "a;;b". Nothing
// is escaped; a field containing ";" would shift the ones after it.
std::string Join(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : ";") + fields[i];
    }
    return line;
}

// Tests edit the three field lists directly and then call Text. Each Log builds its own lists, so
// a change in one test cannot reach another.
struct Log {
    std::vector<std::string> headerA = HeaderAFields();
    std::vector<std::string> headerC = HeaderCFields();
    std::vector<std::string> last = NumberedFields();

    std::string Text(const std::string& headerBreak = "\r\n", const std::string& dataBreak = "\r\n",
                     const std::string& end = "\r\n") const
    {
        // Header A is the first line and header C the third, with a units line between them. The
        // older data line is there to be passed over: if it were taken as the last line,
        // Temperature would read "older" and Humidity "line".
        return Join(headerA) + headerBreak + "units" + headerBreak + Join(headerC) + headerBreak +
               "2026-03-14 09:00;older;line" + dataBreak + Join(last) + end;
    }
};

// What the usual layout gives for NumberedFields().
StationReadings NumberedReadings(StationReadings readings = {})
{
    readings.Temperature = "1";
    readings.Humidity = "2";
    readings.WindSpeed = "19";
    readings.WindDirection = "20";
    readings.Rain1h = "26";
    readings.Pressure = "30";
    // Field 31, just after the barometer, holds "31", a positive number, hence the rising arrow.
    readings.PressureTrend = Up;
    readings.Time = "09h05";
    readings.TransmitterCount = 2;
    readings.BatteryStatus[0] = "33";
    readings.BatteryStatus[1] = "35";
    // A transmitter's reception comes from the column just before its battery: columns 32 and 34
    // for batteries in 33 and 35.
    readings.ReceptionStatus[0] = "32";
    readings.ReceptionStatus[1] = "34";
    return readings;
}

// Readings left by an earlier run, to see what a run replaces.
StationReadings EarlierReadings()
{
    // The values are given by position, so they depend on the order of StationReadings' members.
    // The count 7 is one that no log here produces, so a count left alone can be told from a
    // replaced one.
    StationReadings readings{"t0", "h0", "r0", "s0", "d0", "p0", "(?)", "00h00", 7, {}, {}};
    readings.BatteryStatus.fill("oldB");
    readings.ReceptionStatus.fill("oldR");
    return readings;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to share a namespace with the
// case types. The constraint limits it to types with a name member; TokenCase has none and brings
// its own overload.
template <typename Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// std::tie holds references, not copies. Passing Fields of a temporary straight to EXPECT_EQ works
// because the temporary lives until the comparison is done; storing the result in a variable first
// would leave it dangling. A member missing from this list goes unchecked in the tests that
// compare whole readings.
auto Fields(const StationReadings& r)
{
    return std::tie(r.Temperature, r.Humidity, r.Rain1h, r.WindSpeed, r.WindDirection, r.Pressure,
                    r.PressureTrend, r.Time, r.TransmitterCount, r.BatteryStatus, r.ReceptionStatus);
}

// The readings come in by value, so a caller can pass earlier ones to see what is replaced. When
// LoadReadings throws, the error passes through and the partly filled copy is lost, which is why
// LoggedTrendTest and FailureTest do not use this function.
StationReadings LoadText(const std::string& text, std::string_view id = Id, StationReadings readings = {})
{
    test::TempFolder folder;
    folder.Write(LogName, text);
    LoadReadings(folder.Path(), Day, id, readings);
    return readings;
}

// Spaces vanish wherever they stand in a field, so "N NE" becomes "NNE" and "87 " becomes "87",
// but a tab is kept, as "L\tow" shows. Fields 33 and 32 are the first transmitter's battery and
// reception; the second pair keeps its numbers.
TEST(LoadReadingsTest, ReadsTheLastLineIntoEveryField)
{
    Log log;
    log.last[1] = " -1.5";
    log.last[2] = "87 ";
    log.last[19] = "3.6";
    log.last[20] = "N NE";
    log.last[26] = "0.2";
    log.last[30] = " 1013.2";
    log.last[31] = "-0.8";
    log.last[32] = "O K";
    log.last[33] = "L\tow";

    StationReadings expected = NumberedReadings();
    expected.Temperature = "-1.5";
    expected.Humidity = "87";
    expected.WindSpeed = "3.6";
    expected.WindDirection = "NNE";
    expected.Rain1h = "0.2";
    expected.Pressure = "1013.2";
    expected.PressureTrend = DownRight;
    expected.ReceptionStatus[0] = "OK";
    expected.BatteryStatus[0] = "L\tow";
    EXPECT_EQ(Fields(LoadText(log.Text())), Fields(expected));
}

struct BreaksCase {
    std::string name;
    std::string headerBreak;
    std::string dataBreak;
    std::string end;
};

class LineBreaksTest : public testing::TestWithParam<BreaksCase> {};

// The three kinds of break vary separately because the headers and the last line must both be
// found whatever ends them. An extra empty line at the end must not count as the last line, and a
// last line without a break must still count.
TEST_P(LineBreaksTest, GiveTheSameReadings)
{
    const BreaksCase& c = GetParam();
    EXPECT_EQ(Fields(LoadText(Log().Text(c.headerBreak, c.dataBreak, c.end))), Fields(NumberedReadings()));
}

INSTANTIATE_TEST_SUITE_P(Files, LineBreaksTest,
                         testing::Values(BreaksCase{"CrLf", "\r\n", "\r\n", "\r\n"},
                                         BreaksCase{"Lf", "\n", "\n", "\n"},
                                         BreaksCase{"TwoCrLfAtEnd", "\r\n", "\r\n", "\r\n\r\n"},
                                         BreaksCase{"NoBreakAtEnd", "\r\n", "\r\n", ""},
                                         BreaksCase{"LoneCrHeaders", "\r", "\n", "\n"},
                                         BreaksCase{"LfHeadersCrLfData", "\n", "\r\n", "\r\n"}),
                         test::CaseName());

// The 0x1A byte ends header A, which still yields the id's column, so Humidity is "2". Header C
// after it is not seen, so no transmitter is counted, yet the last data line is read as usual.
TEST(LoadReadingsTest, CtrlZInHeaderAEndsTheHeaders)
{
    Log log;
    log.headerA.back() += "\x1A";
    const StationReadings readings = LoadText(log.Text());
    EXPECT_EQ(readings.Humidity, "2");
    EXPECT_EQ(readings.TransmitterCount, 0);
}

// With three lines, the third serves both as header C and as data. Field 2 of header A is the id,
// so Temperature is field 1 and Humidity field 2. The same field 2 is "trans", so it marks a
// transmitter and is also its battery value, with field 1 as reception.
TEST(LoadReadingsTest, FileOfOnlyTheHeadersTakesHeaderCAsLastLine)
{
    const StationReadings readings = LoadText("Date;T;123456\r\nunits\r\n2026-03-14 10:45;c1;trans\r\n");
    EXPECT_EQ(readings.Time, "10h45");
    EXPECT_EQ(readings.Temperature, "c1");
    EXPECT_EQ(readings.Humidity, "trans");
    EXPECT_EQ(readings.TransmitterCount, 1);
    EXPECT_EQ(readings.BatteryStatus[0], "trans");
    EXPECT_EQ(readings.ReceptionStatus[0], "c1");
}

struct TokenCase {
    std::string field;
    std::string id;
    bool matches;
};

// PrintToString puts quotes around the strings, so leading and inner spaces stay visible in a
// failure message.
void PrintTo(const TokenCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.field) << " for id " << testing::PrintToString(c.id);
}

class StationColumnTest : public testing::TestWithParam<TokenCase> {};

// Rain1h is checked along with the two nearest fields to show that it also depends on the id's
// column and is empty without one.
TEST_P(StationColumnTest, MatchesTheSixByteTokenExactly)
{
    Log log;
    log.headerA[2] = GetParam().field;
    const StationReadings readings = LoadText(log.Text(), GetParam().id);
    EXPECT_EQ(readings.Humidity, GetParam().matches ? "2" : "");
    EXPECT_EQ(readings.Temperature, GetParam().matches ? "1" : "");
    EXPECT_EQ(readings.Rain1h, GetParam().matches ? "26" : "");
}

// A header field is cut to six bytes first, then loses its spaces, and must then equal the id
// exactly. "1     7" is cut before the 7 and leaves "1", a match for "1"; " 123456" is cut to "
// 12345" and leaves "12345", no match for "123456". The id itself is neither cut nor stripped, so
// a seven-digit id or " 1" matches nothing here.
INSTANTIATE_TEST_SUITE_P(
    Fields, StationColumnTest,
    testing::Values(TokenCase{"123456", "123456", true}, TokenCase{"1234567", "123456", true},
                    TokenCase{" 123456", "123456", false}, TokenCase{"123456", "12345", false},
                    TokenCase{"1234567", "1234567", false}, TokenCase{"1", "1", true},
                    TokenCase{" 1", "1", true}, TokenCase{"1     7", "1", true}, TokenCase{"12", "1", false},
                    TokenCase{"12 34", "1234", true}, TokenCase{"abc", "ABC", false}, TokenCase{"", "", true},
                    TokenCase{"      x", "", true}, TokenCase{"     x", "", false},
                    TokenCase{"1", " 1", false}));

struct ColumnsCase {
    std::string name;
    // Pairs of field index and new text, applied over the usual header A, so fields not listed
    // keep their usual content, including the id in field 2 and the barometer in field 30.
    std::vector<std::pair<std::size_t, std::string>> headerA;  // fields replaced
    std::string temperature;
    std::string humidity;
    std::string pressure;
    std::string trend;
};

class HeaderColumnsTest : public testing::TestWithParam<ColumnsCase> {};

TEST_P(HeaderColumnsTest, LastMatchGivesTheColumn)
{
    const ColumnsCase& c = GetParam();
    Log log;
    for (const auto& [index, field] : c.headerA) {
        log.headerA[index] = field;
    }
    const StationReadings readings = LoadText(log.Text());
    EXPECT_EQ(readings.Temperature, c.temperature);
    EXPECT_EQ(readings.Humidity, c.humidity);
    EXPECT_EQ(readings.Pressure, c.pressure);
    EXPECT_EQ(readings.PressureTrend, c.trend);
}

// IdTwice has the id in fields 2 and 5; the later one wins, giving Temperature "4" and Humidity
// "5". An id in field 0 has no field before it, so Temperature is empty and Humidity is the date
// without its space. "   BARO" fails although " BARO" matches, because the cut precedes the
// removal of spaces: six bytes leave only "BAR". Without a barometer column, pressure and trend
// are empty and no error is raised.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderColumnsTest,
    testing::Values(ColumnsCase{"IdTwice", {{5, Id}}, "4", "5", "30", Up},
                    ColumnsCase{"IdInFirstColumn", {{0, Id}, {2, "x"}}, "", "2026-03-1409:05", "30", Up},
                    ColumnsCase{"NoId", {{2, "x"}}, "", "", "30", Up},
                    ColumnsCase{
                        "TwoBaro", {{5, "BAROMETER"}, {7, "BARO_TREND"}, {30, "x"}}, "1", "2", "7", Up},
                    ColumnsCase{"BaroWithSpace", {{12, "B ARO"}, {30, "x"}}, "1", "2", "12", Up},
                    ColumnsCase{"BaroAfterSpace", {{12, " BARO"}, {30, "x"}}, "1", "2", "12", Up},
                    ColumnsCase{"LowerCaseBaro", {{30, "baro"}}, "1", "2", "", ""},
                    ColumnsCase{"BaroNotAtStart", {{30, "xBARO"}}, "1", "2", "", ""},
                    ColumnsCase{"BaroCutOff", {{30, "   BARO"}}, "1", "2", "", ""}),
    test::CaseName());

// The barometer sits in field 35, the last one, so its trend would be field 36, past the end of
// the line. It reads as empty text, which fails to convert, unlike a log with no barometer at all.
TEST(LoadReadingsTest, BarometerWithoutTrendFieldIsAConversionError)
{
    Log log;
    log.headerA[30] = "x";
    log.headerA.back() = "BARO";
    try {
        LoadText(log.Text());
        ADD_FAILURE() << "no error";
    } catch (const StationError& error) {
        EXPECT_STREQ(error.what(), "\"\" is an invalid float");
    }
}

struct ByteOrderMarkCase {
    std::string prefix;
    std::string humidity;
};

class ByteOrderMarkTest : public testing::TestWithParam<ByteOrderMarkCase> {};

// The id moves to field 0, where the prefix lands. The three mark bytes are not skipped, so the
// six bytes compared are the mark and "123"; the id is not found and Humidity stays empty.
TEST_P(ByteOrderMarkTest, StaysInFrontOfTheFirstField)
{
    Log log;
    log.headerA[0] = Id;
    log.headerA[2] = "x";
    EXPECT_EQ(LoadText(GetParam().prefix + log.Text()).Humidity, GetParam().humidity);
}

INSTANTIATE_TEST_SUITE_P(Files, ByteOrderMarkTest,
                         testing::Values(ByteOrderMarkCase{"", "2026-03-1409:05"},
                                         ByteOrderMarkCase{"\xEF\xBB\xBF", ""}));

// Both lists run in step and must have the same length, since the test uses the size of batteries
// to index receptions as well.
struct TransmittersCase {
    std::string name;
    std::string headerC;
    std::vector<std::string> batteries;
    std::vector<std::string> receptions;
};

class TransmittersTest : public testing::TestWithParam<TransmittersCase> {};

// Slots past the count must keep their earlier values, so a reader of the result has to go by
// TransmitterCount and not by whether a slot is empty.
TEST_P(TransmittersTest, CountsTransFieldsAndKeepsTheRest)
{
    const TransmittersCase& c = GetParam();
    Log log;
    const std::string text =
        Join(log.headerA) + "\r\nunits\r\n" + c.headerC + "\r\n" + Join(log.last) + "\r\n";
    const StationReadings readings = LoadText(text, Id, EarlierReadings());

    ASSERT_EQ(readings.TransmitterCount, static_cast<int>(c.batteries.size()));
    for (std::size_t k = 0; k < MaxTransmitters; ++k) {
        const bool counted = k < c.batteries.size();
        EXPECT_EQ(readings.BatteryStatus[k], counted ? c.batteries[k] : "oldB") << k;
        EXPECT_EQ(readings.ReceptionStatus[k], counted ? c.receptions[k] : "oldR") << k;
    }
}

// "trans" is matched like the id: "transmit" is cut to "transm" and "  trans" to "  tran", so
// neither counts. In BeyondTheLine the second "trans" is field 52 while the line ends at field 35;
// it is still counted, with empty values. A transmitter in field 0 has no reception field before
// it. Of twelve marked fields, the first ten are kept.
INSTANTIATE_TEST_SUITE_P(
    Headers, TransmittersTest,
    testing::Values(TransmittersCase{"FirstField", "trans;c1;trans", {"2026-03-1409:05", "2"}, {"", "1"}},
                    TransmittersCase{"SpacesAround",
                                     "c0; trans;trans ;tr ans",
                                     {"1", "2", "3"},
                                     {"2026-03-1409:05", "1", "2"}},
                    TransmittersCase{"NotTrans", "c0;trans_2;TRANS;xtrans;transmit;  trans;tran", {}, {}},
                    TransmittersCase{"BeyondTheLine",
                                     "c0;trans;c2" + std::string(50, ';') + "trans",
                                     {"1", ""},
                                     {"2026-03-1409:05", ""}},
                    TransmittersCase{"NoHeaderC", "", {}, {}},
                    TransmittersCase{"TwelveKeepsTen",
                                     "c0" +
                                         [] {
                                             std::string fields;
                                             for (int i = 0; i < 12; ++i) {
                                                 fields += ";trans";
                                             }
                                             return fields;
                                         }(),
                                     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                                     {"2026-03-1409:05", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}),
    test::CaseName());

struct TimeCase {
    std::string name;
    std::string line;
    std::string time;
};

class TimeTest : public testing::TestWithParam<TimeCase> {};

// Earlier readings are passed in so that a Time left at "00h00" would show up as a failure.
TEST_P(TimeTest, TakesBytesTwelveToSixteen)
{
    Log log;
    log.headerA[30] = "x";  // no barometer, so a short line is no error
    const std::string text =
        Join(log.headerA) + "\nunits\n" + Join(log.headerC) + "\n" + GetParam().line + "\n";
    EXPECT_EQ(LoadText(text, Id, EarlierReadings()).Time, GetParam().time);
}

// Bytes 12-13 and 15-16 are joined by an "h", which is written even when the line stops before
// them: "2026-03-14 0" gives "0h" and "2026-03-14" just "h". Spaces are kept here, unlike in the
// other fields, so "  9:05" after the date gives " 9h05".
INSTANTIATE_TEST_SUITE_P(Lines, TimeTest,
                         testing::Values(TimeCase{"DateAndTime", "2026-03-14 09:05;1;2", "09h05"},
                                         TimeCase{"WithSeconds", "14/03/2026 23:59:59", "23h59"},
                                         TimeCase{"LeadingSpace", "2026-03-14  9:05", " 9h05"},
                                         TimeCase{"TenBytes", "2026-03-14", "h"},
                                         TimeCase{"TwelveBytes", "2026-03-14 0", "0h"},
                                         TimeCase{"FifteenBytes", "2026-03-14 09:0", "09h0"},
                                         TimeCase{"OneByte", "x", "h"}),
                         test::CaseName());

struct TrendCase {
    std::string name;
    std::string field;
    std::string trend;  // PressureTrend afterwards
    std::string error;  // empty when none
};

class LoggedTrendTest : public testing::TestWithParam<TrendCase> {};

// The readings are declared outside the try block because PressureTrend is checked after an error
// too. If nothing is thrown, the check inside the block fails for a case that expected an error.
TEST_P(LoggedTrendTest, BecomesAnArrowOrAnError)
{
    const TrendCase& c = GetParam();
    Log log;
    log.last[31] = c.field;
    test::TempFolder folder;
    folder.Write(LogName, log.Text());
    StationReadings readings;
    try {
        LoadReadings(folder.Path(), Day, Id, readings);
        EXPECT_EQ(c.error, "") << "no error";
    } catch (const StationError& error) {
        EXPECT_EQ(error.what(), c.error);
    }
    EXPECT_EQ(readings.PressureTrend, c.trend);
}

// The field's text without spaces is stored first and replaced by an arrow only once it converts.
// "1 ,5" therefore leaves "1,5" behind, and the message quotes that stripped text. "Nan" gets a
// different message from text that is no number. Dashes, spaced or not, count as steady and raise
// no error.
INSTANTIATE_TEST_SUITE_P(Fields, LoggedTrendTest,
                         testing::Values(TrendCase{"Dashes", "----", Steady, ""},
                                         TrendCase{"SpacedDashes", "- - - -", Steady, ""},
                                         TrendCase{"Spaces", " 2 ", Up, ""},
                                         TrendCase{"Tenths", "-0.7", DownRight, ""},
                                         TrendCase{"Comma", "1 ,5", "1,5", "\"1,5\" is an invalid float"},
                                         TrendCase{"Empty", "", "", "\"\" is an invalid float"},
                                         TrendCase{"Nan", "Nan", "Nan", "Invalid floating point operation"}),
                         test::CaseName());

struct FailureCase {
    std::string name;
    // Prepares the folder; returns the folder to read from.
    std::function<std::filesystem::path(const test::TempFolder&)> arrange;
    std::string message;
    // What the run still replaced before failing.
    std::function<void(StationReadings&)> replaced;
    // Whether the values replaced came from the last line, and so take the log's age.
    bool takesLastWrite = false;
};

std::filesystem::path WithLog(const test::TempFolder& folder, const std::string& text)
{
    folder.Write(LogName, text);
    return folder.Path();
}

// The values of steps up to the trend conversion, which a conversion failure keeps.
void ReplacedUpToTheTrend(StationReadings& readings, const std::string& pressure,
                          const std::string& trendText)
{
    readings.Temperature = "1";
    readings.Humidity = "2";
    readings.WindSpeed = "19";
    readings.WindDirection = "20";
    readings.Rain1h = "26";
    readings.Pressure = pressure;
    readings.PressureTrend = trendText;
    readings.Time = "09h05";
    // The count is already new when the conversion fails, but the battery and reception slots are
    // not set here: they still hold the earlier run's values at that point.
    readings.TransmitterCount = 2;
}

class FailureTest : public testing::TestWithParam<FailureCase> {};

// Each case starts from the earlier readings and an earlier write time, and both must come out
// exactly as the case describes, so a value replaced too early or too late shows up.
TEST_P(FailureTest, LeavesWhatWasReplacedBeforeTheError)
{
    const FailureCase& c = GetParam();
    test::TempFolder folder;
    const std::filesystem::path from = c.arrange(folder);
    const std::filesystem::path log = from / LogName;
    const FileTime logWritten = std::chrono::sys_days{Day} + 9h + 5min;
    // The error_code overload keeps a missing log, or a path that runs through a plain file, from
    // throwing here. The time is set after arrange has written the log, since writing would change
    // it again.
    if (std::error_code noLog; std::filesystem::is_regular_file(log, noLog)) {
        std::filesystem::last_write_time(log, std::chrono::file_clock::from_sys(logWritten));
    }
    StationReadings readings = EarlierReadings();
    StationReadings expected = EarlierReadings();
    c.replaced(expected);
    const FileTime earlierWrite = logWritten - 24h;
    FileTime lastWrite = earlierWrite;
    try {
        LoadReadings(from, Day, Id, readings, lastWrite);
        ADD_FAILURE() << "no error";
    } catch (const StationError& error) {
        EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(Fields(readings), Fields(expected));
    EXPECT_EQ(lastWrite, c.takesLastWrite ? logWritten : earlierWrite);
}

// The first four cases fail before a line is read, so the readings and the write time stay as they
// were. The trend cases fail after the last line has been partly applied, so the write time is
// already the log's. In TrendFieldMissing the barometer is field 35, hence pressure "35" and an
// empty trend.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    testing::Values(FailureCase{"MissingLog", [](const auto& f) { return f.Path(); }, "File not found",
                                [](StationReadings&) {}},
                    FailureCase{"OtherMonthOnly",
                                [](const auto& f) {
                                    f.Write("VOV_2026-02.txt", Log().Text());
                                    return f.Path();
                                },
                                "File not found", [](StationReadings&) {}},
                    FailureCase{"FolderAsLog",
                                [](const auto& f) {
                                    std::filesystem::create_directory(f.Path() / LogName);
                                    return f.Path();
                                },
                                "Access denied", [](StationReadings&) {}},
                    FailureCase{"FileOnThePath", [](const auto& f) { return f.Write("plain.txt", "x"); },
                                "Path not found", [](StationReadings&) {}},
                    FailureCase{"BadTrend",
                                [](const auto& f) {
                                    Log log;
                                    log.last[31] = "1 ,5";
                                    return WithLog(f, log.Text());
                                },
                                "\"1,5\" is an invalid float",
                                [](StationReadings& r) { ReplacedUpToTheTrend(r, "30", "1,5"); }, true},
                    FailureCase{"NanTrend",
                                [](const auto& f) {
                                    Log log;
                                    log.last[31] = "nan";
                                    return WithLog(f, log.Text());
                                },
                                "Invalid floating point operation",
                                [](StationReadings& r) { ReplacedUpToTheTrend(r, "30", "nan"); }, true},
                    FailureCase{"TrendFieldMissing",
                                [](const auto& f) {
                                    Log log;
                                    log.headerA[30] = "x";
                                    log.headerA.back() = "BARO";
                                    return WithLog(f, log.Text());
                                },
                                "\"\" is an invalid float",
                                [](StationReadings& r) { ReplacedUpToTheTrend(r, "35", ""); }, true}),
    test::CaseName());

TEST(LoadReadingsTest, UnreadableLogIsAccessDenied)
{
#ifdef _WIN32
    GTEST_SKIP() << "file modes do not deny reading on Windows";
#else
    // Root bypasses the mode bits, so the log would open and the expected error would never come.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file whatever its mode";
    }
    test::TempFolder folder;
    const std::filesystem::path log = folder.Write(LogName, Log().Text());
    std::filesystem::permissions(log, std::filesystem::perms::none);
    StationReadings readings = EarlierReadings();
    try {
        LoadReadings(folder.Path(), Day, Id, readings);
        ADD_FAILURE() << "no error";
    } catch (const StationError& error) {
        EXPECT_STREQ(error.what(), "Access denied");
    }
    EXPECT_EQ(Fields(readings), Fields(EarlierReadings()));
#endif
}

// A log larger than the reader's blocks, with a header break split across the first
// block boundary and last lines ending on either side of the last block boundary.
class LargeLogTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LargeLogTest, FindsTheHeadersAndTheLastLine)
{
    constexpr std::size_t Block = DefaultReadBlock;
    Log log;
    log.headerA.push_back("x");
    // The padding makes header A exactly Block - 1 bytes long, which puts its "\r" in the last
    // byte of the first block and the "\n" in the first byte of the second. The two assertions
    // below guard that arithmetic.
    log.headerA.back() += std::string(Block - 1 - Join(log.headerA).size(), 'x');
    std::string text = Join(log.headerA) + "\r\nunits\r\n" + Join(log.headerC) + "\r\n";
    ASSERT_EQ(text[Block - 1], '\r');
    ASSERT_EQ(text[Block], '\n');

    const std::string filler = "2026-03-01 00:00;" + std::string(80, '0') + "\r\n";
    while (text.size() < 200 * 1024) {
        text += filler;
    }
    std::vector<std::string> last = NumberedFields();
    last.push_back("");
    // The padding is computed while the added field is still empty, so the finished line is
    // exactly GetParam() bytes without its break. The unpadded line takes 113 bytes, so length 200
    // adds 87; a parameter below 113 would wrap the unsigned subtraction.
    last.back() = std::string(GetParam() - Join(last).size(), 'y');
    text += Join(last) + "\r\n";

    EXPECT_EQ(Fields(LoadText(text)), Fields(NumberedReadings()));
}

// The lengths step across the points where the line and its breaks fill a block. DefaultReadBlock
// - 4 makes one full block together with the two-byte breaks before and after the line, and
// DefaultReadBlock - 2 does so with its own break alone.
INSTANTIATE_TEST_SUITE_P(LastLineLengths, LargeLogTest,
                         testing::Values(std::size_t{200}, DefaultReadBlock - 4, DefaultReadBlock - 3,
                                         DefaultReadBlock - 2, DefaultReadBlock - 1, DefaultReadBlock,
                                         DefaultReadBlock + 1, std::size_t{65532}, std::size_t{65533},
                                         std::size_t{65534}, std::size_t{65535}, std::size_t{65536},
                                         std::size_t{150000}));

struct FileNameCase {
    std::chrono::year_month_day day;
    std::string name;
};

class LogFileNameTest : public testing::TestWithParam<FileNameCase> {};

TEST_P(LogFileNameTest, NamesTheMonth)
{
    EXPECT_EQ(LogFileName(GetParam().day), GetParam().name);
}

// The day of the month has no effect on the name. The month has two digits, but the year is not
// padded: 999 gives "VOV_999-10.txt".
INSTANTIATE_TEST_SUITE_P(Days, LogFileNameTest,
                         testing::Values(FileNameCase{2026y / std::chrono::March / 14d, "VOV_2026-03.txt"},
                                         FileNameCase{2026y / std::chrono::December / 31d, "VOV_2026-12.txt"},
                                         FileNameCase{2027y / std::chrono::January / 1d, "VOV_2027-01.txt"},
                                         FileNameCase{std::chrono::year{999} / std::chrono::October / 5d,
                                                      "VOV_999-10.txt"}));

}  // namespace
}  // namespace vov
