#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "AlertRules.h"
#include "FileStamp.h"

namespace vov {

class Notifier;

// What the watch needs from outside; tests hand it fakes.
// While the logger is said to have stopped, or the system does not report the log's
// changes, the log is looked at this often though nothing was reported.
inline constexpr std::chrono::minutes RecheckEvery{1};

struct WatchServices {
    std::filesystem::path Folder;  // where the logs are
    std::function<std::chrono::year_month_day()> Today;
    std::function<Moment()> Now = [] {
        return Moment{std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
    };
    std::chrono::seconds Grace = LoggerGrace;
    // How the alerts name the station; the folder's name when empty.
    std::string StationName;
    // Whether the system reports the changes made to the folder's files; none: as its file
    // system is known to (a network share or a FUSE mount may not).
    std::optional<bool> ChangesReported;
    // Where a stop told outlives this run (ToldStopFile); empty: it does not.
    std::filesystem::path ToldStop;
    std::chrono::milliseconds Recheck = RecheckEvery;
    // Tests: false stands for a share whose changes no report tells.
    bool ListenToReports = true;
};

// Watches the station's log in the background and has the notifier tell the user what
// AlertRules finds. Sleeps until the system says the log changed (or its folder, while the
// month's log is awaited), the computer woke up or its clock was set, or until the one
// timer it keeps at the next deadline. A change reported costs a look at the log's name,
// size and time; the log's end is read only when they changed. A log that cannot be read
// is no record, never an error shown.
class StationWatch final : public QObject {
    Q_OBJECT

public:
    // `notifier` may be null: the watch then only follows the log for the windows.
    StationWatch(WatchServices services, std::string stationId, Notifier* notifier, QObject* parent = nullptr);

    // The computer woke up or its clock was set (ClockChanges): the logger's grace starts
    // again, and the log is looked at now.
    void ClockChanged() noexcept;

signals:
    // A look found the log changed (records added, another log such as a new month's, a
    // log that appeared or went away), or the readings it holds just turned old.
    void LogChanged();

private:
    // Which logs a look reads, and what the system says of them.
    struct LogStamps {
        std::filesystem::path Current;  // this month's
        FileStamp CurrentStamp;
        FileStamp PreviousStamp;  // last month's, looked at while this month's is missing
        bool operator==(const LogStamps&) const = default;
    };

    void ChangeReported() noexcept;
    void TimerDue() noexcept;
    void Look(bool read) noexcept;
    LogStamps StampsNow() const;
    bool NeedsReading(const LogStamps& stamps) const;
    std::optional<LogTail> ReadTail();
    void Watch(const std::filesystem::path& log, const FileStamp& stamp);
    void FollowFolder();
    std::optional<FileTime> NextMonthAhead() const;
    void Plan(Moment now);
    void KeepStopTold();

    WatchServices Services;
    std::string StationId;
    Notifier* Notices;
    AlertRules Rules;
    QFileSystemWatcher Watcher;
    QTimer Timer;
    QString WatchedLog;
    FileStamp WatchedStamp;

    // What the last read found, and what the system said of the logs just before.
    bool ReadOnce = false;
    LogStamps ReadStamps;
    std::optional<LogTail> Tail;
    bool TailStale = false;
    int ReportsSinceRead = 0;
    bool ChangesUnreported = false;
    std::optional<std::string> StopKept;  // as ToldStop holds it
};

// The grace after a start or a wake-up, from VOV_TEST_NOTIFY_GRACE_SECONDS when the
// end-to-end tests set it, else LoggerGrace.
std::chrono::seconds GraceForThisRun();

}  // namespace vov
