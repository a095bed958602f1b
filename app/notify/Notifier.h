#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "AlertRules.h"

namespace vov {

class TTrayIcon;

// Shows alerts as the desktop's notifications, titled VOV with the sun. An alert is told
// once the desktop took it: while it cannot (its notification service is away, there is
// no tray yet), the alert is kept and told when it can. An alert made moot meanwhile (a
// stop, never shown, of a logger that writes again) is dropped.
class Notifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The alerts of one look, in order; none: a chance to tell what is kept.
    virtual void Notify(const std::vector<Alert>& alerts) = 0;

signals:
    // The user clicked one of the notifications shown (where the desktop lets one click).
    void Clicked();
};

// The desktop's own: the freedesktop notification service on the session bus (Linux and
// the BSDs), the tray icon's messages elsewhere (Windows' notifications, macOS').
std::unique_ptr<Notifier> DesktopNotifier(TTrayIcon& trayIcon);

}  // namespace vov
