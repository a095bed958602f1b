/*
 * Reads a log in two passes: the first three lines give the column layout, then the last line
 * gives the values, written straight into the caller's readings. The other overloads all end in
 * the one that takes an opener and a time. Nothing is rolled back, so a throw halfway leaves new
 * fields beside old ones.
 */
#include "LoadReadings.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "FirstLines.h"
#include "LastLine.h"
#include "LogFields.h"
#include "LogLayout.h"
#include "PressureTrend.h"
#include "ReadOnlyFile.h"

namespace vov {

std::string LogFileName(std::chrono::year_month_day day)
{
    const unsigned month = static_cast<unsigned>(day.month());
    // to_string does not pad: month 3 needs the zero to give "03", month 11 does not.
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
    // Both indexes exist even in an empty log, as ReadFirstLines returns exactly three lines,
    // blank where the file has none.
    const LogLayout layout = FindLayout(header[0], header[2], stationId);
    // Set before the log is opened again, so it changes even when reading the last line fails.
    readings.TransmitterCount = static_cast<int>(layout.Transmitters.size());

    std::string line;
    // Kept apart from lastWrite until the line is read and the reader closed, since either may
    // throw.
    FileTime lineWritten;
    {
        const std::unique_ptr<ReadableFile> reader = open();
        lineWritten = reader->LastWrite();
        line = ReadLastLine(*reader);
        reader->Close();
    }
    // From here on the readings come from this line: they are as old as the log says.
    lastWrite = lineWritten;

    readings.Time = RecordTime(line);

    // The fields are views into `line`, which must stay alive and unchanged until ReadTransmitters
    // is done.
    const std::vector<std::string_view> fields = SplitFields(line);
    ReadValues(fields, layout, readings);

    // Without a barometer column there is no trend to show, which is not an error.
    if (layout.Barometer) {
        // The field is both input and result, so this must come after ReadValues and run once per
        // reading.
        readings.PressureTrend = PressureTrendArrow(readings.PressureTrend);
    }

    ReadTransmitters(fields, layout, readings);
}

}  // namespace vov
