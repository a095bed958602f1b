#pragma once

#include <memory>

#include <QObject>

#include "AlertRules.h"

namespace vov {

class TTrayIcon;

// Shows alerts as the desktop's notifications, titled VOV with the sun. Where the desktop
// has no notification service, shows nothing and says nothing.
class Notifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void Notify(const Alert& alert) = 0;

signals:
    // The user clicked one of the notifications shown (where the desktop lets one click).
    void Clicked();
};

// The desktop's own: the freedesktop notification service on the session bus (Linux and
// the BSDs), the tray icon's messages elsewhere (Windows' notifications, macOS').
std::unique_ptr<Notifier> DesktopNotifier(TTrayIcon& trayIcon);

}  // namespace vov
