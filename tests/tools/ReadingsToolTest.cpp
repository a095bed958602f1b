// Runs the built vov-readings on small log folders, as a script would.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../station/DayLog.h"
#include "CaseName.h"
#include "ReadingsAge.h"
#include "ScratchFolder.h"
#include "ToolRun.h"

namespace vov::test {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path ReadingsTool = BuiltProgram(VOV_READINGS_PATH);
// Opens the help on standard output and closes a usage error on standard error, so a new option
// touches both checks.
constexpr const char* UsageLine =
    "usage: vov-readings [--dir DIR] [--date YYYY-MM-DD] [--id ID] [--cells | --json | --day]\n";

// The last record of a fixture log, and what the tool must print for it.
struct Record {
    // Column 0 of the log; the tool must print its clock part as in Time, "09:05" becoming
    // "09h05".
    std::string Stamp = "2026-03-14 09:05";
    std::string Time = "09h05";
    std::string Temperature = "12.34";
    // The field report repeats this text as it is, while the cells round it: 55.5 shows as 56.
    std::string Humidity = "55.5";
    std::string Rain1h = "0.2";
    std::string WindSpeed = "7.6";
    std::string WindDirection = "NNO";
    std::string Pressure = "1013.4";
    // The raw value in the log. The tool prints an arrow in its place, so a record that changes
    // Trend may need a matching Arrow.
    std::string Trend = "0.7";
    std::string Arrow = "(↗)";
    std::vector<std::pair<std::string, std::string>> Transmitters{{"0", "0"},
                                                                  {"1", "2"}};  // battery, reception
};

// Identifier in column 2 ("123456 Hum"), pressure in 27, then "recep k" and "trans k"
// pairs; an older record comes first so that only the last one can be shown.
std::string FixtureLog(const Record& last)
{
    // Columns 0 to 28 are fixed; the transmitter columns start at 29, so the two headers and the
    // records must grow by the same two columns per transmitter.
    std::vector<std::string> headerA(29);
    std::vector<std::string> headerC(29);
    for (std::size_t i = 0; i < headerA.size(); ++i) {
        headerA[i] = "c" + std::to_string(i);
    }
    headerA[0] = "Date Heure";
    headerA[1] = "Temp ext";
    headerA[2] = "123456 Hum";
    headerA[19] = "Vent";
    headerA[20] = "Dir vent";
    headerA[26] = "Pluie 1 h";
    headerA[27] = "BARO hPa";
    headerA[28] = "Tendance";
    for (std::size_t k = 1; k <= last.Transmitters.size(); ++k) {
        headerA.push_back("Réception " + std::to_string(k));
        headerA.push_back("Pile " + std::to_string(k));
        headerC.push_back("recep " + std::to_string(k));
        headerC.push_back("trans " + std::to_string(k));
    }
    const auto record = [&](const Record& r) {
        std::vector<std::string> fields(29, "0");
        fields[0] = r.Stamp;
        fields[1] = r.Temperature;
        fields[2] = r.Humidity;
        fields[19] = r.WindSpeed;
        fields[20] = r.WindDirection;
        fields[26] = r.Rain1h;
        fields[27] = r.Pressure;
        fields[28] = r.Trend;
        for (const auto& [battery, reception] : r.Transmitters) {
            // Reception goes before battery, in the order of the "recep k" and "trans k" headers;
            // the pair holds them the other way round.
            fields.push_back(reception);
            fields.push_back(battery);
        }
        return fields;
    };
    const auto join = [](const std::vector<std::string>& fields) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            line += (i > 0 ? ";" : "") + fields[i];
        }
        return line + "\r\n";
    };
    // Copying the last record keeps the number of transmitters, and so the number of columns, in
    // step with the headers.
    Record older = last;
    older.Stamp = "2026-03-14 09:00";
    // Stands out if the older record is shown by mistake. As a number it also counts for the day's
    // high in the JSON tooltip, 99.99°C at 09h00.
    older.Temperature = "99.99";
    older.Trend = "-5";
    for (auto& transmitter : older.Transmitters) {
        transmitter = {"9", "9"};
    }
    // The order is first header, a units line, second header, then records from oldest to newest;
    // the tool takes the last one as current.
    return join(headerA) + "units\r\n" + join(headerC) + join(record(older)) + join(record(last));
}

