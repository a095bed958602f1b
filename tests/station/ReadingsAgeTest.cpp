#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "CaseName.h"
#include "LoadReadings.h"
#include "MemoryFile.h"
#include "ReadingsAge.h"
#include "StationError.h"
#include "TempFolder.h"

namespace vov {
namespace {

using namespace std::chrono_literals;

const FileTime Now =
    std::chrono::sys_days{std::chrono::year_month_day{2026y, std::chrono::December, 16d}} + 10h;

struct AgeCase {
    std::string name;
    std::chrono::seconds WrittenBeforeNow;  // negative: after now, a clock set back
    std::chrono::seconds Age;
    bool Stale;
};

const AgeCase AgeCases[] = {
    {"JustWritten", 0s, 0s, false},
    {"OneLoggerInterval", 1h, 1h, false},
    {"SecondBeforeTheLimit", 2h - 1s, 2h - 1s, false},
    {"AtTheLimit", 2h, 2h, false},
    {"SecondPastTheLimit", 2h + 1s, 2h + 1s, true},
    {"TenDays", 240h, 240h, true},
    {"SecondInTheFuture", -1s, 0s, false},
    {"DayInTheFuture", -24h, 0s, false},
};

void PrintTo(const AgeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadingsAgeTest : public testing::TestWithParam<AgeCase> {};

TEST_P(ReadingsAgeTest, CountsFromTheLastWriteAndIsOldPastTwoHours)
{
    const AgeCase& c = GetParam();
    const ReadingsAge age = JudgeAge(Now - c.WrittenBeforeNow, Now);
    EXPECT_EQ(age.Age, c.Age);
    EXPECT_EQ(age.Stale(), c.Stale);
}

INSTANTIATE_TEST_SUITE_P(Ages, ReadingsAgeTest, testing::ValuesIn(AgeCases), test::CaseName());

// The age said beside the time of the last write counts from that time as shown, to the
// minute, to the current minute: what one subtracting the two clock times gets. Whether
// the readings are old is judged to the second. (In any zone off UTC by whole minutes.)
struct ClockCase {
    std::string name;
    std::chrono::seconds Written;  // from a minute's start
    std::chrono::seconds Judged;   // from the same minute's start
    std::chrono::seconds Age;
    std::chrono::minutes ClockAge;
    bool Stale;
};

const ClockCase ClockCases[] = {
    // 09:49:50 to 13:14:05: 3 h 24 min 15 s, but 13h14 less 09h49 is 3 h 25 min.
    {"ReadAtTheClock", -(3h + 25min) + 50s, 5s, 3h + 24min + 15s, 3h + 25min, true},
    {"SecondPastTheLimit", -2h + 4s, 5s, 2h + 1s, 2h, true},
    {"AtTheLimit", -2h + 5s, 5s, 2h, 2h, false},
    {"TwoHoursOnTheClockNotYetOld", -2h + 55s, 5s, 1h + 59min + 10s, 2h, false},
    {"SameMinute", 1s, 59s, 58s, 0min, false},
    {"NextMinute", 59s, 60s, 1s, 1min, false},
    {"Days", -(24h * 12 + 23h + 30min) + 10s, 5s, 24h * 12 + 23h + 29min + 55s, 24h * 12 + 23h + 30min, true},
    {"ClockSetBack", 1h, 5s, 0s, 0min, false},
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClockAgeTest : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockAgeTest, CountsFromTheMinuteShownToTheCurrentMinute)
{
    const ClockCase& c = GetParam();
    const FileTime minute = std::chrono::sys_days{2026y / std::chrono::December / 16d} + 13h + 14min;
    const ReadingsAge age = JudgeAge(minute + c.Written, minute + c.Judged);
    EXPECT_EQ(age.Age, c.Age);
    EXPECT_EQ(age.ClockAge, c.ClockAge);
    EXPECT_EQ(age.Stale(), c.Stale);
    const std::optional<LocalDateTime> shown = ToLocalDateTime(minute + c.Written);
    ASSERT_TRUE(shown);
    EXPECT_EQ(age.LastWrite.Minute, shown->Minute);
    EXPECT_EQ(age.LastWrite.Hour, shown->Hour);
}

INSTANTIATE_TEST_SUITE_P(Moments, ClockAgeTest, testing::ValuesIn(ClockCases), test::CaseName());

#ifndef _WIN32
// The local clock of a time zone given as a POSIX TZ rule, for one test.
class LocalZone {
public:
    explicit LocalZone(const char* rule)
    {
        if (const char* zone = std::getenv("TZ")) {
            Previous = zone;
        }
        setenv("TZ", rule, 1);
        tzset();
    }
    ~LocalZone()
    {
        if (Previous) {
            setenv("TZ", Previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> Previous;
};

FileTime Utc(std::chrono::year_month_day day, std::chrono::seconds time)
{
    return std::chrono::sys_days{day} + time;
}

// Local mean time, as old zones had it: the minute shown is the local clock's, not UTC's.
TEST(ClockAgeZoneTest, ClockOffUtcBySecondsCountsItsOwnMinutes)
{
    const LocalZone zone("LMT-0:09:21");
    const auto day = 2026y / std::chrono::December / 16d;
    // 09:49:50 and 13:14:05 UTC are 09:59:11 and 13:23:26 on this clock.
    const ReadingsAge age = JudgeAge(Utc(day, 9h + 49min + 50s), Utc(day, 13h + 14min + 5s));
    EXPECT_EQ(age.LastWrite.Hour, 9);
    EXPECT_EQ(age.LastWrite.Minute, 59);
    EXPECT_EQ(age.ClockAge, 3h + 24min);
    EXPECT_EQ(age.Age, 3h + 24min + 15s);
}

// Across the change to summer time the clock jumps an hour: the age is the time that passed.
TEST(ClockAgeZoneTest, SummerTimeCountsTheTimeThatPassed)
{
    const LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 23:50:30 CET on the 28th, then 03:10:10 CEST on the 29th.
    const ReadingsAge age = JudgeAge(Utc(2026y / std::chrono::March / 28d, 22h + 50min + 30s),
                                     Utc(2026y / std::chrono::March / 29d, 1h + 10min + 10s));
    EXPECT_EQ(age.LastWrite.Day, 28);
    EXPECT_EQ(age.LastWrite.Hour, 23);
    EXPECT_EQ(age.LastWrite.Minute, 50);
    EXPECT_EQ(age.ClockAge, 2h + 20min);
    EXPECT_TRUE(age.Stale());
}
#endif

TEST(ReadingsAgeTest, WholeSecondsRoundedDown)
{
    EXPECT_EQ(LogAge(Now - 1999ms, Now), 1s);
}

TEST(ReadingsAgeTest, LastWriteOfAnotherYearIsSaidSo)
{
    EXPECT_TRUE(JudgeAge(Now - 24h, Now).LastWriteThisYear);
    EXPECT_FALSE(JudgeAge(Now - 24h * 365, Now).LastWriteThisYear);
}

const std::string Log = "123456;BARO\r\nunits\r\ntrans\r\n2026-03-14 09:05;1;1013;----\r\n";

// The last line is the one read after the second open: its time is the one that counts.
TEST(LogLastWriteTest, ComesWithTheLastLine)
{
    int opens = 0;
    const LogOpener open = [&]() -> std::unique_ptr<ReadableFile> {
        return std::make_unique<MemoryFile>(Log, ++opens == 1 ? Now - 3h : Now - 1h);
    };
    StationReadings readings;
    FileTime lastWrite;
    LoadReadings(open, "123456", readings, lastWrite);
    EXPECT_EQ(lastWrite, Now - 1h);
}

// A log whose last line cannot be read leaves the readings, and so their age, as they were.
class UnreadableFile final : public ReadableFile {
public:
    std::uint64_t Size() const override { return 100; }
    FileTime LastWrite() const override { return Now; }
    std::size_t ReadAt(std::uint64_t, std::span<char>) const override
    {
        throw StationError("Disk read error");
    }
    void Close() override {}
};

TEST(LogLastWriteTest, KeptWhenTheLastLineCannotBeRead)
{
    int opens = 0;
    const LogOpener open = [&]() -> std::unique_ptr<ReadableFile> {
        if (++opens == 1) {
            return std::make_unique<MemoryFile>(Log, Now);
        }
        return std::make_unique<UnreadableFile>();
    };
    StationReadings readings;
    FileTime lastWrite = Now - 5h;
    EXPECT_THROW(LoadReadings(open, "123456", readings, lastWrite), StationError);
    EXPECT_EQ(lastWrite, Now - 5h);
}

// The time the system keeps for the file on disk, set as a logger's last write would.
TEST(LogLastWriteTest, IsTheFilesModificationTime)
{
    test::TempFolder folder;
    const std::filesystem::path log = folder.Write("VOV_2026-03.txt", Log);
    const FileTime now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    for (const FileTime written : {now - 3h - 25min, now + 24h}) {
        std::filesystem::last_write_time(log, std::chrono::file_clock::from_sys(written));
        StationReadings readings;
        FileTime lastWrite;
        LoadReadings(folder.Path(), 2026y / std::chrono::March / 14d, "123456", readings, lastWrite);
        EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(lastWrite), written);
    }
}

}  // namespace
}  // namespace vov
