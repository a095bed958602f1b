// Runs the built vov-sample-log, then reads what it wrote with the built vov-readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ScratchFolder.h"
#include "ToolRun.h"

namespace vov::test {
namespace {

// Both paths are resolved during static initialisation, before main starts the tests. The two
// macros must be defined by the build.
const std::filesystem::path SampleLogTool = BuiltProgram(VOV_SAMPLE_LOG_PATH);
const std::filesystem::path ReadingsTool = BuiltProgram(VOV_READINGS_PATH);

// Splits at each end, which is dropped. Text after the last end is a line too, but a final end
// adds no empty one: "a\n\nb\n" gives "a", "" and "b". The end must not be empty, or the search
// would match at the same place for ever.
std::vector<std::string> Lines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size()) {
        lines.push_back(text.substr(start, at - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// A path as the tool prints it: with the system's separator ("d\x.txt" on Windows).
std::string Native(const std::string& path)
{
    return std::filesystem::path(path).make_preferred().string();
}

// Names keeps the printed order and repeated names. Values is for look-up, where a repeated name
// keeps its last value.
struct Report {
    std::vector<std::string> Names;
    std::map<std::string, std::string> Values;
};

// Splits at the first '=', so a value may contain others: "Time=09h05" gives Time and 09h05.
Report ParseReport(const std::string& out)
{
    Report report;
    for (const std::string& line : Lines(out, "\n")) {
        const std::size_t equals = line.find('=');
        report.Names.push_back(line.substr(0, equals));
        // Without an '=', find gives npos and substr(0, npos) takes the whole line as the name.
        // Its value is empty, which ReadsBackEveryField then fails on.
        report.Values[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return report;
}

// Builds the names in the order the reader must print them, with the whole battery group before
// the reception group. Two transmitters add BatteryStatus1, BatteryStatus2, ReceptionStatus1 and
// ReceptionStatus2 before AgeSeconds; zero adds none.
std::vector<std::string> ExpectedNames(int transmitters)
{
    std::vector<std::string> names{"Temperature",   "Humidity",      "Rain1h",
                                   "WindSpeed",     "WindDirection", "Pressure",
                                   "PressureTrend", "Time",          "TransmitterCount"};
    for (const char* status : {"BatteryStatus", "ReceptionStatus"}) {
        for (int k = 1; k <= transmitters; ++k) {
            names.push_back(status + std::to_string(k));
        }
    }
    names.push_back("AgeSeconds");
    return names;
}

struct GeneratedCase : test::NamedCase {
    std::vector<std::string> Arguments;  // besides --dir
    // Repeats the --date in Arguments, because the reader is asked for that day separately.
    std::string Date;
    std::string Time;  // as vov-readings shows it
    // Must agree with --transmitters in Arguments, or be 3, the default, where the row leaves that
    // option out.
    int Transmitters;
};

// HourlyLeapDay steps by 60 minutes towards 23:59, which whole hours from midnight never reach,
// yet the reader must still show 23h59 as the time. OnlyRecordOfTheMonth is the other extreme: it
// ends at the very minute the month starts.
const GeneratedCase GeneratedCases[] = {
    {{"Defaults"}, {"--date", "2026-03-14", "--time", "09:05"}, "2026-03-14", "09h05", 3},
    {{"NoTransmitter"},
     {"--date", "2026-03-14", "--time", "14:35", "--transmitters", "0"},
     "2026-03-14",
     "14h35",
     0},
    {{"OneTransmitter"}, {"--date=2026-07-31", "--time=23:55", "--transmitters=1"}, "2026-07-31", "23h55", 1},
    {{"TenTransmitters"},
     {"--date", "2026-12-31", "--time", "12:00", "--transmitters", "10"},
     "2026-12-31",
     "12h00",
     10},
    {{"OnlyRecordOfTheMonth"}, {"--date", "2026-01-01", "--time", "00:00"}, "2026-01-01", "00h00", 3},
    {{"EveryMinute"},
     {"--date", "2026-02-03", "--time", "07:41", "--interval", "1"},
     "2026-02-03",
     "07h41",
     3},
    {{"UnevenIntervalEndsAtTime"},
     {"--date", "2026-05-20", "--time", "13:07", "--interval", "7"},
     "2026-05-20",
     "13h07",
     3},
    {{"HourlyLeapDay"},
     {"--date", "2028-02-29", "--time", "23:59", "--interval", "60"},
     "2028-02-29",
     "23h59",
     3},
    {{"ShortIdentifier"},
     {"--date", "2026-03-14", "--time", "09:05", "--id", "42"},
     "2026-03-14",
     "09h05",
     3},
    {{"Utf8Identifier"},
     {"--date", "2026-03-14", "--time", "09:05", "--id", "é12"},
     "2026-03-14",
     "09h05",
     3},
    {{"OtherSeed"},
     {"--date", "2026-10-10", "--time", "18:20", "--seed", "987654321"},
     "2026-10-10",
     "18h20",
     3},
};

class GeneratedLogTest : public testing::TestWithParam<GeneratedCase> {};

// What one tool writes the other must read, so the two are checked against each other without
// spelling out the file format here.
TEST_P(GeneratedLogTest, ReadsBackEveryField)
{
    const GeneratedCase& c = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments{"--dir", "station"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());

    // Both tools run in the scratch folder, so the relative name "station" means the same place to
    // each.
    const ToolResult generated = RunTool(SampleLogTool, arguments, folder.Path());
    // Stops the case here, since reading a log that was never written would only add a misleading
    // failure.
    ASSERT_EQ(generated.ExitCode, 0) << generated.Err;

    const ToolResult read = RunTool(ReadingsTool, {"--dir", "station", "--date", c.Date}, folder.Path());
    ASSERT_EQ(read.ExitCode, 0) << read.Err;
    EXPECT_EQ(read.Err, "");
    const Report report = ParseReport(read.Out);
    // Comparing the ordered list, not the map, also catches repeated and misplaced names.
    EXPECT_EQ(report.Names, ExpectedNames(c.Transmitters));
    for (const auto& [name, value] : report.Values) {
        EXPECT_FALSE(value.empty()) << name;
    }
    // A failed EXPECT above does not stop the test, so a name may still be missing here. Then at()
    // throws, which GoogleTest reports as a failure of this case.
    EXPECT_EQ(report.Values.at("Time"), c.Time);
    EXPECT_EQ(report.Values.at("TransmitterCount"), std::to_string(c.Transmitters));
    for (int k = 1; k <= c.Transmitters; ++k) {
        EXPECT_TRUE(report.Values.at("BatteryStatus" + std::to_string(k)) == "0" ||
                    report.Values.at("BatteryStatus" + std::to_string(k)) == "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, GeneratedLogTest, testing::ValuesIn(GeneratedCases), test::CaseName{});

TEST(SampleLogTest, FirstRecordHasNoTrendYet)
{
    ScratchFolder folder;
    ASSERT_EQ(RunTool(SampleLogTool, {"--dir", ".", "--date", "2026-01-01", "--time", "00:00"}, folder.Path())
                  .ExitCode,
              0);
    // The log starts at 00:00 on the 1st, which is also the requested end, so one record follows
    // the three header lines.
    const auto lines = Lines(folder.Read("VOV_2026-01.txt"), "\r\n");
    ASSERT_EQ(lines.size(), 4u);
    // The semicolons on both sides make this match a whole field of four dashes, not dashes within
    // a longer one.
    EXPECT_NE(lines[3].find(";----;"), std::string::npos) << lines[3];
}

TEST(SampleLogTest, WritesHeadersAndOneRecordPerIntervalEndingCrLf)
{
    ScratchFolder folder;
    const ToolResult result = RunTool(
        SampleLogTool, {"--dir", "out", "--date", "2026-03-02", "--time", "01:30", "--interval", "30"},
        folder.Path());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;

    const std::string log = folder.Read("out/VOV_2026-03.txt");
    // Checked on the raw text, because Lines also accepts a last line without its end and would
    // hide a missing one.
    ASSERT_TRUE(log.ends_with("\r\n"));
    const auto lines = Lines(log, "\r\n");
    // 1st 00:00 to 2nd 01:30 every 30 minutes: 48 + 4 records after the three headers.
    ASSERT_EQ(lines.size(), 3u + 52u);
    // The 17 characters are 10 for the date, a space, 5 for the time and the semicolon that ends
    // the field.
    EXPECT_EQ(lines[3].substr(0, 17), "2026-03-01 00:00;");
    EXPECT_EQ(lines[4].substr(0, 17), "2026-03-01 00:30;");
    EXPECT_EQ(lines.back().substr(0, 17), "2026-03-02 01:30;");
    const auto fieldCount = [](const std::string& line) { return std::count(line.begin(), line.end(), ';'); };
    for (const std::string& line : lines) {
        // A stray CR or LF can survive the split at "\r\n", so it is looked for here.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        // The first header sets the number of semicolons, and the other headers and the records
        // must match it.
        EXPECT_EQ(fieldCount(line), fieldCount(lines[0])) << line;
    }
}

TEST(SampleLogTest, SameSeedSameLogOtherSeedOtherLog)
{
    ScratchFolder folder;
    // Date and time are fixed because they default to the present moment: a minute passing between
    // two runs would change the log whatever the seed.
    const std::vector<std::string> plan{"--date", "2026-03-14", "--time", "09:05"};
    // The calls below name different folders, so no run meets or overwrites the files of another.
    const auto generate = [&](const std::string& dir, const std::string& seed) {
        std::vector<std::string> arguments{"--dir", dir, "--seed", seed};
        arguments.insert(arguments.end(), plan.begin(), plan.end());
        // EXPECT, because ASSERT returns without a value and cannot stand in a lambda that returns
        // a string.
        EXPECT_EQ(RunTool(SampleLogTool, arguments, folder.Path()).ExitCode, 0);
        return folder.Read(dir + "/VOV_2026-03.txt");
    };
    const std::string first = generate("a", "7");
    EXPECT_EQ(generate("b", "7"), first);
    EXPECT_NE(generate("c", "8"), first);
}

TEST(SampleLogTest, WritesIdentifierFileWhenMissing)
{
    ScratchFolder folder;
    const ToolResult result =
        RunTool(SampleLogTool, {"--dir", "d", "--id", "4321", "--date", "2026-03-14", "--time", "09:05"},
                folder.Path());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(folder.Read("d/ConfigConsole.txt"), "4321\r\n");
    // The printed order counts as well: the log first, then the identifier file.
    EXPECT_EQ(result.Out, Native("d/VOV_2026-03.txt") + "\n" + Native("d/ConfigConsole.txt") + "\n");
}

TEST(SampleLogTest, KeepsExistingIdentifierFile)
{
    ScratchFolder folder;
    // No --id is passed below, so the tool's default, 123456, disagrees with this 999. The file
    // must win, and the tool must still succeed.
    folder.Write("d/ConfigConsole.txt", "999\r\n");
    const ToolResult result =
        RunTool(SampleLogTool, {"--dir", "d", "--date", "2026-03-14", "--time", "09:05"}, folder.Path());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(folder.Read("d/ConfigConsole.txt"), "999\r\n");
    EXPECT_NE(result.Err.find("ConfigConsole.txt"), std::string::npos) << "warns of the other id";
}

TEST(SampleLogTest, DefaultsToThisMonthAndNow)
{
    ScratchFolder folder;
    const ToolResult result = RunTool(SampleLogTool, {"--dir", "d"}, folder.Path());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The printed name is this month's; reading it back must find the same columns.
    const std::string logName = Lines(result.Out, "\n").at(0);
    // ASSERT protects the substr below, which throws on a name shorter than six characters.
    ASSERT_TRUE(logName.starts_with(Native("d/VOV_"))) << logName;
    // "d/VOV_" has six characters, so "d/VOV_2026-03.txt" gives "2026-03". The separator is one
    // character on Windows too. Taking the month from the printed name, not from the clock, keeps
    // the test right when the month changes during the run.
    const std::string month = logName.substr(6, 7);  // YYYY-MM
    // The 1st is in the log on whatever day the test runs, because the records start there.
    const ToolResult read = RunTool(ReadingsTool, {"--dir", "d", "--date", month + "-01"}, folder.Path());
    EXPECT_EQ(read.ExitCode, 0) << read.Err;
    EXPECT_EQ(ParseReport(read.Out).Values["TransmitterCount"], "3");
}

TEST(SampleLogTest, FailsWhenTheFolderCannotBeMade)
{
    ScratchFolder folder;
    // A regular file where a parent folder is needed makes the creation fail without relying on
    // permissions.
    folder.Write("taken", "a file, not a folder");
    const ToolResult result = RunTool(SampleLogTool, {"--dir", "taken/d"}, folder.Path());
    // Status 1 sets a failure while running apart from the 2 of a wrong command line.
    EXPECT_EQ(result.ExitCode, 1);
    // rfind from position 0 can match only at the very start, so the result 0 means that the
    // message begins with the tool's name.
    EXPECT_EQ(result.Err.rfind("vov-sample-log: ", 0), 0u) << result.Err;
}

struct BadCall : test::NamedCase {
    std::vector<std::string> Arguments;
};

// Some rows are well formed but out of range: 2026-02-30 is no day, and 1441 minutes is one more
// than a day has. "--id=" gives an empty value, which is not the same as leaving --id out.
const BadCall BadCalls[] = {
    {{"NoDir"}, {"--date", "2026-03-14"}},
    {{"UnknownOption"}, {"--dir", "d", "--month", "3"}},
    {{"DirWithoutValue"}, {"--dir"}},
    {{"TooManyTransmitters"}, {"--dir", "d", "--transmitters", "11"}},
    {{"NegativeTransmitters"}, {"--dir", "d", "--transmitters", "-1"}},
    {{"TransmittersNotANumber"}, {"--dir", "d", "--transmitters", "3x"}},
    {{"ZeroInterval"}, {"--dir", "d", "--interval", "0"}},
    {{"IntervalOverADay"}, {"--dir", "d", "--interval", "1441"}},
    {{"SeedNotANumber"}, {"--dir", "d", "--seed", "abc"}},
    {{"Hour24"}, {"--dir", "d", "--time", "24:00"}},
    {{"OneDigitHour"}, {"--dir", "d", "--time", "9:05"}},
    {{"BadDate"}, {"--dir", "d", "--date", "2026-02-30"}},
    {{"IdenticalToLabel"}, {"--dir", "d", "--id", "Vent"}},
    {{"IdTooLong"}, {"--dir", "d", "--id", "1234567"}},
    {{"IdWithSpace"}, {"--dir", "d", "--id", "12 34"}},
    {{"IdWithSemicolon"}, {"--dir", "d", "--id", "12;34"}},
    {{"EmptyId"}, {"--dir", "d", "--id="}},
};

class SampleLogUsageTest : public testing::TestWithParam<BadCall> {};

TEST_P(SampleLogUsageTest, ExitsWithUsageAndWritesNothing)
{
    ScratchFolder folder;
    const ToolResult result = RunTool(SampleLogTool, GetParam().Arguments, folder.Path());
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err.rfind("vov-sample-log: ", 0), 0u) << result.Err;
    // The leading newline requires the usage to start a line of its own after the message.
    EXPECT_NE(result.Err.find("\nusage: vov-sample-log --dir DIR"), std::string::npos) << result.Err;
    // Snapshot lists folders too, so this also shows that "d" was not created.
    EXPECT_TRUE(folder.Snapshot().empty());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, SampleLogUsageTest, testing::ValuesIn(BadCalls), test::CaseName{});

TEST(SampleLogHelpTest, PrintsUsage)
{
    ScratchFolder folder;
    const ToolResult result = RunTool(SampleLogTool, {"--help"}, folder.Path());
    EXPECT_EQ(result.ExitCode, 0);
    // Usage that was asked for goes to stdout with status 0, whereas after a wrong call it goes to
    // stderr.
    EXPECT_EQ(result.Out.rfind("usage: vov-sample-log --dir DIR", 0), 0u) << result.Out;
    EXPECT_TRUE(folder.Snapshot().empty());
}

}  // namespace
}  // namespace vov::test