std::string ExpectedReport(const Record& r)
{
    std::string report = "Temperature=" + r.Temperature + "\nHumidity=" + r.Humidity +
                         "\nRain1h=" + r.Rain1h + "\nWindSpeed=" + r.WindSpeed +
                         "\nWindDirection=" + r.WindDirection + "\nPressure=" + r.Pressure +
                         "\nPressureTrend=" + r.Arrow + "\nTime=" + r.Time +
                         "\nTransmitterCount=" + std::to_string(r.Transmitters.size()) + "\n";
    // All batteries come before all receptions, so the pairs are walked twice. The default record
    // gives BatteryStatus 0 and 1, then ReceptionStatus 0 and 2.
    for (std::size_t k = 0; k < r.Transmitters.size(); ++k) {
        report += "BatteryStatus" + std::to_string(k + 1) + "=" + r.Transmitters[k].first + "\n";
    }
    for (std::size_t k = 0; k < r.Transmitters.size(); ++k) {
        report += "ReceptionStatus" + std::to_string(k + 1) + "=" + r.Transmitters[k].second + "\n";
    }
    // A fixed age of 0 works because WithFixtureAge rewrites the tool's real one before the
    // comparison.
    return report + "AgeSeconds=0\n";
}

// The report's last line, the log's age, as the fixture's: 0 for any age up to a minute,
// for the log was written a moment ago.
std::string WithFixtureAge(const std::string& out)
{
    const std::string name = "AgeSeconds=";
    const std::size_t line = out.rfind(name);
    // Cells, JSON and day reports hold no such line and come back unchanged, as does empty output.
    if (line == std::string::npos || !out.ends_with("\n")) {
        return out;
    }
    // The 1 is the final newline. For "AgeSeconds=12\n" alone the length is 14 - 1 - 0 - 11 = 2,
    // which leaves "12".
    const std::string digits = out.substr(line + name.size(), out.size() - 1 - line - name.size());
    // The length and digit checks come before stoi, which throws on text that holds no number. An
    // age of 60 is accepted; 61 leaves the text as it is and so fails the comparison.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(digits) > 60) {
        return out;
    }
    return out.substr(0, line) + name + "0\n";
}

Record April()
{
    Record r;
    r.Stamp = "2026-04-30 23:55";
    r.Time = "23h55";
    r.Temperature = "-3.5";
    // Not a number, yet no read error: the tool must show it as "(≈)".
    r.Trend = "----";
    r.Arrow = "(≈)";
    return r;
}

// Arrow keeps its default, so a caller that expects a report must set it to match; the cases that
// expect an error need not.
Record WithTrend(std::string trend)
{
    Record r;
    r.Trend = std::move(trend);
    return r;
}

// Bytes a logger might leave in a field: a tab, a control byte, an arrow cut short, a
// byte that is never UTF-8, a quote and a backslash.
Record WithHostileBytes()
{
    Record r;
    // The cut arrow and the byte FF give two U+FFFD in the JSON. The text is no number, so the
    // day's low and high both fall back to the older record's 99.99.
    r.Temperature = "2\t1\x01\xE2\x86\xFF";
    r.WindDirection = "N\"O\\";
    return r;
}

// The log then ends at column 28, and the report has a TransmitterCount of 0 with no status lines.
Record WithoutTransmitters()
{
    Record r;
    r.Transmitters.clear();
    return r;
}

struct ReadingsCase : test::NamedCase {
    std::vector<std::pair<std::string, std::string>> Files;  // relative path, content
    std::vector<std::string> Arguments;
    // 0 when the output was printed, 1 when the log could not be read, 2 when the station is
    // unknown.
    int ExitCode;
    std::string Out;
    std::string Err;                            // exact, or...
    std::vector<std::string> ErrMentions = {};  // ...when given, texts the message must hold
};

// Must stand above the table: objects at namespace scope in one file are initialised in order of
// definition, and the cases copy this string.
const std::string March = FixtureLog(Record{});

