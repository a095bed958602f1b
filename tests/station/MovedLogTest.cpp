// The log renamed or deleted by the user or the logger while VOV reads it. An open log
// stays readable under its old bytes; the next open finds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LoadReadings.h"
#include "ReadOnlyFile.h"
#include "StationError.h"
#include "StationReadings.h"
#include "CaseName.h"
#include "TempFolder.h"

namespace vov {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* LogName = "VOV_2026-03.txt";
constexpr const char* Id = "123456";

// Three header lines and one record. The "trans 1" column is the one transmitter that the readings
// are expected to count.
const std::string Log = "Date;Temp;123456 Hum;BARO;Trend;trans 1\r\nunits\r\n;;;;;trans\r\n"
                        "2026-03-14 09:05;21.5;87;1013.2;0.8;1\r\n";

// The new name is in the same folder, so the file's data stays where it is and only its name
// changes.
void Rename(const fs::path& log)
{
    fs::rename(log, fs::path(log).replace_filename("VOV_2026-03.old"));
}

void Remove(const fs::path& log)
{
    // A failed assertion leaves just this function; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(fs::remove(log));
}

TEST(MovedLogTest, OpenLogIsReadToTheEndAfterItIsRenamedOrDeleted)
{
    // Each way of moving gets a folder and a log of its own, as the first one takes the log away.
    for (const auto& move : {Rename, Remove}) {
        test::TempFolder folder;
        const fs::path log = folder.Write(LogName, Log);
        ReadOnlyFile reader(log);
        move(log);

        EXPECT_EQ(reader.Size(), Log.size());
        std::string bytes(Log.size(), '\0');
        EXPECT_EQ(reader.ReadAt(0, bytes), Log.size());
        EXPECT_EQ(bytes, Log);
        EXPECT_NO_THROW(reader.Close());
    }
}

TEST(MovedLogTest, DeletedLogIsGoneOnceClosed)
{
    test::TempFolder folder;
    const fs::path log = folder.Write(LogName, Log);
    {
        ReadOnlyFile reader(log);
        Remove(log);
        // Windows can keep a deleted file's name in the folder until its last handle is closed, so
        // the folder is checked after this.
        reader.Close();
    }
    EXPECT_TRUE(folder.Names().empty());
    // A logger starting the file again may create it anew.
    folder.Write(LogName, "x");
    EXPECT_EQ(folder.Read(LogName), "x");
}

struct MovedCase {
    std::string name;
    std::function<void(const fs::path&)> move;
    // Compared with the number of opens before the current one, so 0 is the first open and 1 the
    // second.
    int whileOpen;  // 0: while the header lines are read, 1: while the last line is
    std::string error;
};

void PrintTo(const MovedCase& c, std::ostream* out)
{
    *out << c.name;
}

class MovedWhileReadTest : public testing::TestWithParam<MovedCase> {};

TEST_P(MovedWhileReadTest, FinishesTheOpenReadThenFindsNoFile)
{
    const MovedCase& c = GetParam();
    test::TempFolder folder;
    const fs::path log = folder.Write(LogName, Log);
    StationReadings readings;
    // A time the log does not hold, to tell afterwards whether the last line replaced it.
    readings.Time = "00h00";
    int opened = 0;
    const LogOpener open = [&] {
        auto file = std::make_unique<ReadOnlyFile>(log);
        // The file is opened first and moved afterwards, so the current read still succeeds. With
        // whileOpen 0 the second open fails with "File not found"; with 1 both opens are already
        // done and there is no error.
        if (opened++ == c.whileOpen) {
            c.move(log);
        }
        return file;
    };

    std::string error;
    try {
        LoadReadings(open, Id, readings);
    } catch (const StationError& caught) {
        error = caught.what();
    }

    EXPECT_EQ(error, c.error);
    EXPECT_EQ(readings.TransmitterCount, 1);  // from the header lines, read in full
    // When the second open fails, the time and humidity stay as they were before the call, while
    // the transmitter count from the first read is kept.
    EXPECT_EQ(readings.Time, c.error.empty() ? "09h05" : "00h00");
    EXPECT_EQ(readings.Humidity, c.error.empty() ? "87" : "");
}

INSTANTIATE_TEST_SUITE_P(Logs, MovedWhileReadTest,
                         testing::Values(MovedCase{"RenamedDuringTheHeaders", Rename, 0, "File not found"},
                                         MovedCase{"DeletedDuringTheHeaders", Remove, 0, "File not found"},
                                         MovedCase{"RenamedDuringTheLastLine", Rename, 1, ""},
                                         MovedCase{"DeletedDuringTheLastLine", Remove, 1, ""}),
                         test::CaseName());

}  // namespace
}  // namespace vov
