// Files a user, a full disk or a broken logger may leave where the widget reads. Each
// gives a clear error or the readings the log's rules define, never a crash or a hang,
// and the folder is left as it was: start-up reads, and writes nothing here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif

#include "CaseName.h"
#include "DayReader.h"
#include "LoadReadings.h"
#include "LogTail.h"
#include "ReadOnlyFile.h"
#include "StationError.h"
#include "StationId.h"
#include "StationReadings.h"
#include "TempFolder.h"

namespace vov {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::chrono::year_month_day Day{2026y, std::chrono::March, 14d};
constexpr const char* LogName = "VOV_2026-03.txt";
constexpr const char* Id = "123456";
constexpr std::uintmax_t MB = 1024 * 1024;

const std::string Up = "(\xE2\x86\x91)";
const std::string UpRight = "(\xE2\x86\x97)";

std::string Fields(int count, const std::function<std::string(int)>& field)
{
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += (i == 0 ? "" : ";") + field(i);
    }
    return line;
}

// A small log: the suite's column 2, the barometer 4, transmitters in columns 7 and 9.
std::string Header()
{
    return "Date;Temp;123456 Hum;x;BARO;Trend;r1;trans 1;r2;trans 2\r\nunits\r\n"
           ";;;;;;recep 1;trans 1;recep 2;trans 2\r\n";
}

std::string Record(const std::string& time, const std::string& temperature)
{
    return "2026-03-14 " + time + ";" + temperature + ";87;x;1013.2;0.8;0;0;1;1\r\n";
}

// What a run leaves in readings that an earlier run filled.
StationReadings EarlierReadings()
{
    StationReadings readings{"t0", "h0", "r0", "s0", "d0", "p0", "(?)", "00h00", 7, {}, {}};
    readings.BatteryStatus.fill("oldB");
    readings.ReceptionStatus.fill("oldR");
    return readings;
}

// The sparse file `name` of `size` bytes: `head`, then NUL bytes that take no disk space.
void WriteSparse(const test::TempFolder& folder, const std::string& name, const std::string& head,
                 std::uintmax_t size)
{
    folder.Write(name, head);
    fs::resize_file(folder.Path() / name, size);
}

void Append(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// The folder as far as a write would show: names, kinds, sizes, times and modes.
using Listing =
    std::map<std::string, std::tuple<fs::file_type, std::uintmax_t, fs::file_time_type, fs::perms>>;

Listing List(const fs::path& folder, bool withLogContents)
{
    Listing listing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        const fs::file_status status = entry.symlink_status();
        const bool regular = status.type() == fs::file_type::regular;
        const bool contents = regular && (withLogContents || name != LogName);
        listing[name] = {status.type(), contents ? entry.file_size() : 0,
                         contents ? entry.last_write_time() : fs::file_time_type{}, status.permissions()};
    }
    return listing;
}