// A day as the logger writes its dates, with the day before it: the lows and highs of
// 14/03/2026, one value reached twice, and one that is no number.
std::string DayFixture()
{
    using test::DayRecord;
    // The 13th holds values beyond the 14th's in all five measured columns, such as -3.0 against
    // 8.2, so mixing up the days changes the report. The temperature 8.2 returns at 15:00 as 8.20,
    // and the earlier time must stay. The "---" wind must not disturb the maximum of 25.3.
    return test::DayLogHeader() + DayRecord("13/03/2026 23:55", {"-3.0", "90", "40", "N", "9.9", "990"}) +
           DayRecord("14/03/2026 06:10", {"8.2", "55.5", "12.4", "NNO", "0.2", "1013.4"}) +
           DayRecord("14/03/2026 14:35", {"21.4", "60.5", "25.3", "SO", "1.4", "1009.6"}) +
           DayRecord("14/03/2026 15:00", {"8.20", "54.5", "---", "E", "0.0", "1013.2"});
}

// Halves round to the even neighbour, so 54.5 prints as 54 and 60.5 as 60, while 55.5 in the cells
// prints as 56. Temperature and rain keep their decimals. WindDirectionAtMax is the direction of
// the record with the strongest wind, here SO at 14:35.
const std::string DayReport = "Day=14/03/2026\n"
                              "TemperatureMin=8.2\nTemperatureMinTime=06h10\n"
                              "TemperatureMax=21.4\nTemperatureMaxTime=14h35\n"
                              "HumidityMin=54\nHumidityMinTime=15h00\n"
                              "HumidityMax=60\nHumidityMaxTime=14h35\n"
                              "PressureMin=1010\nPressureMinTime=14h35\n"
                              "PressureMax=1013\nPressureMaxTime=06h10\n"
                              "WindSpeedMax=25\nWindSpeedMaxTime=14h35\nWindDirectionAtMax=SO\n"
                              "Rain1hMax=1.4\nRain1hMaxTime=14h35\n";
const std::string MarchReport = ExpectedReport(Record{});

