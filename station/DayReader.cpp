#include "DayReader.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "FileAccessError.h"
#include "FirstLines.h"
#include "LoadReadings.h"
#include "LogFields.h"
#include "ReadOnlyFile.h"
#include "RecordsBackward.h"
#include "StationError.h"

namespace vov {

namespace {

constexpr std::chrono::hours DayLength{24};

RecordStamp MonthStart(std::chrono::year_month month)
{
    return std::chrono::sys_days{month / 1};
}

std::chrono::year_month MonthOf(std::chrono::year_month_day day)
{
    return day.year() / day.month();
}

// Where a record lies on the drawing: its date and time, or its time alone on a day whose
// dates read otherwise.
std::optional<RecordStamp> PlaceOf(std::string_view record, bool dated)
{
    if (dated)
        return ReadRecordStamp(record);
    const std::optional<std::chrono::minutes> clock = ReadRecordClock(record);
    return clock ? std::optional(RecordStamp{} + *clock) : std::nullopt;
}

StationReadings ValuesOf(std::string_view record, const LogLayout& layout)
{
    StationReadings values;
    ReadValues(SplitFields(record), layout, values);
    return values;
}

// A log opened, with its layout and its records from the end.
struct OpenLog {
    std::unique_ptr<ReadableFile> File;
    LogLayout Layout;
    std::unique_ptr<RecordsBackward> Records;
};

OpenLog Begin(std::unique_ptr<ReadableFile> file, std::string_view stationId)
{
    const LeadingLines header = ReadLeadingLines(*file, 3);
    OpenLog log{std::move(file), FindLayout(header.Lines[0], header.Lines[2], stationId), nullptr};
    log.Records = std::make_unique<RecordsBackward>(*log.File, header.End, DayReadLimit, LongestDayRecord);
    return log;
}

// The records of the day and of the 24 hours, newest first, as far back as they go on.
class BackwardWalk {
public:
    explicit BackwardWalk(StationDay& day) : Day(day)
    {
        if (Day.Dated)
            WindowStart = *Day.End - DayLength;
    }

    // Takes the record; false when it lies outside both, which ends the walk.
    bool Take(const std::string& record, const LogLayout& layout)
    {
        const std::optional<RecordStamp> at = PlaceOf(record, Day.Dated);
        const bool ofDay = InDay && RecordDate(record) == Day.Date;
        InDay = ofDay;
        bool inWindow = at && Day.End && *at <= *Day.End;
        inWindow = inWindow && (Day.Dated ? *at >= WindowStart : ofDay);
        if (!ofDay && !inWindow) {
            TooOld = Day.Dated && at && *at < WindowStart;
            return false;
        }
        Forward = Forward && at && (!Newer || *at <= *Newer);
        Newer = at;
        const StationReadings values = ValuesOf(record, layout);
        if (ofDay) {
            TakeIntoExtremes(Day.Extremes, values, RecordTime(record), inWindow ? at : std::nullopt, true);
            ++DayRecords;
        }
        if (inWindow) {
            Day.Points.push_front(MakeDayPoint(*at, values));
            ++Points;
        }
        return true;
    }

    // Walks the log's records that follow `first` backwards; true when they ran out first.
    bool Walk(RecordsBackward& records, const LogLayout& layout)
    {
        while (std::optional<std::string> record = records.Previous()) {
            if (!Take(*record, layout))
                return false;
        }
        return true;
    }

