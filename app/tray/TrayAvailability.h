#pragma once

#include <memory>

#include <QObject>

namespace vov {

// Whether the desktop has a tray (notification area) that can show an icon.
class TrayAvailability : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks the desktop now.
    virtual bool Present() const = 0;

signals:
    // A tray came where there was none (a panel that starts after the program, or restarts).
    void Appeared();
};

// The desktop's own answer: on Linux, a StatusNotifier host on D-Bus or an XEmbed tray
// on X11, watched as they come and go; elsewhere Qt's tray is taken as always there
// (Windows' and macOS' are part of the desktop). Needs the application object.
std::unique_ptr<TrayAvailability> WatchDesktopTray();

}  // namespace vov