// The date picks the month's file, not the record: 2026-03-01 still prints the record of the 14th.
// With --day, 2026-04-01 falls back to March when April has no log, whereas January's log is not
// used for a March date. The config file is looked for in the log folder, so one in the working
// folder does not count when --dir points elsewhere. In JSON mode a read error goes to standard
// output as JSON and to standard error as plain text.
const ReadingsCase ReadingsCases[] = {
    {{"IdFromConfigFile"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14"},
     0,
     MarchReport,
     ""},
    {{"OnlyFirstLineOfConfigFile"},
     {{"ConfigConsole.txt", "123456\r\n654321\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14"},
     0,
     MarchReport,
     ""},
    {{"IdOptionOverridesConfigFile"},
     {{"ConfigConsole.txt", "654321\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14", "--id", "123456"},
     0,
     MarchReport,
     ""},
    {{"IdOptionWithoutConfigFile"},
     {{"VOV_2026-03.txt", March}},
     {"--id=123456", "--date=2026-03-14"},
     0,
     MarchReport,
     ""},
    {{"DirOptionFindsLogAndConfigFile"},
     {{"logs/ConfigConsole.txt", "123456\r\n"}, {"logs/VOV_2026-03.txt", March}},
     {"--dir", "logs", "--date", "2026-03-14"},
     0,
     MarchReport,
     ""},
    {{"DirOptionWithEquals"},
     {{"logs/ConfigConsole.txt", "123456\r\n"}, {"logs/VOV_2026-03.txt", March}},
     {"--dir=logs", "--date=2026-03-01"},
     0,
     MarchReport,
     ""},
    {{"DatePicksMonthFile"},
     {{"ConfigConsole.txt", "123456\r\n"},
      {"VOV_2026-03.txt", March},
      {"VOV_2026-04.txt", FixtureLog(April())}},
     {"--date", "2026-04-30"},
     0,
     ExpectedReport(April()),
     ""},
    {{"LeapDay"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2028-02.txt", March}},
     {"--date", "2028-02-29"},
     0,
     MarchReport,
     ""},
    {{"NoTransmitters"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithoutTransmitters())}},
     {"--date", "2026-03-14"},
     0,
     ExpectedReport(WithoutTransmitters()),
     ""},
    {{"CellsAsTheWindowShowsThem"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14", "--cells"},
     0,
     "Temp. : 12.34°C\t09h05 \n"
     "Hum. : 56 %\tBatteries :\n"
     "Pluie 1h : 0.2 mm\tgreen red\n"
     "Vent : 8 km/h (NNO)\tRéceptions :\n"
     "Pres : 1013 hPa  (↗)\tgreen red\n",
     ""},
    {{"CellsWithoutTransmitters"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithoutTransmitters())}},
     {"--cells", "--date", "2026-03-14"},
     0,
     "Temp. : 12.34°C\t09h05 \n"
     "Hum. : 56 %\tBatteries :\n"
     "Pluie 1h : 0.2 mm\t\n"
     "Vent : 8 km/h (NNO)\tRéceptions :\n"
     "Pres : 1013 hPa  (↗)\t\n",
     ""},
    {{"TrendArrowDown"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithTrend("-2"))}},
     {"--date", "2026-03-14"},
     0,
     [] {
         Record r = WithTrend("-2");
         r.Arrow = "(↓)";
         return ExpectedReport(r);
     }(),
     ""},
    {{"JsonForStatusBars"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14", "--json"},
     0,
     R"({"text":"12.34°C ↗","tooltip":"Temp. : 12.34°C\t09h05 \nHum. : 56 %\tBatteries :\n)"
     R"(Pluie 1h : 0.2 mm\tvert rouge\nVent : 8 km/h (NNO)\tRéceptions :\n)"
     R"(Pres : 1013 hPa  (↗)\tvert rouge\nTempérature : min 12.34°C à 09h05, max 99.99°C à 09h00","class":"ok"})"
     "\n",
     ""},
    {{"LastFormatOptionWins"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithoutTransmitters())}},
     {"--json", "--date", "2026-03-14", "--cells", "--json"},
     0,
     R"({"text":"12.34°C ↗","tooltip":"Temp. : 12.34°C\t09h05 \nHum. : 56 %\tBatteries :\n)"
     R"(Pluie 1h : 0.2 mm\t\nVent : 8 km/h (NNO)\tRéceptions :\nPres : 1013 hPa  (↗)\t\n)"
     R"(Température : min 12.34°C à 09h05, max 99.99°C à 09h00","class":"ok"})"
     "\n",
     ""},
    {{"JsonOfHostileBytesStaysValid"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithHostileBytes())}},
     {"--date", "2026-03-14", "--json"},
     0,
     R"({"text":"2\t1\u0001��°C ↗","tooltip":"Temp. : 2\t1\u0001��°C\t09h05 \nHum. : 56 %\tBatteries :\n)"
     R"(Pluie 1h : 0.2 mm\tvert rouge\nVent : 8 km/h (N\"O\\)\tRéceptions :\n)"
     R"(Pres : 1013 hPa  (↗)\tvert rouge\nTempérature : min 99.99°C à 09h00, max 99.99°C à 09h00","class":"ok"})"
     "\n",
     ""},
    {{"JsonCarriesTheReadError"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-05-14", "--json"},
     1,
     R"({"text":"VOV ⚠","tooltip":"File not found","class":"error"})"
     "\n",
     "File not found\n"},
    {{"JsonErrorOfHostileTrend"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithTrend("1,5\xC3"))}},
     {"--date", "2026-03-14", "--json"},
     1,
     R"({"text":"VOV ⚠","tooltip":"\"1,5�\" is an invalid float","class":"error"})"
     "\n",
     "\"1,5\xC3\" is an invalid float\n"},
    {{"JsonWithoutIdExplains"},
     {{"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14", "--json"},
     2,
     R"({"text":"VOV ⚠","tooltip":"no ConfigConsole.txt in the working directory; give the station )"
     R"(identifier with --id ID","class":"error"})"
     "\n",
     "",
     {"ConfigConsole.txt", "--id"}},
    {{"DayAsTheDayWindowShowsIt"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", DayFixture()}},
     {"--date", "2026-03-14", "--day"},
     0,
     DayReport,
     ""},
    {{"DayOfThePreviousMonthWhileTheMonthHasNoLog"},
     {{"ConfigConsole.txt", "123456\r\n"},
      {"VOV_2026-03.txt", DayFixture() + test::DayRecord("31/03/2026 23:55", {"4.5", "", "", "", "", ""})}},
     {"--date", "2026-04-01", "--day"},
     0,
     "Day=31/03/2026\nTemperatureMin=4.5\nTemperatureMinTime=23h55\nTemperatureMax=4.5\n"
     "TemperatureMaxTime=23h55\nHumidityMin=\nHumidityMinTime=\nHumidityMax=\nHumidityMaxTime=\n"
     "PressureMin=\nPressureMinTime=\nPressureMax=\nPressureMaxTime=\nWindSpeedMax=\nWindSpeedMaxTime=\n"
     "WindDirectionAtMax=\nRain1hMax=\nRain1hMaxTime=\n",
     ""},
    {{"DayOfALogWithoutRecords"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", test::DayLogHeader()}},
     {"--day", "--date", "2026-03-14"},
     0,
     "Day=\nTemperatureMin=\nTemperatureMinTime=\nTemperatureMax=\nTemperatureMaxTime=\n"
     "HumidityMin=\nHumidityMinTime=\nHumidityMax=\nHumidityMaxTime=\n"
     "PressureMin=\nPressureMinTime=\nPressureMax=\nPressureMaxTime=\nWindSpeedMax=\nWindSpeedMaxTime=\n"
     "WindDirectionAtMax=\nRain1hMax=\nRain1hMaxTime=\n",
     ""},
    {{"DayOfAMissingLog"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-01.txt", DayFixture()}},
     {"--date", "2026-03-14", "--day"},
     1,
     "",
     "File not found\n"},
    {{"JsonTellsTheDaysTemperature"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", DayFixture()}},
     {"--date", "2026-03-14", "--json"},
     0,
     R"({"text":"8.20°C ≈","tooltip":"Temp. : 8.20°C\t15h00 \nHum. : 54 %\tBatteries :\n)"
     R"(Pluie 1h : 0.0 mm\t\nVent : --- km/h (E)\tRéceptions :\nPres : 1013 hPa  (≈)\t\n)"
     R"(Température : min 8.2°C à 06h10, max 21.4°C à 14h35","class":"ok"})"
     "\n",
     ""},
    {{"MissingConfigFileAsksForId"},
     {{"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14"},
     2,
     "",
     "",
     {"ConfigConsole.txt", "--id"}},
    {{"ConfigFolderCountsAsMissing"},
     {{"ConfigConsole.txt/", ""}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14"},
     2,
     "",
     "",
     {"ConfigConsole.txt", "--id"}},
    // A cancelled first-start prompt leaves an empty line: no station to read.
    {{"EmptyConfigFileNamesNoStation"},
     {{"ConfigConsole.txt", "\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14"},
     2,
     "",
     "",
     {"ConfigConsole.txt", "holds no station identifier", "--id"}},
    {{"EmptyConfigFileAsJson"},
     {{"ConfigConsole.txt", ""}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-03-14", "--json"},
     2,
     R"({"text":"VOV ⚠","tooltip":"ConfigConsole.txt in the working directory holds no station )"
     R"(identifier; write it there or give it with --id ID","class":"error"})"
     "\n",
     "",
     {"ConfigConsole.txt", "holds no station identifier"}},
    {{"ConfigFileInWorkingFolderIgnoredForOtherDir"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"logs/VOV_2026-03.txt", March}},
     {"--dir", "logs", "--date", "2026-03-14"},
     2,
     "",
     "",
     {"ConfigConsole.txt", "--id"}},
    {{"MissingLog"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", March}},
     {"--date", "2026-05-14"},
     1,
     "",
     "File not found\n"},
    {{"TrendWithComma"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithTrend("1,5"))}},
     {"--date", "2026-03-14"},
     1,
     "",
     "\"1,5\" is an invalid float\n"},
    {{"TrendNan"},
     {{"ConfigConsole.txt", "123456\r\n"}, {"VOV_2026-03.txt", FixtureLog(WithTrend("Nan"))}},
     {"--date", "2026-03-14"},
     1,
     "",
     "Invalid floating point operation\n"},
};

