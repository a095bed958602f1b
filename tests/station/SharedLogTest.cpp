// The log and the configuration file while a logger, another program, holds them open
// for writing, as Windows shares files between programs. (Windows only.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoadReadings.h"
#include "LogWriter.h"
#include "ReadOnlyFile.h"
#include "StationError.h"
#include "StationId.h"
#include "StationReadings.h"
#include "CaseName.h"
#include "TempFolder.h"

namespace vov {
namespace {

using namespace std::chrono_literals;
using test::LogWriter;

constexpr std::chrono::year_month_day Day{2026y, std::chrono::March, 14d};
// The name carries the year and month of Day, and Record() writes that same date, so the three
// have to change together. LoadReadings is given only the folder and the day, never this name.
constexpr const char* LogName = "VOV_2026-03.txt";
constexpr const char* Id = "123456";

// Three heading lines, each ended by CR LF. The first must hold Id as the start of a label:
// temperature stands in the column before it and humidity in its own, which is the order Record()
// fills.
const std::string Header = "Date;Temp;123456 Hum;BARO;Trend\r\nunits\r\n;;;;\r\n";

// Comes back without a line break: the tests add CR LF when they write the file themselves and
// hand the bare record to AppendLine.
std::string Record(const std::string& time, const std::string& temperature)
{
    return "2026-03-14 " + time + ";" + temperature + ";87;1013.2;0.8";
}

// Values that no log line here produces, so a test can tell readings left alone ("t0", "00h00")
// from readings taken out of the log.
StationReadings EarlierReadings()
{
    StationReadings readings;
    readings.Temperature = "t0";
    readings.Time = "00h00";
    return readings;
}

// The readings are taken by value and start from the placeholders again at each call by default,
// so a second load cannot pass on what the first one found.
StationReadings Load(const test::TempFolder& folder, StationReadings readings = EarlierReadings())
{
    LoadReadings(folder.Path(), Day, Id, readings);
    return readings;
}

TEST(SharedLogTest, LogSharedForReadingIsReadWithTheLinesAppendedMeanwhile)
{
    test::TempFolder folder;
    folder.Write(LogName, Header + Record("09:00", "20.0") + "\r\n");
    LogWriter logger(folder.Path() / LogName, LogWriter::Sharing::Read);

    StationReadings readings = Load(folder);
    EXPECT_EQ(readings.Time, "09h00");
    EXPECT_EQ(readings.Temperature, "20.0");

    // The logger still has the file open here, so this second load has to find a line added since
    // the first one; 09:05 in the log becomes 09h05.
    logger.AppendLine(Record("09:05", "21.5"));
    readings = Load(folder);
    EXPECT_EQ(readings.Time, "09h05");
    EXPECT_EQ(readings.Temperature, "21.5");
    EXPECT_EQ(readings.Humidity, "87");
}

struct HeldCase {
    std::string name;
    std::string file;
    LogWriter::Sharing sharing;
    std::string error;  // empty when the file can be read
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeldFileTest : public testing::TestWithParam<HeldCase> {};

// Start-up's two reads, as in the widget: the identifier (asked for if missing), the log.
TEST_P(HeldFileTest, IsReadOrDeniedAndLeftAsItWas)
{
    const HeldCase& c = GetParam();
    test::TempFolder folder;
    const std::string configuration = std::string(Id) + "\r\n";
    const std::string log = Header + Record("09:00", "20.0") + "\r\n";
    folder.Write(StationIdFileName, configuration);
    folder.Write(LogName, log);

    std::string error;
    int prompts = 0;
    StationReadings readings = EarlierReadings();
    {
        // The writer lives only in this block. The checks below read both files back, which an
        // exclusive hold would prevent.
        LogWriter logger(folder.Path() / c.file, c.sharing);
        try {
            // The prompt answers with another identifier, so a held configuration mistaken for a
            // missing one would show in both the count and the id.
            const std::string id = ReadStationId(folder.Path(), [&prompts] {
                ++prompts;
                return std::string("654321");
            });
            EXPECT_EQ(id, Id);
            LoadReadings(folder.Path(), Day, id, readings);
        } catch (const StationError& caught) {
            error = caught.what();
        }
    }

    EXPECT_EQ(error, c.error);
    EXPECT_EQ(prompts, 0);
    // A refusal has to leave the readings whole: with an error expected they still say "00h00" and
    // "t0", otherwise "09h00" and "20.0".
    EXPECT_EQ(readings.Time, c.error.empty() ? "09h00" : "00h00");
    EXPECT_EQ(readings.Temperature, c.error.empty() ? "20.0" : "t0");
    EXPECT_EQ(folder.Read(StationIdFileName), configuration);
    EXPECT_EQ(folder.Read(LogName), log);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{StationIdFileName, LogName}));
}

INSTANTIATE_TEST_SUITE_P(
    Sharing, HeldFileTest,
    testing::Values(HeldCase{"LogSharedForReading", LogName, LogWriter::Sharing::Read, ""},
                    HeldCase{"LogHeldExclusively", LogName, LogWriter::Sharing::None, "Access denied"},
                    HeldCase{"ConfigurationSharedForReading", StationIdFileName, LogWriter::Sharing::Read,
                             ""},
                    HeldCase{"ConfigurationHeldExclusively", StationIdFileName, LogWriter::Sharing::None,
                             "Access denied"}),
    test::CaseName());

// VOV's open file must not keep the logger from opening the log to append to it.
TEST(SharedLogTest, LoggerOpensTheLogWhileItIsReadAndTheReaderKeepsItsSize)
{
    test::TempFolder folder;
    const std::string log = Header + Record("09:00", "20.0") + "\r\n";
    folder.Write(LogName, log);

    // The order matters: the reader opens first, so the logger's opening is what gets tested.
    ReadOnlyFile reader(folder.Path() / LogName);
    LogWriter logger(folder.Path() / LogName, LogWriter::Sharing::Read);
    logger.AppendLine(Record("09:05", "21.5"));

    // The size is the one at opening, although a line has been appended since.
    EXPECT_EQ(reader.Size(), log.size());
    // With 100 bytes to spare, the read may also return part of the appended line, so only the
    // first log.size() bytes are compared.
    std::string bytes(log.size() + 100, '\0');
    bytes.resize(reader.ReadAt(0, bytes));
    EXPECT_EQ(bytes.substr(0, log.size()), log);
    reader.Close();
}

// Checks the helper itself: the "held exclusively" cases above mean something only if
// Sharing::None really shuts out a second opener.
TEST(SharedLogTest, ExclusiveWriterKeepsEveryOtherOpenerOut)
{
    test::TempFolder folder;
    folder.Write(LogName, Header);
    LogWriter first(folder.Path() / LogName, LogWriter::Sharing::None);
    EXPECT_THROW(LogWriter(folder.Path() / LogName, LogWriter::Sharing::Read), std::runtime_error);
}

}  // namespace
}  // namespace vov
