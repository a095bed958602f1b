#pragma once

#include <QDBusConnection>
#include <QTimer>

#include "HostAnswers.h"

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace vov {

// The StatusNotifier hosts on the session bus (the trays of KDE Plasma, of GNOME's
// AppIndicator extension, of waybar, ...), as their watcher service announces them:
// present while org.kde.StatusNotifierWatcher runs and says a host is registered.
class StatusNotifierHosts final : public HostAnswers {
    Q_OBJECT

public:
    explicit StatusNotifierHosts(QObject* parent = nullptr);

    // As last heard from the watcher. Asked at construction without waiting for the answer
    // (a watcher may be slow at a loaded login, the very moment the program starts), asked
    // again after a time-out or an error, a few times with growing patience, then kept up
    // to date by the watcher's signals and its coming and going.
    HostAnswer Answer() const override { return Last; }

private slots:
    void AskWatcher();  // afresh: the watcher came or signalled a change

private:
    void Ask();
    void Answered(const QDBusMessage& reply);
    void Update(HostAnswer answer);

    QDBusConnection Bus;
    QDBusPendingCallWatcher* Pending = nullptr;
    QTimer Retry;
    int Failures = 0;  // of the questions since the last answer
    HostAnswer Last = HostAnswer::Unknown;
};

}  // namespace vov