class ReadingsToolTest : public testing::TestWithParam<ReadingsCase> {};

TEST_P(ReadingsToolTest, PrintsReadingsOrExplains)
{
    const ReadingsCase& c = GetParam();
    ScratchFolder folder;
    for (const auto& [name, content] : c.Files) {
        folder.Write(name, content);
    }
    // Taken after the files are written and before the run, so that a difference later is the
    // tool's doing.
    const auto before = folder.Snapshot();

    // The scratch folder is the working directory, which is where the tool looks without --dir and
    // what relative folders such as "logs" start from.
    const ToolResult result = RunTool(ReadingsTool, c.Arguments, folder.Path());

    EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Err;
    EXPECT_EQ(WithFixtureAge(result.Out), c.Out);
    // A case with ErrMentions skips the exact comparison: its Err is empty, and the full message
    // is not fixed by the test.
    if (c.ErrMentions.empty()) {
        EXPECT_EQ(result.Err, c.Err);
    }
    for (const std::string& text : c.ErrMentions) {
        EXPECT_NE(result.Err.find(text), std::string::npos) << result.Err;
    }
    EXPECT_EQ(folder.Snapshot(), before) << "the tool must not write any file";
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadingsToolTest, testing::ValuesIn(ReadingsCases), test::CaseName{});

