#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vov {

inline constexpr const char* ReadingsUsage =
    "usage: vov-readings [--dir DIR] [--date YYYY-MM-DD] [--id ID] [--cells | --json | --day]";

enum class ReadingsFormat {
    Fields,  // Name=value lines of the record
    Cells,   // the window's five rows
    Json,    // one JSON object for status bars
    Day,     // Name=value lines of the day's lows and highs
};

struct ReadingsOptions {
    std::filesystem::path Folder{"."};
    std::optional<std::chrono::year_month_day> Day;  // today when not given
    std::optional<std::string> StationId;            // ConfigConsole.txt when not given
    ReadingsFormat Format = ReadingsFormat::Fields;
    bool Help = false;
};

// The arguments after the program name. A repeated option keeps its last value, and the
// last of --cells, --json and --day chooses the format.
// Throws UsageError.
ReadingsOptions ParseReadingsOptions(std::vector<std::string> arguments);

}  // namespace vov