    StationDay& Day;
    RecordStamp WindowStart{};
    bool InDay = true;
    bool Forward = true;  // every record taken has a time, and they go forward in the log
    std::optional<RecordStamp> Newer;
    bool TooOld = false;  // the walk ended at a record older than the 24 hours
    std::size_t Points = 0;
    std::size_t DayRecords = 0;
};

}  // namespace

MonthLogOpener FolderLogs(std::filesystem::path folder)
{
    return [folder = std::move(folder)](std::chrono::year_month month) -> std::unique_ptr<ReadableFile> {
        const std::filesystem::path log = folder / LogFileName(month / 1);
        std::error_code unknown;
        if (!std::filesystem::exists(log, unknown) && !unknown)
            return nullptr;
        return std::make_unique<ReadOnlyFile>(log);
    };
}

DayReader::DayReader(MonthLogOpener open, std::string stationId)
    : Open(std::move(open)), StationId(std::move(stationId))
{
}

void DayReader::ReadAfresh(std::chrono::year_month_day today)
{
    const std::chrono::year_month month = MonthOf(today);
    const std::chrono::year_month before = month - std::chrono::months{1};
    std::chrono::year_month followedMonth = month;
    std::unique_ptr<ReadableFile> file = Open(month);
    if (!file) {
        followedMonth = before;
        file = Open(before);
        if (!file)
            throw StationError("File not found");
    }
    OpenLog log = Begin(std::move(file), StationId);
    std::optional<std::string> last = log.Records->Previous();
    if (!last && followedMonth == month) {
        // The logger made the month's log and has written no record in it yet.
        if (std::unique_ptr<ReadableFile> previous = Open(before)) {
            log.File->Close();
            log = Begin(std::move(previous), StationId);
            followedMonth = before;
            last = log.Records->Previous();
        }
    }

    StationDay day;
    Followed followed;
    followed.Month = followedMonth;
    followed.Layout = log.Layout;
    followed.End = log.Records->RecordsEnd();
    if (followed.End > 0 && log.File->ReadAt(followed.End - 1, {&followed.BeforeEnd, 1}) != 1)
        throw DiskReadError();

    if (last) {
        day.Date = RecordDate(*last);
        const std::optional<RecordStamp> stamp = ReadRecordStamp(*last);
        day.Dated = stamp.has_value();
        day.End = PlaceOf(*last, day.Dated);
        BackwardWalk walk(day);
        walk.Take(*last, log.Layout);
        bool ranOut = walk.Walk(*log.Records, log.Layout);
        bool limited = ranOut && !log.Records->ReachedStart();
        // On the first day of a month the 24 hours began in the previous month's log.
        if (ranOut && !limited && day.Dated && walk.WindowStart < MonthStart(followedMonth)) {
            if (std::unique_ptr<ReadableFile> previous = Open(followedMonth - std::chrono::months{1})) {
                OpenLog earlier = Begin(std::move(previous), StationId);
                const std::size_t points = walk.Points;
                const std::size_t dayRecords = walk.DayRecords;
                ranOut = walk.Walk(*earlier.Records, earlier.Layout);
                limited = ranOut && !earlier.Records->ReachedStart();
                followed.FromPrevious = walk.Points - points;
                followed.DayFromPrevious = walk.DayRecords > dayRecords;
                earlier.File->Close();
            }
        }
        // A later reading would end where this one did: at the log's start, at a record older
        // than the 24 hours, or undated, at another day's record.
        followed.Extendable = walk.Forward && !limited && (ranOut || walk.TooOld || !day.Dated);
        // Out of order only when not extendable: then the order of their times.
        std::stable_sort(day.Points.begin(), day.Points.end(),
                         [](const DayPoint& a, const DayPoint& b) { return a.At < b.At; });
    }
    log.File->Close();
    Day_ = std::move(day);
    Log = std::move(followed);
    Read = true;
}

bool DayReader::ReadAppended(std::chrono::year_month_day today)
{
    if (!Read) {
        ReadAfresh(today);
        return true;
    }
    const std::chrono::year_month month = MonthOf(today);
    std::unique_ptr<ReadableFile> file = Open(month);
    if (month != Log.Month) {
        // The month's log came, or another month began: which log holds the day is for a
        // reading afresh to find out.
        if (file || Log.Month != month - std::chrono::months{1}) {
            ReadAfresh(today);
            return true;
        }
        file = Open(Log.Month);
    }
    if (!file)
        throw StationError("File not found");
    const std::uint64_t size = file->Size();
    if (size < Log.End || size - Log.End > DayReadLimit) {
        file->Close();
        ReadAfresh(today);
        return true;
    }
    if (size == Log.End) {
        file->Close();
        return false;
    }
    // From the byte before: the last record's LF, still there unless the log was replaced.
    const std::uint64_t from = Log.End > 0 ? Log.End - 1 : 0;
    std::string bytes(static_cast<std::size_t>(size - from), '\0');
    if (file->ReadAt(from, {bytes.data(), bytes.size()}) != bytes.size())
        throw DiskReadError();
    file->Close();
    std::string_view appended(bytes);
    if (Log.End > 0) {
        if (appended.front() != Log.BeforeEnd) {
            ReadAfresh(today);
            return true;
        }
        appended.remove_prefix(1);
    }
    const std::size_t lastBreak = appended.rfind('\n');
    if (lastBreak == std::string_view::npos)
        return false;  // a record being written

    // Taken into copies, so that a failure leaves the day as it was.
    StationDay day = Day_;
    Followed followed = Log;
    followed.End += lastBreak + 1;
    followed.BeforeEnd = '\n';
    bool taken = false;
    std::size_t start = 0;
    while (start <= lastBreak) {
        const std::size_t end = appended.find('\n', start);
        const std::string_view line = appended.substr(start, end - start);
        start = end + 1;
        std::string record;
        std::copy_if(line.begin(), line.end(), std::back_inserter(record), [](char byte) { return byte != '\r'; });
        if (record.empty())
            continue;
        // A line too long ends the records read backwards: only a reading afresh says the same.
        if (line.size() > LongestDayRecord || !Extend(day, followed, record)) {
            ReadAfresh(today);
            return true;
        }
        taken = true;
    }
    Day_ = std::move(day);
    Log = std::move(followed);
    return taken;
}

bool DayReader::Extend(StationDay& day, Followed& followed, const std::string& record)
{
    if (!followed.Extendable)
        return false;
    const std::string_view date = RecordDate(record);
    const bool newDay = date != day.Date;
    const std::optional<RecordStamp> stamp = ReadRecordStamp(record);
    // The form of the dates must stay, and the times go forward.
    if (stamp.has_value() != day.Dated)
        return false;
    const std::optional<RecordStamp> at = PlaceOf(record, day.Dated);
    if (!at || (*at < *day.End && (day.Dated || !newDay)))
        return false;
    // Once the 24 hours no longer reach into the previous month, its log is no longer read.
    const bool leavePrevious = day.Dated && followed.FromPrevious > 0 && *at - DayLength >= MonthStart(followed.Month);
    if (leavePrevious && followed.DayFromPrevious && !newDay)
        return false;

    const StationReadings values = ValuesOf(record, followed.Layout);
    if (newDay) {
        day.Date = date;
        day.Extremes = {};
        followed.DayFromPrevious = false;
        if (!day.Dated)
            day.Points.clear();
    }
    TakeIntoExtremes(day.Extremes, values, RecordTime(record), at, false);
    day.Points.push_back(MakeDayPoint(*at, values));
    day.End = at;
    if (day.Dated) {
        if (leavePrevious) {
            day.Points.erase(day.Points.begin(), day.Points.begin() + static_cast<std::ptrdiff_t>(followed.FromPrevious));
            followed.FromPrevious = 0;
        }
        while (day.Points.front().At < *at - DayLength) {
            day.Points.pop_front();
            followed.FromPrevious -= followed.FromPrevious > 0 ? 1 : 0;
        }
    }
    return true;
}

}  // namespace vov
