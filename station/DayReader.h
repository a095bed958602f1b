#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "LogLayout.h"
#include "ReadableFile.h"
#include "StationDay.h"

namespace vov {

// How far back from a log's end the day is looked for: a logger writing every second fills
// a day with 30 MB. The bound keeps a log of garbage from holding the window up.
inline constexpr std::uint64_t DayReadLimit = 64ull * 1024 * 1024;

// The longest record the day takes; a longer line ends the records, as the limit does.
inline constexpr std::size_t LongestDayRecord = 1024 * 1024;

// A month's log opened afresh; null when it does not exist. Throws StationError when it
// cannot be opened.
using MonthLogOpener = std::function<std::unique_ptr<ReadableFile>(std::chrono::year_month)>;

// The logs of a folder, folder/LogFileName(month).
MonthLogOpener FolderLogs(std::filesystem::path folder);

// Reads the station's day (StationDay) from the month's log: once the last 24 hours,
// backwards from the log's end and into the previous month's log on the first day of a
// month, then only what the logger appends. The log followed is the month's of `today`, or
// while it does not exist or holds no record yet, the previous month's.
class DayReader final {
public:
    DayReader(MonthLogOpener open, std::string stationId);

    // Reads the day afresh. Throws StationError; the day is then as it was.
    void ReadAfresh(std::chrono::year_month_day today);

    // Takes what the logger appended since the last reading; reads afresh instead when the
    // log was cut or replaced, another month's log is to be followed, or the records appended
    // do not simply follow the day's (out of order, another form of date). Returns whether
    // anything was read. Throws StationError; the day is then as it was.
    bool ReadAppended(std::chrono::year_month_day today);

    const StationDay& Day() const { return Day_; }

private:
    // What following the log needs besides the day.
    struct Followed {
        std::chrono::year_month Month;
        LogLayout Layout;
        std::uint64_t End = 0;      // past the last record read
        char BeforeEnd = 0;         // the byte before End, the last record's LF, to see a log replaced
        // Records later appended can be taken one by one: the day read backwards stopped
        // where a later reading would stop too, and the times so far go forward.
        bool Extendable = false;
        std::size_t FromPrevious = 0;  // the oldest points came from the previous month's log
        bool DayFromPrevious = false;  // and some of the day's records too
    };

    // Takes one appended record into the day; false when only a reading afresh can.
    static bool Extend(StationDay& day, Followed& followed, const std::string& record);

    MonthLogOpener Open;
    std::string StationId;
    StationDay Day_;
    Followed Log;
    bool Read = false;
};

}  // namespace vov