struct UsageCase : test::NamedCase {
    std::vector<std::string> Arguments;
};

// Several cases differ from a good command line by one detail, such as a month with one digit.
// Adding --json does not change the outcome: a wrong option next to it still gives plain text on
// standard error and nothing on standard output.
const UsageCase UsageCases[] = {
    {{"UnknownOption"}, {"--verbose"}},
    {{"SingleDashOption"}, {"-d", "logs"}},
    {{"StrayArgument"}, {"logs"}},
    {{"DirWithoutValue"}, {"--dir"}},
    {{"IdWithoutValue"}, {"--date", "2026-03-14", "--id"}},
    {{"EmptyId"}, {"--date", "2026-03-14", "--id", ""}},
    {{"EmptyInlineId"}, {"--date", "2026-03-14", "--id="}},
    {{"MonthThirteen"}, {"--date", "2026-13-01"}},
    {{"February30"}, {"--date", "2026-02-30"}},
    {{"February29InCommonYear"}, {"--date=2026-02-29"}},
    {{"MonthWithOneDigit"}, {"--date", "2026-3-01"}},
    {{"DayFirst"}, {"--date", "14/03/2026"}},
    {{"DateWithTime"}, {"--date", "2026-03-14T09:05"}},
    {{"HelpWithValue"}, {"--help=yes"}},
    {{"JsonWithValue"}, {"--json=yes"}},
    {{"JsonWithUnknownOption"}, {"--json", "--verbose"}},
};

class ReadingsUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(ReadingsUsageTest, ExitsWithReasonAndUsage)
{
    ScratchFolder folder;
    // With a valid identifier and a log in place, the exit code 2 has to come from the arguments;
    // a missing identifier would give 2 as well.
    folder.Write("ConfigConsole.txt", "123456\r\n");
    folder.Write("VOV_2026-03.txt", March);

    const ToolResult result = RunTool(ReadingsTool, GetParam().Arguments, folder.Path());

    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    // A reason line, then the usage line.
    ASSERT_GT(result.Err.size(), std::string(UsageLine).size());
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(result.Err.rfind("vov-readings: ", 0), 0u) << result.Err;
    EXPECT_TRUE(result.Err.ends_with(std::string("\n") + UsageLine)) << result.Err;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ReadingsUsageTest, testing::ValuesIn(UsageCases), test::CaseName{});

TEST(ReadingsHelpTest, ExplainsUsageFieldsAndExitCodes)
{
    // Stays empty, so help has to work without a station identifier or a log.
    ScratchFolder folder;
    const ToolResult result = RunTool(ReadingsTool, {"--help"}, folder.Path());

    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out.rfind(UsageLine, 0), 0u) << result.Out;
    for (const char* text : {"Temperature", "PressureTrend", "TransmitterCount", "ReceptionStatus",
                             "ConfigConsole.txt", "--json", "\"tooltip\"", "Exit status"}) {
        EXPECT_NE(result.Out.find(text), std::string::npos) << text;
    }
}

std::string MonthFileName(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    const auto month = static_cast<unsigned>(date.month());
    // Months below 10 need a leading zero, which the separator supplies: March 2026 gives
    // "VOV_2026-03.txt", October "VOV_2026-10.txt".
    return "VOV_" + std::to_string(static_cast<int>(date.year())) + (month < 10 ? "-0" : "-") +
           std::to_string(month) + ".txt";
}

// The date on the local clock, returned as a count of days so that callers can add to it. Near
// midnight the UTC date could name another day, and at a month's end another file.
std::chrono::sys_days LocalToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two platforms take the same arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0, so 126 and 2 stand for March 2026.
    return std::chrono::year{local.tm_year + 1900} /
           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

