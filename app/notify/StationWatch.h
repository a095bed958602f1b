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

namespace vov {

class Notifier;

// What the watch needs from outside; tests hand it fakes.
struct WatchServices {
    std::filesystem::path Folder;  // where the logs are
    std::function<std::chrono::year_month_day()> Today;
    std::function<Moment()> Now = [] {
        return Moment{std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
    };
    std::chrono::seconds Grace = LoggerGrace;
};

// Watches the station's log in the background and has the notifier tell the user what
// AlertRules finds. Sleeps until the system says the log or its folder changed, or until
// the one timer it keeps at the rules' next deadline; each look reads the log's end only.
// A log that cannot be read is no record, never an error shown.
class StationWatch final : public QObject {
    Q_OBJECT

public:
    StationWatch(WatchServices services, std::string stationId, Notifier* notifier, QObject* parent = nullptr);

    // Reads the log's end now and tells what there is to tell.
    void Look() noexcept;

signals:
    // A look found the log changed: records added, another log (a new month's), or it
    // appeared or went away.
    void LogChanged();

private:
    std::optional<LogTail> ReadTail();
    void Watch(const std::filesystem::path& log);
    void Plan(Moment now);

    WatchServices Services;
    std::string StationId;
    Notifier* Notices;  // none: the watch only follows the log
    AlertRules Rules;
    QFileSystemWatcher Watcher;
    QTimer Timer;
    QString WatchedLog;
    std::optional<LogTail> Seen;  // at the last look
};

// The grace after a start or a wake-up, from VOV_TEST_NOTIFY_GRACE_SECONDS when the
// end-to-end tests set it, else LoggerGrace.
std::chrono::seconds GraceForThisRun();

}  // namespace vov
