#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ReadableFile.h"
#include "StationReadings.h"

namespace vov {

// "VOV_2026-03.txt" for any day of March 2026.
std::string LogFileName(std::chrono::year_month_day day);

// Today on the local calendar.
std::chrono::year_month_day LocalToday();

// Reads the header lines and the last line of folder/LogFileName(day) and overwrites
// the fields of `readings` it reaches. Throws StationError; what has been replaced
// by then depends on the step that failed.
void LoadReadings(const std::filesystem::path& folder, std::chrono::year_month_day day,
                  std::string_view stationId, StationReadings& readings);

// The same, and `lastWrite` receives the moment the log was last written, as the system
// gave it with the last line: set as soon as the values that come from that line start
// to be replaced, left as it was when the reader fails before.
void LoadReadings(const std::filesystem::path& folder, std::chrono::year_month_day day,
                  std::string_view stationId, StationReadings& readings, FileTime& lastWrite);

// Opens the month's log afresh: the reader opens it twice per run, for the header lines
// and then for the last line.
using LogOpener = std::function<std::unique_ptr<ReadableFile>()>;

// The same from the log that `open` gives: tests and the fuzzer hand it bytes in memory.
void LoadReadings(const LogOpener& open, std::string_view stationId, StationReadings& readings);
void LoadReadings(const LogOpener& open, std::string_view stationId, StationReadings& readings,
                  FileTime& lastWrite);

}  // namespace vov
