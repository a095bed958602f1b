#include "StationWatch.h"

#include <algorithm>
#include <ctime>

#include <QDir>
#include <QFileInfo>

#include "FolderChangeReports.h"
#include "LoadReadings.h"
#include "Notifier.h"
#include "ReadingsAge.h"
#include "ToldStopFile.h"

namespace vov {

namespace {

// Timers take whole milliseconds in an int: a deadline further away is looked at on the
// way, with nothing to tell then.
constexpr std::chrono::milliseconds LongestWait = std::chrono::hours{24};

// A change to the log older than this that no report announced: the system does not
// report them. (A report may come a moment after the change it tells of.)
constexpr std::chrono::seconds ReportDelay{5};

QString PathText(const std::filesystem::path& path)
{
    return QFileInfo(QString::fromStdU16String(path.generic_u16string())).absoluteFilePath();
}

// The station as its user knows it: the name of the folder its logs are in.
std::string FolderName(const std::filesystem::path& folder)
{
    const QString absolute = QDir::cleanPath(PathText(folder));
    const QString name = QFileInfo(absolute).fileName();
    return (name.isEmpty() ? QDir::toNativeSeparators(absolute) : name).toStdString();
}

std::filesystem::path PreviousMonthsLog(const std::filesystem::path& folder, std::chrono::year_month_day day)
{
    const std::chrono::year_month previous = std::chrono::year_month(day.year(), day.month()) - std::chrono::months{1};
    return folder / LogFileName(previous / 1);
}

bool Differ(const std::optional<LogTail>& before, const std::optional<LogTail>& after)
{
    if (before.has_value() != after.has_value())
        return true;
    return after && (after->File != before->File || after->Size != before->Size ||
                     after->LastWrite != before->LastWrite || after->LastRecord != before->LastRecord);
}

std::optional<FileTime> Earliest(std::optional<FileTime> next, FileTime candidate)
{
    return next ? std::min(*next, candidate) : candidate;
}

}  // namespace

StationWatch::StationWatch(WatchServices services, std::string stationId, Notifier* notifier, QObject* parent)
    : QObject(parent), Services(std::move(services)), StationId(std::move(stationId)), Notices(notifier),
      Rules(Services.Now(), Services.Grace)
{
    if (Services.StationName.empty())
        Services.StationName = FolderName(Services.Folder);
    ChangesUnreported = Services.ChangesReported ? !*Services.ChangesReported
                                                 : !FolderReportsChanges(Services.Folder);
    if (!Services.ToldStop.empty()) {
        StopKept = ToldStopFile(Services.ToldStop).Load();
        if (StopKept)
            Rules.RestoreStop(*StopKept);
    }
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);  // a coarse one may come minutes late on a long wait
    connect(&Timer, &QTimer::timeout, this, &StationWatch::TimerDue);
    // Records added show in the log, a log replaced or removed too; the folder is watched
    // only while a log is awaited (see FollowFolder).
    if (Services.ListenToReports) {
        connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &StationWatch::ChangeReported);
        connect(&Watcher, &QFileSystemWatcher::fileChanged, this, &StationWatch::ChangeReported);
    }
    Look(true);
}

void StationWatch::ClockChanged() noexcept
{
    try {
        Rules.Woke(Services.Now());
    } catch (...) {
        // Nothing of a check in the background may reach the user as an error.
    }
    Look(true);
}

void StationWatch::ChangeReported() noexcept
{
    ++ReportsSinceRead;
    bool read = true;
    try {
        // Loggers rewrite other files of the folder every few seconds: those cost this. A
        // log replaced leaves the watch once its old file is gone: watched again, and read.
        read = NeedsReading(StampsNow()) || (!WatchedLog.isEmpty() && !Watcher.files().contains(WatchedLog));
    } catch (...) {
    }
    if (read)
        Look(true);
}

void StationWatch::TimerDue() noexcept
{
    bool changed = true;
    try {
        const LogStamps stamps = StampsNow();
        changed = NeedsReading(stamps);
        if (changed && ReadOnce && ReportsSinceRead == 0) {
            const FileStamp& log = stamps.CurrentStamp.Exists ? stamps.CurrentStamp : stamps.PreviousStamp;
            if (log.Exists && Services.Now().Wall - log.LastWrite > ReportDelay)
                ChangesUnreported = true;  // for good: this costs a look at the log a minute
        }
    } catch (...) {
    }
    Look(changed);
}

void StationWatch::Look(bool read) noexcept
{
    try {
        bool changed = false;
        if (read) {
            ReadStamps = StampsNow();
            ReportsSinceRead = 0;
            std::optional<LogTail> tail = ReadTail();
            changed = Differ(Tail, tail);  // the first too: the window read before the watch began
            Tail = std::move(tail);
            ReadOnce = true;
            FollowFolder();
        }
        const Moment now = Services.Now();
        std::vector<Alert> alerts = Rules.Look(now, Tail);
        for (Alert& alert : alerts)
            alert.Station = Services.StationName;
        if (Notices)
            Notices->Notify(alerts);  // also delivers what could not be delivered before
        KeepStopTold();
        const bool stale = Tail && JudgeAge(Tail->LastWrite, now.Wall).Stale();
        changed = changed || stale != TailStale;
        TailStale = stale;
        Plan(now);
        if (changed)
            emit LogChanged();
    } catch (...) {
        // Nothing of a check in the background may reach the user as an error.
    }
}