struct HostileCase {
    std::string name;
    std::function<void(const test::TempFolder&)> arrange;
    std::string error;  // the message expected, or empty when readings are
    std::function<void(const StationReadings&)> readings;
    // Called with the log's path after each of the reader's two opens (0, then 1): the
    // logger at work. Its changes to the log are its own, not the reader's.
    std::function<void(const fs::path&, int)> meanwhile = {};
    bool unprivileged = false;  // read as a user that mode 000 keeps out, also under root
    // What the day window would show, when there is more to check than that it shows something.
    std::function<void(const StationDay&)> day = {};
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Start-up's two reads: the identifier (the prompt answers 123456), then the log.
struct Outcome {
    std::string error;
    StationReadings readings = EarlierReadings();
    int prompts = 0;
};

Outcome Read(const HostileCase& c, const fs::path& folder)
{
    Outcome outcome;
    try {
        const std::string id = ReadStationId(folder, [&outcome] {
            ++outcome.prompts;
            return std::string(Id);
        });
        const fs::path log = folder / LogName;
        int opened = 0;
        LoadReadings(
            [&] {
                auto file = std::make_unique<ReadOnlyFile>(log);
                if (c.meanwhile) {
                    c.meanwhile(log, opened);
                }
                ++opened;
                return file;
            },
            id, outcome.readings);
    } catch (const StationError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// On Linux root reads files of any mode; a thread of its own whose file-system user is
// "nobody" does not. Other threads keep their rights.
Outcome ReadUnprivileged(const HostileCase& c, const fs::path& folder)
{
#ifdef __linux__
    if (::geteuid() == 0) {
        Outcome outcome;
        std::thread reader([&] {
            constexpr unsigned Nobody = 65534;
            ::setfsgid(Nobody);
            ::setfsuid(Nobody);
            outcome = Read(c, folder);
        });
        reader.join();
        return outcome;
    }
#endif
    return Read(c, folder);
}

class HostileFilesTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFilesTest, GiveAClearErrorOrTheDefinedReadingsAndWriteNothing)
{
    const HostileCase& c = GetParam();
#ifdef _WIN32
    if (c.unprivileged) {
        GTEST_SKIP() << "file modes do not deny reading on Windows";
    }
#endif
    test::TempFolder folder;
    c.arrange(folder);
    const Listing before = List(folder.Path(), !c.meanwhile);
    // A missing configuration file, or a folder in its place, is asked for.
    const bool asks = !fs::is_regular_file(folder.Path() / StationIdFileName);

    const Outcome outcome = c.unprivileged ? ReadUnprivileged(c, folder.Path()) : Read(c, folder.Path());

    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.prompts, asks ? 1 : 0);
    if (c.readings) {
        c.readings(outcome.readings);
    }
    EXPECT_EQ(List(folder.Path(), !c.meanwhile), before) << "the folder changed";
}

// The watch in the background reads the same files its own way, once per change of the log:
// an error or a tail, never a crash or a hang, never more than the headers and a bounded
// end, and nothing written.
TEST_P(HostileFilesTest, GiveTheWatchAnErrorOrATailAndWriteNothing)
{
    const HostileCase& c = GetParam();
    test::TempFolder folder;
    c.arrange(folder);
#ifdef _WIN32
    if (c.unprivileged) {
        GTEST_SKIP() << "file modes do not deny reading on Windows";
    }
#endif
    const Listing before = List(folder.Path(), !c.meanwhile);
    const auto readTail = [&] {
        try {
            const fs::path log = folder.Path() / LogName;
            ReadOnlyFile file(log);
            if (c.meanwhile) {
                c.meanwhile(log, 1);  // the logger at work while the end is read
            }
            const LogTail tail = ReadLogTail(file, Id);
            file.Close();
            EXPECT_LE(tail.Records.size(), TailRecordCount);
            for (const StationReadings& record : tail.Records) {
                EXPECT_LE(record.TransmitterCount, MaxTransmitters);
                EXPECT_LE(record.Time.size(), 5u);
            }
        } catch (const StationError&) {
            // an error is no record: the watch tells nothing of it
        }
    };
    if (c.unprivileged) {
#ifdef __linux__
        if (::geteuid() == 0) {
            std::thread reader([&] {
                ::setfsgid(65534);
                ::setfsuid(65534);
                readTail();
            });
            reader.join();
        } else
#endif
        {
            readTail();
        }
    } else {
        readTail();
    }
    EXPECT_EQ(List(folder.Path(), !c.meanwhile), before) << "the folder changed";
}

// The day window reads the same files backwards, then what is appended: an error or what can
// be shown, never a crash or a hang, never more than its bound of the log, nothing written.
TEST_P(HostileFilesTest, GiveTheDayAnErrorOrWhatCanBeShownAndWriteNothing)
{
    const HostileCase& c = GetParam();
#ifdef _WIN32
    if (c.unprivileged) {
        GTEST_SKIP() << "file modes do not deny reading on Windows";
    }
#endif
    test::TempFolder folder;
    c.arrange(folder);
    const Listing before = List(folder.Path(), !c.meanwhile);
    const MonthLogOpener logs = FolderLogs(folder.Path());
    DayReader reader(
        [&](std::chrono::year_month month) {
            std::unique_ptr<ReadableFile> file = logs(month);
            if (file && c.meanwhile) {
                c.meanwhile(folder.Path() / LogName, 1);  // the logger at work while the day is read
            }
            return file;
        },
        Id);
    const auto readDay = [&] {
        try {
            reader.ReadAfresh(Day);
        } catch (const StationError&) {
            // the window shows what it showed, or that the log cannot be read
        }
        try {
            reader.ReadAppended(Day);
        } catch (const StationError&) {
        }
    };
#ifdef __linux__
    if (c.unprivileged && ::geteuid() == 0) {
        std::thread unprivileged([&] {
            ::setfsgid(65534);
            ::setfsuid(65534);
            readDay();
        });
        unprivileged.join();
    } else
#endif
    {
        readDay();
    }
    const StationDay& day = reader.Day();
    EXPECT_LE(day.Date.size(), 10u);
    EXPECT_LE(day.Extremes.TemperatureMin.Time.size(), 5u);
    EXPECT_LE(day.Points.size(), DayReadLimit / 2);
    if (c.day) {
        c.day(day);
    }
    EXPECT_EQ(List(folder.Path(), !c.meanwhile), before) << "the folder changed";
}

void NothingReplaced(const StationReadings& readings)
{
    const StationReadings earlier = EarlierReadings();
    EXPECT_EQ(std::tie(readings.Temperature, readings.Humidity, readings.Pressure, readings.PressureTrend,
                       readings.Time, readings.TransmitterCount, readings.BatteryStatus),
              std::tie(earlier.Temperature, earlier.Humidity, earlier.Pressure, earlier.PressureTrend,
                       earlier.Time, earlier.TransmitterCount, earlier.BatteryStatus));
}

// The readings of Record(time, temperature) under Header().
std::function<void(const StationReadings&)> RecordRead(std::string time, std::string temperature)
{
    return [time, temperature](const StationReadings& r) {
        EXPECT_EQ(r.Time, time);
        EXPECT_EQ(r.Temperature, temperature);
        EXPECT_EQ(r.Humidity, "87");
        EXPECT_EQ(r.Pressure, "1013.2");
        EXPECT_EQ(r.PressureTrend, UpRight);
        ASSERT_EQ(r.TransmitterCount, 2);
        EXPECT_EQ(r.BatteryStatus[1], "1");
    };
}

void WithId(const test::TempFolder& folder)
{
    folder.Write(StationIdFileName, std::string(Id) + "\r\n");
}

void WithLogAlone(const test::TempFolder& folder)
{
    folder.Write(LogName, Header() + Record("09:00", "20.0") + Record("09:05", "21.5"));
}

void WithLog(const test::TempFolder& folder)
{
    WithId(folder);
    WithLogAlone(folder);
}

std::string Garbage()
{
    std::mt19937 random(20260314);
    std::string bytes;
    for (int i = 0; i < 64 * 1024; ++i) {
        bytes += static_cast<char>(random() & 0xFF);
    }
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// Header A, header C and a record of 100,000 fields; the suite, the barometer and the
// transmitters far out.
std::string HundredThousandFields()
{
    constexpr int Count = 100000;
    const std::string headerA = Fields(Count, [](int i) {
        return i == 99990 ? std::string(Id) : i == 50000 ? std::string("BARO") : "f" + std::to_string(i);
    });
    const std::string headerC = Fields(Count, [](int i) { return i >= 99000 ? "trans" : "c"; });
    const std::string record = Fields(Count, [](int i) {
        return i == 0       ? std::string("2026-03-14 23:55")
               : i == 50001 ? std::string("0.8")
                            : "v" + std::to_string(i);
    });
    return headerA + "\r\nunits\r\n" + headerC + "\r\n" + record + "\r\n";
}

// One day of a logger writing nearly every second, its dates as day/month/year: 100,000
// records of 14/03/2026, the temperatures 0.0 to 99.9 again and again.
std::string HundredThousandRecordsInOneDay()
{
    std::string log = Header();
    for (int i = 0; i < 100000; ++i) {
        const int minute = i * 1440 / 100000;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "14/03/2026 %02d:%02d", minute / 60, minute % 60);
        log += std::string(stamp) + ";" + std::to_string(i % 1000 / 10) + "." + std::to_string(i % 10) +
               ";87;x;1013.2;0.8;0;0;1;1\r\n";
    }
    return log;
}

const HostileCase Cases[] = {
    {"EmptyLog",
     [](const auto& f) {
         WithId(f);
         f.Write(LogName, "");
     },
     "",
     [](const StationReadings& r) {
         EXPECT_EQ(r.Time, "h");
         EXPECT_EQ(r.Temperature, "");
         EXPECT_EQ(r.Pressure, "");
         EXPECT_EQ(r.PressureTrend, "");
         EXPECT_EQ(r.TransmitterCount, 0);
     }},
    {"BinaryGarbage",
     [](const auto& f) {
         WithId(f);
         f.Write(LogName, Garbage());
     },
     "",
     [](const StationReadings& r) {
         // No column found: nothing to show but what the last line's bytes 12 to 16 hold.
         EXPECT_EQ(r.Humidity, "");
         EXPECT_EQ(r.PressureTrend, "");
         EXPECT_EQ(r.TransmitterCount, 0);
         EXPECT_LE(r.Time.size(), 5u);
     }},
    {"SingleLineOf200MB",
     [](const auto& f) {
         WithId(f);
         WriteSparse(f, LogName, "2026-03-14 09:05;21.5;123456;BARO;1013.2;0.8;", 200 * MB);
     },
     "",
     [](const StationReadings& r) {
         // The one line is header A and the last line at once.
         EXPECT_EQ(r.Time, "09h05");
         EXPECT_EQ(r.Temperature, "21.5");
         EXPECT_EQ(r.Humidity, "123456");
         EXPECT_EQ(r.Pressure, "BARO");
         EXPECT_EQ(r.PressureTrend, Up);
         EXPECT_EQ(r.WindSpeed, "");
         EXPECT_EQ(r.TransmitterCount, 0);
     }},
    {"HeaderOf100000Fields",
     [](const auto& f) {
         WithId(f);
         f.Write(LogName, HundredThousandFields());
     },
     "",
     [](const StationReadings& r) {
         EXPECT_EQ(r.Temperature, "v99989");
         EXPECT_EQ(r.Humidity, "v99990");
         EXPECT_EQ(r.Rain1h, "");  // column 100014: past the line's end
         EXPECT_EQ(r.Pressure, "v50000");
         EXPECT_EQ(r.PressureTrend, UpRight);
         EXPECT_EQ(r.Time, "23h55");
         ASSERT_EQ(r.TransmitterCount, MaxTransmitters);
         EXPECT_EQ(r.BatteryStatus[9], "v99009");
         EXPECT_EQ(r.ReceptionStatus[0], "v98999");
     }},
    {"HundredThousandRecordsInOneDay",
     [](const auto& f) {
         WithId(f);
         f.Write(LogName, HundredThousandRecordsInOneDay());
     },
     "", RecordRead("23h59", "99.9"), {}, false,
     [](const StationDay& day) {
         EXPECT_EQ(day.Date, "14/03/2026");
         EXPECT_EQ(day.Points.size(), 100000u);
         EXPECT_EQ(day.Extremes.TemperatureMin.Value, "0.0");
         EXPECT_EQ(day.Extremes.TemperatureMin.Time, "00h00");
         EXPECT_EQ(day.Extremes.TemperatureMax.Value, "99.9");
         EXPECT_EQ(day.Extremes.TemperatureMax.Time, "00h14");
         EXPECT_EQ(day.Extremes.HumidityMax.Value, "87");
     }},
    {"RecordAddedBetweenTheTwoOpens", WithLog, "", RecordRead("09h10", "22.0"),
     [](const fs::path& log, int open) {
         if (open == 0) {
             Append(log, Record("09:10", "22.0"));
         }
     }},
    {"RecordAddedWhileTheLastLineIsRead", WithLog, "", RecordRead("09h05", "21.5"),
     [](const fs::path& log, int open) {
         if (open == 1) {
             Append(log, Record("09:10", "22.0"));
         }
     }},
    {"HalfARecordAddedWhileTheLastLineIsRead", WithLog, "", RecordRead("09h05", "21.5"),
     [](const fs::path& log, int open) {
         if (open == 1) {
             Append(log, "2026-03-14 09:1");
         }
     }},
    {"CutWhileTheLastLineIsRead", WithLog, "Disk read error",
     [](const StationReadings& r) {
         EXPECT_EQ(r.TransmitterCount, 2);  // counted from the headers before the cut
         EXPECT_EQ(r.Time, "00h00");
         EXPECT_EQ(r.Temperature, "t0");
     },
     [](const fs::path& log, int open) {
         if (open == 1) {
             fs::resize_file(log, fs::file_size(log) / 2);
         }
     }},
    {"EmptiedWhileTheLastLineIsRead",
     WithLog,
     "Disk read error",
     {},
     [](const fs::path& log, int open) {
         if (open == 1) {
             fs::resize_file(log, 0);
         }
     }},
    {"CutWhileTheHeadersAreRead", WithLog, "",
     [](const StationReadings& r) {
         // What is left, "2026-03-14", is header A and the last line.
         EXPECT_EQ(r.Time, "h");
         EXPECT_EQ(r.Humidity, "");
         EXPECT_EQ(r.TransmitterCount, 0);
     },
     [](const fs::path& log, int open) {
         if (open == 0) {
             fs::resize_file(log, 10);
         }
     }},
    {"UnreadableLog",
     [](const auto& f) {
         WithLog(f);
         fs::permissions(f.Path() / LogName, fs::perms::none);
     },
     "Access denied",
     NothingReplaced,
     {},
     true},
    {"FolderAsLog",
     [](const auto& f) {
         WithId(f);
         fs::create_directory(f.Path() / LogName);
     },
     "Access denied", NothingReplaced},
    {"BytesThatAreNotUtf8",
     [](const auto& f) {
         WithId(f);
         f.Write(LogName,
                 Header() +
                     "2026-03-14 09:05;\xFF\xFE\x80;8\xC3(;x;10\xE2\x82;0.8;\xC0\xAF;0;\xED\xA0\x80;1\r\n");
     },
     "",
     [](const StationReadings& r) {
         // Kept byte for byte: the window makes them replacement characters when drawing.
         EXPECT_EQ(r.Temperature, "\xFF\xFE\x80");
         EXPECT_EQ(r.Humidity, "8\xC3(");
         EXPECT_EQ(r.Pressure, "10\xE2\x82");
         ASSERT_EQ(r.TransmitterCount, 2);
         EXPECT_EQ(r.ReceptionStatus[0], "\xC0\xAF");
         EXPECT_EQ(r.ReceptionStatus[1], "\xED\xA0\x80");
     }},
    {"ConfigurationFileIsAFolder",
     [](const auto& f) {
         WithLogAlone(f);
         fs::create_directory(f.Path() / StationIdFileName);
     },
     // Counts as missing: the prompt is answered, then the file cannot take its place.
     "Access denied", NothingReplaced},
    {"UnreadableConfigurationFile",
     [](const auto& f) {
         WithLog(f);
         fs::permissions(f.Path() / StationIdFileName, fs::perms::none);
     },
     "Access denied",
     NothingReplaced,
     {},
     true},
    {"ConfigurationFileOf1GB",
     [](const auto& f) {
         WithLog(f);
         WriteSparse(f, StationIdFileName, std::string(Id) + "\r\n", 1024 * MB);
     },
     "", RecordRead("09h05", "21.5")},
    {"ConfigurationFileOfOne100MBLine",
     [](const auto& f) {
         WithLog(f);
         WriteSparse(f, StationIdFileName, Id, 100 * MB);
     },
     "",
     [](const StationReadings& r) {
         // An identifier of 100 MB matches no header field.
         EXPECT_EQ(r.Humidity, "");
         EXPECT_EQ(r.Pressure, "1013.2");
         EXPECT_EQ(r.Time, "09h05");
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, HostileFilesTest, testing::ValuesIn(Cases), test::CaseName());

}  // namespace
}  // namespace vov