TEST(ReadingsDefaultDateTest, ReadsThisMonthsLog)
{
    ScratchFolder folder;
    folder.Write("ConfigConsole.txt", "123456\r\n");
    // Also next day's month, in case the run crosses midnight at the end of a month.
    const auto today = LocalToday();
    folder.Write(MonthFileName(today), March);
    folder.Write(MonthFileName(today + std::chrono::days{1}), March);

    const ToolResult result = RunTool(ReadingsTool, {}, folder.Path());

    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The record inside is dated March 2026 whatever today is, and is shown just the same: the
    // file name decides, not the stamps.
    EXPECT_EQ(WithFixtureAge(result.Out), MarchReport);
}

// A log that the logger stopped writing some time ago, read for today as a status bar does.
// It was last written at the 59th second of a minute: the time that passed since is then
// nearly a minute short of what the clock's minutes give, which the words follow.
struct AgeCase : test::NamedCase {
    std::chrono::minutes ClockAgo;  // from the minute of the write to the current one
    // The text "DAY" is replaced by today's date when the test runs.
    std::vector<std::string> Arguments;
    std::string JsonClass;
    // For old readings, the age said: read within the minute, and a minute later.
    std::array<const char*, 2> Said;
    std::string TooltipStart;  // for the others
};

// Zero minutes are left out, so "3 h" becomes "3 h 1 min" a minute later. Once there are days,
// minutes are dropped, so 10 days 1 h 30 min and 1 h 31 min read alike. 2h - 5min leaves the run a
// few minutes before the limit is reached. Naming a date, even today's, turns the warning off: 3 h
// 25 min then counts as "ok".
const AgeCase AgeCases[] = {
    {{"ThreeHoursAgoIsOld"}, 3h + 25min, {}, "stale", {"3 h 25 min", "3 h 26 min"}, {}},
    {{"WholeHoursSayNoMinutes"}, 3h, {}, "stale", {"3 h", "3 h 1 min"}, {}},
    {{"TenDaysAgoIsOld"}, 24h * 10 + 1h + 30min, {}, "stale", {"10 jours 1 h", "10 jours 1 h"}, {}},
    {{"JustUnderTwoHoursIsNot"}, 2h - 5min, {}, "ok", {}, "Temp. : 12.34°C"},
    {{"FutureCountsAsNow"}, -24h, {}, "ok", {}, "Temp. : "},
    {{"AnotherMonthIsHistoryNotOld"}, 3h + 25min, {"--date", "DAY"}, "ok", {}, "Temp. : "},
};

// "(le 15/12 à 14h35)": the moment on the local clock, with the year when it is not now's.
std::string ShownMoment(FileTime written, FileTime now)
{
    const std::optional<LocalDateTime> when = ToLocalDateTime(written);
    const std::optional<LocalDateTime> today = ToLocalDateTime(now);
    if (!when || !today) {
        return "(no local time)";
    }
    char text[64];
    std::snprintf(text, sizeof text, "(le %02d/%02d", when->Day, when->Month);
    std::string shown = text;
    // Around New Year the year appears: a log written on 31/12/2025 at 20:35 and read the next day
    // gives "(le 31/12/2025 à 20h35)".
    if (when->Year != today->Year) {
        shown += "/" + std::to_string(when->Year);
    }
    std::snprintf(text, sizeof text, " à %02dh%02d)", when->Hour, when->Minute);
    return shown + text;
}

class ReadingsAgeTest : public testing::TestWithParam<AgeCase> {};

