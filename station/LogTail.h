#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ReadableFile.h"
#include "StationReadings.h"

namespace vov {

// How many of a log's last records tell whether a transmitter's trouble lasts.
inline constexpr std::size_t TailRecordCount = 3;

// The end of a log as a check in the background reads it: when it was last written, its
// size and its last records, at a cost that does not depend on the log's size.
struct LogTail {
    std::filesystem::path File;  // the log read
    bool CurrentMonth = true;    // false: the previous month's, the month's not there yet
    FileTime LastWrite;
    std::uint64_t Size = 0;
    // The last records, oldest first, at most TailRecordCount; of each, only Time and the
    // transmitters' count and status texts are filled.
    std::vector<StationReadings> Records;
    std::string LastRecord;  // the newest record's bytes; empty without a record
};

// One open: the header lines, then the records after them (see ReadLastRecords).
// Throws StationError.
LogTail ReadLogTail(const ReadableFile& file, std::string_view stationId);

// folder/LogFileName(day), or while it does not exist (the first minutes of a month,
// before the logger has made it) the previous month's log. Throws StationError.
LogTail ReadStationTail(const std::filesystem::path& folder, std::chrono::year_month_day day,
                        std::string_view stationId);

}  // namespace vov
