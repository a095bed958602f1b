#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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
