#include "LoadReadings.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "FirstLines.h"
#include "LastLine.h"
#include "LogFields.h"
#include "PressureTrend.h"
#include "ReadOnlyFile.h"

namespace vov {

namespace {

// Where the values lie in a data line, as found in the header lines.
struct Columns {
    std::optional<std::size_t> station;    // c: humidity; the suite's values around it
    std::optional<std::size_t> barometer;  // b: pressure, then its trend
};

Columns FindColumns(std::string_view headerA, std::string_view stationId)
{
    Columns columns;
    const std::vector<std::string_view> fields = SplitFields(headerA);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::string token = HeaderToken(fields[index]);
        if (token == stationId) {
            columns.station = index;
        }
        if (token.starts_with("BARO")) {
            columns.barometer = index;
        }
    }
    return columns;
}

// t(1) .. t(count): the battery column of each transmitter, at most MaxTransmitters.
std::vector<std::size_t> FindTransmitters(std::string_view headerC)
{
    std::vector<std::size_t> columns;
    const std::vector<std::string_view> fields = SplitFields(headerC);
    for (std::size_t index = 0; index < fields.size() && columns.size() < MaxTransmitters; ++index) {
        if (HeaderToken(fields[index]) == "trans") {
            columns.push_back(index);
        }
    }
    return columns;
}

std::string Bytes(std::string_view line, std::size_t position, std::size_t length)
{
    return std::string(position < line.size() ? line.substr(position, length) : std::string_view{});
}

}  // namespace

std::string LogFileName(std::chrono::year_month_day day)
{
    const unsigned month = static_cast<unsigned>(day.month());
    return "VOV_" + std::to_string(static_cast<int>(day.year())) + "-" + (month < 10 ? "0" : "") +
           std::to_string(month) + ".txt";
}

void LoadReadings(const std::filesystem::path& folder, std::chrono::year_month_day day,
                  std::string_view stationId, StationReadings& readings)
{
    FileTime unused;
    LoadReadings(folder, day, stationId, readings, unused);
}

void LoadReadings(const std::filesystem::path& folder, std::chrono::year_month_day day,
                  std::string_view stationId, StationReadings& readings, FileTime& lastWrite)
{
    const std::filesystem::path file = folder / LogFileName(day);
    LoadReadings([&file] { return std::make_unique<ReadOnlyFile>(file); }, stationId, readings, lastWrite);
}

void LoadReadings(const LogOpener& open, std::string_view stationId, StationReadings& readings)
{
    FileTime unused;
    LoadReadings(open, stationId, readings, unused);
}

void LoadReadings(const LogOpener& open, std::string_view stationId, StationReadings& readings,
                  FileTime& lastWrite)
{
    std::vector<std::string> header;
    {
        const std::unique_ptr<ReadableFile> reader = open();
        header = ReadFirstLines(*reader, 3);
        reader->Close();
    }
    const Columns columns = FindColumns(header[0], stationId);
    const std::vector<std::size_t> transmitters = FindTransmitters(header[2]);
    readings.TransmitterCount = static_cast<int>(transmitters.size());

    std::string line;
    FileTime lineWritten;
    {
        const std::unique_ptr<ReadableFile> reader = open();
        lineWritten = reader->LastWrite();
        line = ReadLastLine(*reader);
        reader->Close();
    }
    // From here on the readings come from this line: they are as old as the log says.
    lastWrite = lineWritten;

    readings.Time = Bytes(line, 11, 2) + "h" + Bytes(line, 14, 2);

    const std::vector<std::string_view> fields = SplitFields(line);
    const auto value = [&fields](std::optional<std::size_t> column, std::ptrdiff_t offset) {
        return RemoveSpaces(FieldAt(fields, column, offset));
    };
    readings.Temperature = value(columns.station, -1);
    readings.Humidity = value(columns.station, 0);
    readings.WindSpeed = value(columns.station, 17);
    readings.WindDirection = value(columns.station, 18);
    readings.Rain1h = value(columns.station, 24);
    readings.Pressure = value(columns.barometer, 0);
    readings.PressureTrend = value(columns.barometer, 1);

    // Without a barometer column there is no trend to show, which is not an error.
    if (columns.barometer) {
        readings.PressureTrend = PressureTrendArrow(readings.PressureTrend);
    }

    for (std::size_t k = 0; k < transmitters.size(); ++k) {
        readings.BatteryStatus[k] = value(transmitters[k], 0);
    }
    for (std::size_t k = 0; k < transmitters.size(); ++k) {
        readings.ReceptionStatus[k] = value(transmitters[k], -1);
    }
}

}  // namespace vov