bool StationWatch::NeedsReading(const LogStamps& stamps) const
{
    if (!ReadOnce || stamps != ReadStamps)
        return true;
    // A log there that could not be read may have been locked for a moment.
    return !Tail && (stamps.CurrentStamp.Exists || stamps.PreviousStamp.Exists);
}

StationWatch::LogStamps StationWatch::StampsNow() const
{
    const std::chrono::year_month_day today = Services.Today();
    LogStamps stamps;
    stamps.Current = Services.Folder / LogFileName(today);
    stamps.CurrentStamp = StampOf(stamps.Current);
    if (!stamps.CurrentStamp.Exists)
        stamps.PreviousStamp = StampOf(PreviousMonthsLog(Services.Folder, today));
    return stamps;
}

std::optional<LogTail> StationWatch::ReadTail()
{
    try {
        LogTail tail = ReadStationTail(Services.Folder, Services.Today(), StationId);
        Watch(tail.File, tail.CurrentMonth ? ReadStamps.CurrentStamp : ReadStamps.PreviousStamp);
        return tail;
    } catch (...) {
        return std::nullopt;  // not a record
    }
}

void StationWatch::Watch(const std::filesystem::path& log, const FileStamp& stamp)
{
    // A log replaced, even while the logger still holds the old file, is another file to
    // watch; the next month has a log of its own.
    const QString path = PathText(log);
    const bool sameFile = stamp.Device == WatchedStamp.Device && stamp.Identity == WatchedStamp.Identity;
    if (path == WatchedLog && sameFile && Watcher.files().contains(path))
        return;
    if (!WatchedLog.isEmpty())
        Watcher.removePath(WatchedLog);
    WatchedLog = path;
    WatchedStamp = stamp;
    Watcher.addPath(path);
}

void StationWatch::FollowFolder()
{
    // Other files of the folder change every few seconds with some loggers: the folder is
    // listened to only while this month's log is awaited, from the month's first moment.
    const bool awaited = !ReadStamps.CurrentStamp.Exists || !NextMonthAhead();
    const QString folder = PathText(Services.Folder);
    if (awaited && !Watcher.directories().contains(folder))
        Watcher.addPath(folder);
    else if (!awaited && Watcher.directories().contains(folder))
        Watcher.removePath(folder);
}

std::optional<FileTime> StationWatch::NextMonthAhead() const
{
    // The first moment of next month on the local calendar; none when the calendar and the
    // clock disagree (it has come already).
    const std::chrono::year_month_day today = Services.Today();
    std::tm local{};
    local.tm_year = static_cast<int>(today.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(today.month()));  // January is 0: next month
    local.tm_mday = 1;
    local.tm_isdst = -1;
    const std::time_t start = std::mktime(&local);
    if (start == static_cast<std::time_t>(-1))
        return std::nullopt;
    const FileTime moment = std::chrono::system_clock::from_time_t(start);
    if (moment <= Services.Now().Wall)
        return std::nullopt;
    return moment;
}

void StationWatch::Plan(Moment now)
{
    std::optional<FileTime> next = Rules.NextLook();
    // The windows show old readings as old from their very moment.
    if (Tail && !TailStale)
        next = Earliest(next, Tail->LastWrite + StaleAfter + std::chrono::seconds{1});
    // A stop told ends with a record, which a share may never report.
    if (Rules.StopTold() || ChangesUnreported)
        next = Earliest(next, now.Wall + Services.Recheck);
    // Next month's log is awaited from next month's first moment.
    if (const std::optional<FileTime> month = NextMonthAhead())
        next = Earliest(next, *month);
    if (!next) {
        Timer.stop();
        return;
    }
    const auto wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*next - now.Wall),
                                 std::chrono::milliseconds{0}, LongestWait);
    Timer.start(wait);
}

void StationWatch::KeepStopTold()
{
    if (Services.ToldStop.empty())
        return;
    const std::optional<std::string> told = Rules.StopTold();
    if (told == StopKept)
        return;
    try {
        ToldStopFile(Services.ToldStop).Save(told);
        StopKept = told;
    } catch (...) {
        // A state folder that cannot be written: tried again at the next look.
    }
}

std::chrono::seconds GraceForThisRun()
{
    bool set = false;
    const int seconds = qEnvironmentVariableIntValue("VOV_TEST_NOTIFY_GRACE_SECONDS", &set);
    return set && seconds >= 0 ? std::chrono::seconds{seconds} : std::chrono::seconds{LoggerGrace};
}

}  // namespace vov
