// vov-readings: the widget's values for one monthly log, as Name=value lines.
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
#include "ExitStatus.h"
#include "LoadReadings.h"
#include "ReadingFields.h"
#include "ReadingsHelp.h"
#include "ReadingsOptions.h"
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
            WriteLine(stderr, std::string("vov-readings: no ") + vov::StationIdFileName + " in " +
                                  FolderName(options.Folder) + "; give the station identifier with --id ID");
            return vov::ExitUsage;
        }
        vov::StationReadings readings;
        vov::LoadReadings(options.Folder, options.Day.value_or(vov::LocalToday()), *stationId, readings);
        const std::string report = options.Format == vov::ReadingsFormat::Cells
                                       ? vov::FormatCellsReport(readings)
                                       : vov::FormatReadingsReport(vov::ListReadingFields(readings));
        if (!Write(stdout, report)) {
            WriteLine(stderr, "vov-readings: cannot write the output");
            return vov::ExitFailure;
        }
        return vov::ExitSuccess;
    } catch (const vov::StationError& error) {
        // The message alone, as the widget would show it.
        WriteLine(stderr, error.what());
        return vov::ExitFailure;
    } catch (const std::exception& error) {
        WriteLine(stderr, std::string("vov-readings: ") + error.what());
        return vov::ExitFailure;
    }
}
