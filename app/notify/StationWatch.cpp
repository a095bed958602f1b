#include "StationWatch.h"

#include <algorithm>

#include <QFileInfo>

#include "Notifier.h"

namespace vov {

namespace {

// Timers take whole milliseconds in an int: a deadline further away is looked at on the
// way, with nothing to tell then.
constexpr std::chrono::milliseconds LongestWait = std::chrono::hours{24};

QString PathText(const std::filesystem::path& path)
{
    return QFileInfo(QString::fromStdU16String(path.generic_u16string())).absoluteFilePath();
}

}  // namespace

StationWatch::StationWatch(WatchServices services, std::string stationId, Notifier* notifier, QObject* parent)
    : QObject(parent), Services(std::move(services)), StationId(std::move(stationId)), Notices(notifier),
      Rules(Services.Now(), Services.Grace)
{
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);  // a coarse one may come minutes late on a long wait
    connect(&Timer, &QTimer::timeout, this, &StationWatch::Look);
    // Files the logger makes or replaces show in the folder; records added, in the log.
    Watcher.addPath(PathText(Services.Folder));
    connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &StationWatch::Look);
    connect(&Watcher, &QFileSystemWatcher::fileChanged, this, &StationWatch::Look);
    Look();
}

void StationWatch::Look() noexcept
{
    try {
        const std::optional<LogTail> tail = ReadTail();
        const Moment now = Services.Now();
        const std::vector<Alert> alerts = Rules.Look(now, tail);
        if (Notices)
            for (const Alert& alert : alerts)
                Notices->Notify(alert);
        Plan(now);
        const bool changed = tail.has_value() != Seen.has_value() ||
                             (tail && (tail->File != Seen->File || tail->Size != Seen->Size ||
                                       tail->LastWrite != Seen->LastWrite || tail->LastRecord != Seen->LastRecord));
        Seen = tail;
        if (changed)
            emit LogChanged();
    } catch (...) {
        // Nothing of a check in the background may reach the user as an error.
    }
}

std::optional<LogTail> StationWatch::ReadTail()
{
    try {
        LogTail tail = ReadStationTail(Services.Folder, Services.Today(), StationId);
        Watch(tail.File);
        return tail;
    } catch (...) {
        return std::nullopt;  // not a record
    }
}

void StationWatch::Watch(const std::filesystem::path& log)
{
    // A log replaced or removed leaves the watch, and the next month has a log of its own.
    const QString path = PathText(log);
    if (path == WatchedLog && Watcher.files().contains(path))
        return;
    if (!WatchedLog.isEmpty() && path != WatchedLog)
        Watcher.removePath(WatchedLog);
    WatchedLog = path;
    Watcher.addPath(path);
}

void StationWatch::Plan(Moment now)
{
    const std::optional<FileTime> next = Rules.NextLook();
    if (!next) {
        Timer.stop();
        return;
    }
    const auto wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*next - now.Wall),
                                 std::chrono::milliseconds{0}, LongestWait);
    Timer.start(wait);
}

std::chrono::seconds GraceForThisRun()
{
    bool set = false;
    const int seconds = qEnvironmentVariableIntValue("VOV_TEST_NOTIFY_GRACE_SECONDS", &set);
    return set && seconds >= 0 ? std::chrono::seconds{seconds} : std::chrono::seconds{LoggerGrace};
}

}  // namespace vov
