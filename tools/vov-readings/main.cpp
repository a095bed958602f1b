// vov-readings: the widget's values for one monthly log, as Name=value lines, as the
// window's rows, as JSON for status bars, or the day's lows and highs.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "CellsReport.h"
#include "DayReader.h"
#include "DayTexts.h"
#include "ExitStatus.h"
#include "JsonReport.h"
#include "LoadReadings.h"
#include "ReadingFields.h"
#include "ReadingsHelp.h"
#include "ReadingsOptions.h"
#include "ReadingsAge.h"
#include "ReadingsReport.h"
#include "StationError.h"
#include "StationId.h"
#include "StationReadings.h"
#include "UsageError.h"

namespace {

// Byte for byte: the values may hold any bytes the log holds.
bool Write(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

void WriteLine(std::FILE* stream, std::string_view text)
{
    Write(stream, text);
    Write(stream, "\n");
}

// A failure to read the files: the message on stderr, and for --json also as the object a
// status bar shows.
int Fail(const vov::ReadingsOptions& options, int status, const std::string& message,
         std::string_view stderrPrefix = {})
{
    if (options.Format == vov::ReadingsFormat::Json) {
        Write(stdout, vov::FormatJsonError(message));
    }
    WriteLine(stderr, std::string(stderrPrefix) + message);
    return status;
}

vov::StationDay ReadDay(const vov::ReadingsOptions& options, const std::string& stationId,
                        std::chrono::year_month_day today)
{
    vov::DayReader reader(vov::FolderLogs(options.Folder), stationId);
    reader.ReadAfresh(today);
    return reader.Day();
}

// The day's temperature for a status bar's tooltip; nothing when the day tells none.
std::string DayTemperature(const vov::ReadingsOptions& options, const std::string& stationId,
                           std::chrono::year_month_day today)
{
    try {
        const vov::DayExtremes extremes = ReadDay(options, stationId, today).Extremes;
        return extremes.TemperatureMin.Found() ? vov::DaySentence(extremes, vov::DayRow::Temperature) : "";
    } catch (const vov::StationError&) {
        return {};
    }
}

std::string Report(const vov::ReadingsOptions& options, const vov::StationReadings& readings,
                   const vov::ReadingsAge& age, const std::string& stationId, std::chrono::year_month_day today)
{
    // Another month's log is history, not the weather now: nothing in it is called old.
    const bool old = !options.Day && age.Stale();
    switch (options.Format) {
    case vov::ReadingsFormat::Cells: return vov::FormatCellsReport(readings);
    case vov::ReadingsFormat::Json:
        return vov::FormatJsonReport(readings, old ? std::optional(age) : std::nullopt,
                                     DayTemperature(options, stationId, today));
    case vov::ReadingsFormat::Fields:
    case vov::ReadingsFormat::Day: break;
    }
    return vov::FormatReadingsReport(vov::ListReadingFields(readings, age.Age));
}

std::string FolderName(const std::filesystem::path& folder)
{
    return folder == "." ? std::string("the working directory") : "\"" + folder.string() + "\"";
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // LF line ends on every platform, and no translation of the log's bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    vov::ReadingsOptions options;
    try {
        options = vov::ParseReadingsOptions({argv + (argc > 0 ? 1 : 0), argv + argc});
    } catch (const vov::UsageError& error) {
        WriteLine(stderr, std::string("vov-readings: ") + error.what());
        WriteLine(stderr, vov::ReadingsUsage);
        return vov::ExitUsage;
    }
    if (options.Help) {
        return Write(stdout, vov::ReadingsHelpText()) ? vov::ExitSuccess : vov::ExitFailure;
    }

    try {
        std::optional<std::string> stationId = options.StationId;
        if (!stationId) {
            stationId = vov::ReadExistingStationId(options.Folder);
        }
        if (!stationId) {
            return Fail(options, vov::ExitUsage,
                        std::string("no ") + vov::StationIdFileName + " in " + FolderName(options.Folder) +
                            "; give the station identifier with --id ID",
                        "vov-readings: ");
        }
        // What a cancelled first-start prompt stores: a file that names no station.
        if (stationId->empty()) {
            return Fail(options, vov::ExitUsage,
                        std::string(vov::StationIdFileName) + " in " + FolderName(options.Folder) +
                            " holds no station identifier; write it there or give it with --id ID",
                        "vov-readings: ");
        }
        const std::chrono::year_month_day today = options.Day.value_or(vov::LocalToday());
        std::string report;
        if (options.Format == vov::ReadingsFormat::Day) {
            report = vov::FormatReadingsReport(vov::ListDayFields(ReadDay(options, *stationId, today)));
        } else {
            vov::StationReadings readings;
            vov::FileTime lastWrite;
            vov::LoadReadings(options.Folder, today, *stationId, readings, lastWrite);
            const vov::ReadingsAge age = vov::JudgeAge(lastWrite, std::chrono::system_clock::now());
            report = Report(options, readings, age, *stationId, today);
        }
        if (!Write(stdout, report)) {
            WriteLine(stderr, "vov-readings: cannot write the output");
            return vov::ExitFailure;
        }
        return vov::ExitSuccess;
    } catch (const vov::StationError& error) {
        // The message alone, as the widget would show it.
        return Fail(options, vov::ExitFailure, error.what());
    } catch (const std::exception& error) {
        return Fail(options, vov::ExitFailure, error.what(), "vov-readings: ");
    }
}
