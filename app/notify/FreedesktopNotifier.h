#pragma once

#include <QDBusConnection>
#include <QSet>
#include <QString>

#include "Notifier.h"

class QDBusPendingCallWatcher;

namespace vov {

// The freedesktop notification service on the session bus, called directly: it needs no
// tray (GNOME without its AppIndicator extension), and the alerts go with the normal
// urgency, which desktops show as a banner (Qt's tray messages send "low" for information,
// which GNOME puts away unseen). A click on the notification is its "default" action,
// offered where the server has actions; "Relevés repris" replaces the bubble of the
// "Relevés interrompus" it follows.
class FreedesktopNotifier final : public Notifier {
    Q_OBJECT

public:
    explicit FreedesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    void Notify(const Alert& alert) override;

private slots:
    // The server's signals; only this program's notifications matter.
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void Send(const Alert& alert, bool withActions);
    void Shown(AlertKind kind, uint id);

    QDBusConnection Bus;
    bool Listening = false;
    QSet<uint> Ours;     // the notifications shown and not closed yet
    uint StoppedId = 0;  // the "Relevés interrompus" bubble, for "Relevés repris" to replace
};

}  // namespace vov
