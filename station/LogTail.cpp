/*
 * Picks the log of the given day's month or of the month before, opens it, and gathers its state
 * and last records into a LogTail. ReadStationTail chooses and opens the file; ReadLogTail does
 * the reading through the ReadableFile interface, so it also works on bytes in memory.
 */
#include "LogTail.h"

#include <system_error>

#include "FirstLines.h"
#include "LastRecords.h"
#include "LoadReadings.h"
#include "LogFields.h"
#include "LogLayout.h"
#include "ReadOnlyFile.h"

namespace vov {

LogTail ReadLogTail(const ReadableFile& file, std::string_view stationId)
{
    LogTail tail;
    tail.LastWrite = file.LastWrite();
    tail.Size = file.Size();
    const LeadingLines header = ReadLeadingLines(file, 3);
    // Only the first and third header lines matter for the layout.
    const LogLayout layout = FindLayout(header.Lines[0], header.Lines[2], stationId);
    const std::vector<std::string> records = ReadLastRecords(file, header.End, TailRecordCount);
    for (const std::string& record : records) {
        StationReadings& readings = tail.Records.emplace_back();
        readings.Time = RecordTime(record);
        ReadTransmitters(SplitFields(record), layout, readings);
    }
    if (!records.empty()) {
        tail.LastRecord = records.back();
    }
    return tail;
}

LogTail ReadStationTail(const std::filesystem::path& folder, std::chrono::year_month_day day,
                        std::string_view stationId)
{
    std::filesystem::path log = folder / LogFileName(day);
    std::error_code unknown;
    // An error other than absence counts as present, so that opening the file reports it instead
    // of the previous month being read.
    const bool currentMonth = std::filesystem::exists(log, unknown) || unknown;
    if (!currentMonth) {
        // Month arithmetic carries into the year: January 2026 gives December 2025.
        const std::chrono::year_month previous =
            std::chrono::year_month(day.year(), day.month()) - std::chrono::months{1};
        log = folder / LogFileName(previous / 1);
    }
    ReadOnlyFile file(log);
    LogTail tail = ReadLogTail(file, stationId);
    file.Close();
    tail.File = log;
    tail.CurrentMonth = currentMonth;
    return tail;
}

}  // namespace vov
