// The day of the day window: the lows and highs of the last record's day, and the 24 hours up
// to it, read backwards from the log's end (into the previous month's log on the first day of
// a month), then only what the logger appends, which must give what a reading afresh gives.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "DayLines.h"
#include "DayLog.h"
#include "DayReader.h"
#include "FirstLines.h"
#include "MemoryFile.h"
#include "StationError.h"

namespace vov {
namespace {

using namespace std::chrono_literals;
using test::DayRecord;
using test::DayValues;
using Logs = std::map<std::chrono::year_month, std::string>;

// March and April are the logs the cases use. Mid lies well inside March, so its 24 hours stay in
// one log; First is the first of April, whose 24 hours reach back into March's log.
constexpr std::chrono::year_month March = 2026y / std::chrono::March;
constexpr std::chrono::year_month April = 2026y / std::chrono::April;
constexpr std::chrono::year_month_day Mid = 2026y / std::chrono::March / 15d;
constexpr std::chrono::year_month_day First = 2026y / std::chrono::April / 1d;

// "15/03/2026 14:30", as the logger writes a stamp.
std::string StampText(RecordStamp stamp)
{
    // Splitting at the floor of the day leaves a clock part from 00:00 to 23:59, which hh_mm_ss
    // then cuts into hours and minutes.
    const auto day = std::chrono::floor<std::chrono::days>(stamp);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{stamp - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
    return text;
}

// The clock may be negative to reach into earlier days: At(Mid, -15h) is 14/03/2026 09:00.
RecordStamp At(std::chrono::year_month_day day, std::chrono::minutes clock)
{
    return std::chrono::sys_days{day} + clock;
}

// `count` records `step` apart from `first`, each with the values `of` gives its stamp.
std::string Every(RecordStamp first, std::chrono::minutes step, int count,
                  const std::function<DayValues(RecordStamp)>& of = [](RecordStamp) { return DayValues{}; })
{
    std::string records;
    // Stamps are computed from the first one, and the values are asked for with the same stamp
    // that is written, so a value can depend on the time of its record.
    for (int i = 0; i < count; ++i)
        records += DayRecord(StampText(first + i * step), of(first + i * step));
    return records;
}

// The other readings keep the defaults of DayValues, which is why many cases expect the same
// humidity, pressure, wind and rain.
DayValues Temperature(std::string text)
{
    DayValues values;
    values.Temperature = std::move(text);
    return values;
}

// Gives "VALUE@TIME", followed by the direction if there is one, or "-" when the day has no such
// value.
std::string Extreme(const DayExtreme& extreme)
{
    if (!extreme.Found())
        return "-";
    return extreme.Value + "@" + extreme.Time + (extreme.Direction.empty() ? "" : " " + extreme.Direction);
}

// The lows and highs, "T min max | H min max | P min max | W max | R max".
std::string ExtremesText(const DayExtremes& x)
{
    return "T " + Extreme(x.TemperatureMin) + " " + Extreme(x.TemperatureMax) + " | H " + Extreme(x.HumidityMin) +
           " " + Extreme(x.HumidityMax) + " | P " + Extreme(x.PressureMin) + " " + Extreme(x.PressureMax) + " | W " +
           Extreme(x.WindSpeedMax) + " | R " + Extreme(x.Rain1hMax);
}

// Drops the year: from "15/03/2026 14:30" it keeps the first five characters and those from the
// eleventh index on, giving "15/03 14:30".
std::string ClockText(RecordStamp stamp)
{
    return StampText(stamp).substr(0, 5) + " " + StampText(stamp).substr(11);
}

// "COUNT: FIRST .. LAST" of the points' times.
std::string PointsText(const StationDay& day)
{
    // Handled first because front() and back() are undefined on an empty vector.
    if (day.Points.empty())
        return "0";
    return std::to_string(day.Points.size()) + ": " + ClockText(day.Points.front().At) + " .. " +
           ClockText(day.Points.back().At);
}

// Both ends of a run are indices into the day's points and belong to it, so "0-5 6-7" is six
// joined points, a break, and two more. No runs give an empty text.
std::string RunsText(const std::vector<DayRun>& runs)
{
    std::string text;
    for (const DayRun& run : runs)
        text += (text.empty() ? "" : " ") + std::to_string(run.First) + "-" + std::to_string(run.Last);
    return text;
}

std::string Number(double value)
{
    char text[32];
    // Nine significant digits are enough to tell any two different float values apart, so a small
    // difference between two readings is not hidden by the text.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Everything the window may show of a day, to compare two readings.
std::string Dump(const StationDay& day)
{
    // The End moment is optional and is written as "none" when the day has no such moment.
    std::string text = day.Date + (day.Dated ? " dated" : " undated") + " end " +
                       (day.End ? ClockText(*day.End) : "none") + "\n" + ExtremesText(day.Extremes) + "\n";
    // The extremes are written a second time with their moment and numbers, because two days can
    // agree in the displayed texts and still differ in where a low or high is drawn.
    for (const DayExtreme* e : {&day.Extremes.TemperatureMin, &day.Extremes.TemperatureMax, &day.Extremes.HumidityMin,
                                &day.Extremes.HumidityMax, &day.Extremes.PressureMin, &day.Extremes.PressureMax,
                                &day.Extremes.WindSpeedMax, &day.Extremes.Rain1hMax})
        text += (e->At ? ClockText(*e->At) : "-") + " " + Number(e->Drawn) + " " + Number(e->Compared) + "; ";
    text += "\n";
    for (const DayPoint& point : day.Points) {
        text += ClockText(point.At);
        // A NaN is written by name: it compares unequal even to itself, and the C library may
        // print it in more than one way, so its text would not be a sound basis for comparing.
        for (const float value : point.Values)
            text += " " + (std::isnan(value) ? std::string("nan") : Number(value));
        text += "\n";
    }
    return text;
}

// Holds the logs by reference: the map must outlive the opener, and a test that changes it changes
// what the next opening finds. A month without an entry gives null, which stands for a log that
// does not exist, unlike an entry with an empty text.
MonthLogOpener FromMemory(const Logs& logs)
{
    return [&logs](std::chrono::year_month month) -> std::unique_ptr<ReadableFile> {
        const auto log = logs.find(month);
        if (log == logs.end())
            return nullptr;
        return std::make_unique<MemoryFile>(log->second);
    };
}

// The reference result: a new reader that has seen nothing before. The tests of appending compare
// their reader's day with it.
StationDay ReadDay(const Logs& logs, std::chrono::year_month_day today)
{
    DayReader reader(FromMemory(logs), "123456");
    reader.ReadAfresh(today);
    return reader.Day();
}

// One set of logs with what a single reading of them must give.
struct DayCase {
    std::string name;
    Logs logs;  // the records only: each log gets the header lines
    // Tells the reader which month is current. The day shown is that of the last record and may be
    // earlier: with today the first of April and no April record yet, it is 31/03/2026.
    std::chrono::year_month_day today;
    std::string date;
    // False when the last record's stamp is no real day and time, as with a date written year
    // first, 31/02, or a time of "--:--". An unreadable time on an earlier record does not change
    // it.
    bool dated;
    // Humidity, pressure and wind are compared as displayed, after rounding, and the first time
    // wins among equals. Humidities 55.5 and 56.4 both show as 56, so the high is the one at
    // 10:00; pressures 998.4, 997.5 and 998.5 all show as 998, so the low is the first.
    // Temperatures are compared as numbers but shown as logged: 4.00 does not replace the earlier
    // 4.0.
    std::string extremes;
    // Points may reach into the day before, while the lows and highs cover the last record's day
    // only. When the day is undated but its times can be read, the points are placed on 01/01 and
    // the day before is left out.
    std::string points;
    // A line breaks at a value that is no number and at a gap longer than three logging intervals.
    // With records every 5 minutes, 10:10 to 10:25 is exactly three intervals and stays joined;
    // 10:35 to 10:51 is 16 minutes and starts a new run.
    std::string temperatureRuns;
};

void PrintTo(const DayCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every log gets header lines, even one without records, so an empty text in a case means a log
// that has only its headers.
Logs WithHeaders(const Logs& records)
{
    Logs logs;
    for (const auto& [month, text] : records)
        logs[month] = test::DayLogHeader() + text;
    return logs;
}

// The part after the temperature for cases whose day starts at 10:00 with default values. It must
// stay above DayCases, which is initialised after it in this file and copies from it.
const std::string Plain = "H 60@10h00 60@10h00 | P 1013@10h00 1013@10h00 | W 10@10h00 N | R 0.0@10h00";

const DayCase DayCases[] = {
    {"Midnight",
     {{March, DayRecord("13/03/2026 23:00", Temperature("-10.0")) + DayRecord("14/03/2026 23:50", Temperature("5.0")) +
                  DayRecord("14/03/2026 23:55", Temperature("4.0")) + DayRecord("15/03/2026 00:00", Temperature("6.0")) +
                  DayRecord("15/03/2026 00:05", Temperature("3.0"))}},
     Mid,
     "15/03/2026",
     true,
     "T 3.0@00h05 6.0@00h00 | H 60@00h00 60@00h00 | P 1013@00h00 1013@00h00 | W 10@00h00 N | R 0.0@00h00",
     "4: 14/03 23:50 .. 15/03 00:05",
     "0-3"},
    {"FirstDayOfAMonthReachesIntoThePreviousLog",
     {{March, DayRecord("30/03/2026 23:00", Temperature("-10.0")) + DayRecord("31/03/2026 23:50", Temperature("5.0")) +
                  DayRecord("31/03/2026 23:55", Temperature("4.0"))},
      {April, DayRecord("01/04/2026 00:00", Temperature("6.0")) + DayRecord("01/04/2026 00:05", Temperature("7.0"))}},
     First,
     "01/04/2026",
     true,
     "T 6.0@00h00 7.0@00h05 | H 60@00h00 60@00h00 | P 1013@00h00 1013@00h00 | W 10@00h00 N | R 0.0@00h00",
     "4: 31/03 23:50 .. 01/04 00:05",
     "0-3"},
    {"MonthsLogNotThereYet",
     {{March, DayRecord("31/03/2026 23:50", Temperature("5.0")) + DayRecord("31/03/2026 23:55", Temperature("4.0"))}},
     First,
     "31/03/2026",
     true,
     "T 4.0@23h55 5.0@23h50 | H 60@23h50 60@23h50 | P 1013@23h50 1013@23h50 | W 10@23h50 N | R 0.0@23h50",
     "2: 31/03 23:50 .. 31/03 23:55",
     "0-1"},
    {"MonthsLogWithoutARecordYet",
     {{March, DayRecord("31/03/2026 23:55", Temperature("4.0"))}, {April, ""}},
     First,
     "31/03/2026",
     true,
     "T 4.0@23h55 4.0@23h55 | H 60@23h55 60@23h55 | P 1013@23h55 1013@23h55 | W 10@23h55 N | R 0.0@23h55",
     "1: 31/03 23:55 .. 31/03 23:55",
     "0-0"},
    {"GapsLongerThanThreeIntervals",
     {{March, Every(At(Mid, 10h), 5min, 3) + Every(At(Mid, 10h + 25min), 5min, 3) +
                  Every(At(Mid, 10h + 51min), 5min, 2)}},
     Mid,
     "15/03/2026",
     true,
     "T 12.5@10h00 12.5@10h00 | " + Plain,
     "8: 15/03 10:00 .. 15/03 10:56",
     "0-5 6-7"},
    {"NonNumbersAreGaps",
     {{March, DayRecord("15/03/2026 10:00", Temperature("5")) + DayRecord("15/03/2026 10:05", Temperature("")) +
                  DayRecord("15/03/2026 10:10", Temperature("6")) + DayRecord("15/03/2026 10:15", Temperature("---")) +
                  DayRecord("15/03/2026 10:20", Temperature("Nan")) + DayRecord("15/03/2026 10:25", Temperature("inf")) +
                  DayRecord("15/03/2026 10:30", Temperature(" 7 ")) + DayRecord("15/03/2026 10:35", Temperature("-0.5"))}},
     Mid,
     "15/03/2026",
     true,
     "T -0.5@10h35 7@10h30 | " + Plain,
     "8: 15/03 10:00 .. 15/03 10:35",
     "0-0 2-2 6-7"},
    {"EqualValuesTheFirstTimeCounts",
     {{March, DayRecord("15/03/2026 10:00", {"5.0", "55.5", "12.4", "NNO", "0.1", "998.4"}) +
                  DayRecord("15/03/2026 10:05", {"4.0", "56.4", "12.3", "SE", "0.2", "997.5"}) +
                  DayRecord("15/03/2026 10:10", {"4.00", "54.6", "11.5", "E", "0.20", "998.5"}) +
                  DayRecord("15/03/2026 10:15", {"6.0", "54.5", "3", "S", "0", "1002.6"}) +
                  DayRecord("15/03/2026 10:20", {"6", "54.4", "12.5", "O", "0.2", "1003.4"})}},
     Mid,
     "15/03/2026",
     true,
     "T 4.0@10h05 6.0@10h15 | H 54@10h15 56@10h00 | P 998@10h00 1003@10h15 | W 12@10h00 NNO | R 0.2@10h05",
     "5: 15/03 10:00 .. 15/03 10:20",
     "0-4"},
    {"LoggerEveryMinute",
     {{March, Every(At(Mid, -15h), 1min, 15 * 60 + 14 * 60 + 31, [](RecordStamp at) {
           // The temperature is the hour plus a half, the same for sixty records, so each extreme
           // must carry the first minute of its hour: 0.5 at 00:00 and 14.5 at 14:00. The 1771
           // records run from 14/03 09:00 to 15/03 14:30; the last 24 hours hold 1441 of them, as
           // both ends count.
           const auto clock = at - std::chrono::floor<std::chrono::days>(at);
           return Temperature(std::to_string(std::chrono::floor<std::chrono::hours>(clock).count()) + ".5");
       })}},
     Mid,
     "15/03/2026",
     true,
     "T 0.5@00h00 14.5@14h00 | H 60@00h00 60@00h00 | P 1013@00h00 1013@00h00 | W 10@00h00 N | R 0.0@00h00",
     "1441: 14/03 14:30 .. 15/03 14:30",
     "0-1440"},
    // 02:00 and 02:30 missing: 90 minutes, three intervals; 05:00 to 06:00 missing: a gap.
    {"LoggerEveryThirtyMinutes",
     {{March, Every(At(Mid, -15h), 30min, 34) + Every(At(Mid, 3h), 30min, 4) + Every(At(Mid, 6h + 30min), 30min, 8)}},
     Mid,
     "15/03/2026",
     true,
     "T 12.5@00h00 12.5@00h00 | H 60@00h00 60@00h00 | P 1013@00h00 1013@00h00 | W 10@00h00 N | R 0.0@00h00",
     "44: 14/03 10:00 .. 15/03 10:00",
     "0-35 36-43"},
    {"DatesReadOtherwiseShowTheDayOnly",
     {{March, DayRecord("2026-03-14 23:50", Temperature("1")) + DayRecord("2026-03-15 00:00", Temperature("2")) +
                  DayRecord("2026-03-15 00:05", Temperature("3"))}},
     Mid,
     "2026-03-15",
     false,
     "T 2@00h00 3@00h05 | H 60@00h00 60@00h00 | P 1013@00h00 1013@00h00 | W 10@00h00 N | R 0.0@00h00",
     "2: 01/01 00:00 .. 01/01 00:05",
     "0-1"},
    {"NoRealDate",
     {{March, DayRecord("31/02/2026 10:00", Temperature("1")) + DayRecord("31/02/2026 10:05", Temperature("2"))}},
     Mid,
     "31/02/2026",
     false,
     "T 1@10h00 2@10h05 | H 60@10h00 60@10h00 | P 1013@10h00 1013@10h00 | W 10@10h00 N | R 0.0@10h00",
     "2: 01/01 10:00 .. 01/01 10:05",
     "0-1"},
    {"SingleRecord",
     {{March, DayRecord("15/03/2026 10:00")}},
     Mid,
     "15/03/2026",
     true,
     "T 12.5@10h00 12.5@10h00 | " + Plain,
     "1: 15/03 10:00 .. 15/03 10:00",
     "0-0"},
    {"NoNumbersAtAll",
     {{March, DayRecord("15/03/2026 10:00", {"---", "", "---", "---", "", "----"}) +
                  DayRecord("15/03/2026 10:05", {"", "x", "", "", "---", ""})}},
     Mid,
     "15/03/2026",
     true,
     "T - - | H - - | P - - | W - | R -",
     "2: 15/03 10:00 .. 15/03 10:05",
     ""},
    // A record of the day whose time is not HH:MM counts in the lows and highs, not drawn.
    {"TimeNotHoursAndMinutes",
     {{March, DayRecord("15/03/2026 10:00", Temperature("5")) + DayRecord("15/03/2026 1O:05", Temperature("1")) +
                  DayRecord("15/03/2026 10:10", Temperature("6"))}},
     Mid,
     "15/03/2026",
     true,
     "T 1@1Oh05 6@10h10 | " + Plain,
     "2: 15/03 10:00 .. 15/03 10:10",
     "0-1"},
    {"LastTimeNotHoursAndMinutes",
     {{March, DayRecord("15/03/2026 10:00", Temperature("5")) + DayRecord("15/03/2026 --:--", Temperature("1"))}},
     Mid,
     "15/03/2026",
     false,
     "T 1@--h-- 5@10h00 | " + Plain,
     "0",
     ""},
    {"RecordsOutOfOrder",
     {{March, DayRecord("15/03/2026 10:00", Temperature("5")) + DayRecord("15/03/2026 10:10", Temperature("7")) +
                  DayRecord("15/03/2026 10:05", Temperature("6")) + DayRecord("15/03/2026 10:15", Temperature("4"))}},
     Mid,
     "15/03/2026",
     true,
     "T 4@10h15 7@10h10 | " + Plain,
     "4: 15/03 10:00 .. 15/03 10:15",
     "0-3"},
    // The 24 hours go back to a line that is no record of them.
    {"GarbageEndsTheHours",
     {{March, DayRecord("14/03/2026 23:00", Temperature("1")) + "garbage\r\n" + DayRecord("15/03/2026 00:05", Temperature("2"))}},
     Mid,
     "15/03/2026",
     true,
     "T 2@00h05 2@00h05 | H 60@00h05 60@00h05 | P 1013@00h05 1013@00h05 | W 10@00h05 N | R 0.0@00h05",
     "1: 15/03 00:05 .. 15/03 00:05",
     "0-0"},
    {"LastLineBeingWritten",
     {{March, DayRecord("15/03/2026 10:00", Temperature("5")) + "15/03/2026 10:05;-40"}},
     Mid,
     "15/03/2026",
     true,
     "T 5@10h00 5@10h00 | " + Plain,
     "1: 15/03 10:00 .. 15/03 10:00",
     "0-0"},
    {"NoRecord", {{March, ""}}, Mid, "", false, "T - - | H - - | P - - | W - | R -", "0", ""},
};

class DayReaderTest : public testing::TestWithParam<DayCase> {};

TEST_P(DayReaderTest, LowsHighsAndHours)
{
    const DayCase& c = GetParam();
    // Kept in a variable because the opener made in ReadDay refers to the map while it reads.
    const Logs logs = WithHeaders(c.logs);
    const StationDay day = ReadDay(logs, c.today);
    EXPECT_EQ(day.Date, c.date);
    EXPECT_EQ(day.Dated, c.dated);
    EXPECT_EQ(ExtremesText(day.Extremes), c.extremes);
    EXPECT_EQ(PointsText(day), c.points);
    // Runs has one list for each drawn reading; the first is the temperature's.
    EXPECT_EQ(RunsText(JoinDayLines(day).Runs[0]), c.temperatureRuns);
}

// What the logger appends, taken record by record, gives what reading the log afresh gives,
// wherever the log was first read: within a record, at its end, before the headers' end.
TEST_P(DayReaderTest, AppendedRecordsGiveWhatAReadingAfreshGives)
{
    const DayCase& c = GetParam();
    const Logs whole = WithHeaders(c.logs);
    // The map is ordered by month, so its last entry is the newest log, the one a logger would
    // still be writing. Earlier months stay whole throughout.
    const std::chrono::year_month followed = whole.rbegin()->first;
    const std::string& text = whole.rbegin()->second;
    const std::string expected = Dump(ReadDay(whole, c.today));
    // Small logs are cut at every byte. The large ones would need far too many readings for that
    // and are cut at about sixty places spread over their length.
    const std::size_t step = text.size() < 4096 ? 1 : text.size() / 61;
    for (std::size_t cut = 0; cut < text.size(); cut += step) {
        Logs logs = whole;
        // Must happen before the reader's first reading. A cut of 0 leaves an empty file and small
        // cuts leave part of the headers; neither may make that reading fail.
        logs[followed] = text.substr(0, cut);
        DayReader reader(FromMemory(logs), "123456");
        reader.ReadAfresh(c.today);
        // The opener refers to this map, so putting the whole text back looks to the same reader
        // like a logger having written the rest.
        logs[followed] = text;
        reader.ReadAppended(c.today);
        // An assertion that ends the test, so that one mistake does not report a failure for each
        // of the many cuts.
        ASSERT_EQ(Dump(reader.Day()), expected) << "first read up to byte " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, DayReaderTest, testing::ValuesIn(DayCases), test::CaseName{});

// A file in memory that counts the bytes read from it.
class CountedFile final : public ReadableFile {
public:
    // The counter belongs to the test: the opener hands each file over to the reader, and the
    // count has to outlive the file and add up over several openings.
    CountedFile(std::string bytes, std::uint64_t& read) : Bytes(std::move(bytes)), Read(read) {}
    std::uint64_t Size() const override { return Bytes.Size(); }
    FileTime LastWrite() const override { return {}; }
    std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const override
    {
        const std::size_t count = Bytes.ReadAt(offset, buffer);
        // Counts the bytes delivered, not the size of the buffer, which may be larger than what is
        // left in the file.
        Read += count;
        return count;
    }
    void Close() override {}

private:
    MemoryFile Bytes;
    std::uint64_t& Read;
};

TEST(DayReader, ReadsTheLastHoursOnceThenOnlyWhatIsAppended)
{
    // Twelve days of a logger writing every minute.
    std::string log = test::DayLogHeader() + Every(At(2026y / std::chrono::March / 3d, 0min), 1min, 12 * 24 * 60);
    std::uint64_t read = 0;
    DayReader reader(
        [&](std::chrono::year_month) -> std::unique_ptr<ReadableFile> { return std::make_unique<CountedFile>(log, read); },
        "123456");
    reader.ReadAfresh(Mid);
    // All records of this log have the same length, since the stamps have a fixed width and the
    // other values are the defaults.
    const std::size_t record = DayRecord("15/03/2026 00:00").size();
    EXPECT_EQ(reader.Day().Points.size(), 24u * 60 + 1);
    // The bound is what the 24 hours need, plus one record and two read blocks. The whole log has
    // 17280 records, about twelve times as many, so reading it from the start would fail here.
    EXPECT_LT(read, (24 * 60 + 2) * record + 2 * DefaultReadBlock);

    // The log so far ends at 14/03 23:59, so the first record added starts a new day, and the
    // reader has to change days without going back over the log.
    for (int i = 0; i < 30; ++i) {
        read = 0;
        log += DayRecord(StampText(At(Mid, 0min) + i * 1min));
        EXPECT_TRUE(reader.ReadAppended(Mid));
        EXPECT_EQ(read, record + 1) << "the record and the LF before it";
        // The window slides: each new minute pushes out the oldest one, and the number of points
        // stays at 1441.
        EXPECT_EQ(reader.Day().Points.size(), 24u * 60 + 1);
        EXPECT_EQ(reader.Day().Points.back().At, At(Mid, 0min) + i * 1min);
    }
    // Not reset again before the check at the end, so the count covers both of the following
    // calls.
    read = 0;
    EXPECT_FALSE(reader.ReadAppended(Mid)) << "nothing new";
    log += "15/03/2026 00:30;1";
    EXPECT_FALSE(reader.ReadAppended(Mid)) << "a record being written";
    // The 18 bytes of the unfinished record and the LF before it, which leaves nothing for the
    // call that found no news.
    EXPECT_EQ(read, 19u);
}

TEST(DayReader, ALogReplacedOrCutIsReadAfresh)
{
    Logs logs{{March, test::DayLogHeader() + DayRecord("15/03/2026 10:00", Temperature("1")) +
                          DayRecord("15/03/2026 10:05", Temperature("2"))}};
    DayReader reader(FromMemory(logs), "123456");
    reader.ReadAfresh(Mid);
    // The same reader meets both logs in turn. The first is shorter than what it has read. The
    // second is longer than the first and has a line end at the same byte, so neither size nor
    // line end tells them apart; what follows there is stamped 10:05, before the 11:00 already
    // taken.
    for (const std::string& other :
         {test::DayLogHeader() + DayRecord("15/03/2026 11:00", Temperature("7")),
          test::DayLogHeader() + DayRecord("15/03/2026 10:00", Temperature("3")) +
              DayRecord("15/03/2026 10:05", Temperature("4")) + DayRecord("15/03/2026 10:10", Temperature("5"))}) {
        logs[March] = other;
        EXPECT_TRUE(reader.ReadAppended(Mid));
        // Nothing of the replaced log may remain, neither in the points nor in the extremes.
        EXPECT_EQ(Dump(reader.Day()), Dump(ReadDay(logs, Mid)));
    }
}

TEST(DayReader, ANewMonthsLogIsFollowed)
{
    Logs logs{{March, test::DayLogHeader() + DayRecord("31/03/2026 23:55", Temperature("4.0"))}};
    DayReader reader(FromMemory(logs), "123456");
    // April has no log yet, so the reader falls back on March's.
    reader.ReadAfresh(First);
    EXPECT_EQ(reader.Day().Date, "31/03/2026");
    logs[April] = test::DayLogHeader();
    // Finding the new log counts as a change even though it has only headers, and the day shown
    // stays the last one with a record.
    EXPECT_TRUE(reader.ReadAppended(First));
    EXPECT_EQ(reader.Day().Date, "31/03/2026");
    logs[April] += DayRecord("01/04/2026 00:00", Temperature("3.0"));
    EXPECT_TRUE(reader.ReadAppended(First));
    EXPECT_EQ(reader.Day().Date, "01/04/2026");
    // The point from March is kept when the day moves on to April, as it still lies within the 24
    // hours.
    EXPECT_EQ(PointsText(reader.Day()), "2: 31/03 23:55 .. 01/04 00:00");
}

TEST(DayReader, AFailedReadingLeavesTheDayAsItWas)
{
    Logs logs{{March, test::DayLogHeader() + DayRecord("15/03/2026 10:00", Temperature("1"))}};
    // Captured by reference in the opener, so the test can make the logs fail and work again under
    // the same reader.
    bool locked = false;
    const MonthLogOpener memory = FromMemory(logs);
    DayReader reader(
        [&](std::chrono::year_month month) {
            if (locked)
                throw StationError("Access denied");
            return memory(month);
        },
        "123456");
    reader.ReadAfresh(Mid);
    // Taken before the log grows, so the comparison shows that neither failed call changed the day
    // in part.
    const std::string before = Dump(reader.Day());
    logs[March] += DayRecord("15/03/2026 10:05", Temperature("0"));
    locked = true;
    EXPECT_THROW(reader.ReadAppended(Mid), StationError);
    EXPECT_THROW(reader.ReadAfresh(Mid), StationError);
    EXPECT_EQ(Dump(reader.Day()), before);
    locked = false;
    // The record added while the log was locked must still be found: a failed reading may not move
    // the place from which the reader goes on.
    EXPECT_TRUE(reader.ReadAppended(Mid));
    // The first 17 characters are the temperature's low and high; the new 0 at 10:05 takes over as
    // the low.
    EXPECT_EQ(ExtremesText(reader.Day().Extremes).substr(0, 17), "T 0@10h05 1@10h00");
}

TEST(DayReader, NoLogAtAllIsFileNotFound)
{
    // A named map, because the opener only refers to it and a temporary would be gone before the
    // reading.
    const Logs none;
    DayReader reader(FromMemory(none), "123456");
    try {
        // With neither this month's nor the previous month's log there is nothing to fall back on,
        // and that is an error. A single missing log is not one, as the first-of-month cases show.
        reader.ReadAfresh(Mid);
        FAIL() << "no error";
    } catch (const StationError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
}

}  // namespace
}  // namespace vov
