#pragma once

#include <QDBusConnection>
#include <QSet>
#include <QString>

#include "AlertQueue.h"
#include "Notifier.h"

class QDBusMessage;
class QDBusServiceWatcher;

namespace vov {

// The freedesktop notification service on the session bus, called directly: it needs no
// tray (GNOME without its AppIndicator extension), and the alerts go with the normal
// urgency, which desktops show as a banner (Qt's tray messages send "low" for information,
// which GNOME puts away unseen). A click on the notification is its "default" action,
// offered where the server has actions; "Relevés repris" replaces the bubble of the
// "Relevés interrompus" it follows.
// The ids a service gives are its own: when another process takes the service's name (the
// service restarted), VOV forgets them, so that it never replaces, nor answers a click on,
// another program's notification. Alerts the service did not take are sent again as soon
// as a service is there.
class FreedesktopNotifier final : public Notifier {
    Q_OBJECT

public:
    explicit FreedesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    void Notify(const std::vector<Alert>& alerts) override;

private slots:
    // The server's signals; only this program's notifications, from the server that gave
    // their ids, matter.
    void ActionInvoked(uint id, const QString& action, const QDBusMessage& signal);
    void NotificationClosed(uint id, uint reason, const QDBusMessage& signal);

private:
    void SendNext();
    void Send(const QString& server, bool withActions);
    void ServerIs(const QString& server);
    void Shown(AlertKind kind, uint id);

    QDBusConnection Bus;
    QDBusServiceWatcher* Servers = nullptr;  // made with the first alert
    AlertQueue Pending;
    bool Sending = false;
    QString Server;      // the unique name of the service that gave the ids below
    QSet<uint> Ours;     // the notifications shown and not closed yet
    uint StoppedId = 0;  // the "Relevés interrompus" bubble, for "Relevés repris" to replace
};

}  // namespace vov