TEST_P(ReadingsAgeTest, OldLogsSaySo)
{
    const AgeCase& c = GetParam();
    ScratchFolder folder;
    folder.Write("ConfigConsole.txt", "123456\r\n");
    const auto today = LocalToday();
    const auto before = std::chrono::system_clock::now();
    // With before at 14:35:20 and ClockAgo at 3 h 25 min, the log is stamped 11:10:59. The time
    // passed is 3 h 24 min 21 s, while the clock's minutes differ by 3 h 25 min, so a tool that
    // worded the raw difference would say 24 instead of 25.
    const FileTime written = std::chrono::floor<std::chrono::minutes>(before) - c.ClockAgo + 59s;
    std::vector<std::string> arguments = c.Arguments;
    for (std::string& argument : arguments) {
        if (argument == "DAY") {
            const std::chrono::year_month_day date{today};
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
            argument = iso;
        }
    }
    // Also next day's month, in case the run crosses midnight at the end of a month.
    for (const auto day : {today, today + std::chrono::days{1}}) {
        folder.Write(MonthFileName(day), March);
        // Set after the write, which would otherwise move the time to now. The conversion is
        // needed because the file library keeps its own clock.
        std::filesystem::last_write_time(folder.Path() / MonthFileName(day),
                                         std::chrono::file_clock::from_sys(written));
    }

    const ToolResult fields = RunTool(ReadingsTool, arguments, folder.Path());
    ASSERT_EQ(fields.ExitCode, 0) << fields.Err;
    // The leading newline ties the match to the start of a line. The text is 12 characters long,
    // which is the offset used below to reach the digits.
    const std::size_t ageLine = fields.Out.rfind("\nAgeSeconds=");
    ASSERT_NE(ageLine, std::string::npos) << fields.Out;
    // An old log changes nothing but the age. The + 1 keeps the newline that ends the line before
    // it, as the expected part has it too.
    EXPECT_EQ(fields.Out.substr(0, ageLine + 1), MarchReport.substr(0, MarchReport.rfind("AgeSeconds=")));
    // The time that passed, to the second.
    const std::chrono::seconds age{std::stoll(fields.Out.substr(ageLine + 12))};
    if (c.ClockAgo > 0min) {
        // If before fell on second 0, the age starts 59 s short of ClockAgo; if on second 59, it
        // starts about equal. The upper bound leaves about a minute for the run itself.
        EXPECT_GE(age, c.ClockAgo - 59s);
        EXPECT_LE(age, c.ClockAgo + 1min);
    } else {
        // A log stamped a day ahead counts as just written, not as a negative age.
        EXPECT_EQ(age, 0s);
    }

    arguments.push_back("--json");
    const ToolResult json = RunTool(ReadingsTool, arguments, folder.Path());
    const auto after = std::chrono::system_clock::now();
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    EXPECT_TRUE(json.Out.ends_with(",\"class\":\"" + c.JsonClass + "\"}\n")) << json.Out;
    // Runs with a date are left out because they say "ok" at ages past the limit too.
    if (c.Arguments.empty()) {
        EXPECT_EQ(c.JsonClass == "stale", age > 2h) << "old past 7200 seconds, as AgeSeconds counts them";
    }
    const std::string tooltip = R"("tooltip":")";
    if (c.JsonClass == "stale") {
        // Read within the minute of `before`, or, when a minute began meanwhile, perhaps in it.
        const bool sameMinute = std::chrono::floor<std::chrono::minutes>(before) ==
                                std::chrono::floor<std::chrono::minutes>(after);
        bool found = false;
        // The second wording is accepted just when the minute changed during the test, so a tool
        // that is one minute off fails in an ordinary run.
        for (std::size_t later = 0; later < (sameMinute ? 1u : 2u); ++later) {
            // The moment of writing stays fixed, but now moves along with the wording, because
            // passing midnight at New Year makes the year appear.
            const std::string sentence = std::string("Dernier relevé il y a ") + c.Said[later] + " " +
                                         ShownMoment(written, before + std::chrono::minutes(later));
            // The sentence must open the tooltip and be followed by an escaped newline, a
            // backslash and an n in the JSON, so it forms a line of its own.
            found = found || json.Out.find(tooltip + sentence + "\\n") != std::string::npos;
        }
        EXPECT_TRUE(found) << "expected \"" << c.Said[0] << " " << ShownMoment(written, before)
                           << "\": " << json.Out;
    } else {
        // The tooltip must open with the temperature, so a sentence about the age in front of it
        // fails the case.
        EXPECT_NE(json.Out.find(tooltip + c.TooltipStart), std::string::npos) << json.Out;
    }

    // Replaces --json, the argument added last, so --date stays in the list where a case has it.
    arguments.back() = "--cells";
    const ToolResult cells = RunTool(ReadingsTool, arguments, folder.Path());
    // The cells open in the same way for old logs as for fresh ones.
    EXPECT_EQ(cells.Out.rfind("Temp. : 12.34°C\t09h05 \nHum. : 56 %", 0), 0u) << cells.Out;
}

INSTANTIATE_TEST_SUITE_P(Logs, ReadingsAgeTest, testing::ValuesIn(AgeCases), test::CaseName{});

}  // namespace
}  // namespace vov::test
