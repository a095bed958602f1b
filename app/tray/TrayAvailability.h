#pragma once

#include <memory>

#include <QObject>

namespace vov {

// The trays an icon can live in.
enum class TrayKind {
    None,
    StatusNotifier,  // a StatusNotifier host on D-Bus (KDE Plasma, GNOME's extension, waybar, ...)
    XEmbed,          // an XEmbed system tray on X11 (trayer, stalonetray, ...)
    Desktop,         // the desktop's own notification area (Windows, macOS)
};

// Which trays the desktop has to show an icon in.
class TrayAvailability : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The tray that an icon made now would live in, as Qt picks it when it makes its first
    // icon; None while there is none, or while it is not yet known which one it should be.
    virtual TrayKind Offered() const = 0;

    // Whether a tray of that kind is there now.
    virtual bool Present(TrayKind kind) const = 0;

signals:
    // A tray may be offered where there was none (a panel that starts after the program,
    // or restarts, or the end of a wait for a better tray).
    void Appeared();
};

// The desktop's own answer: on Linux (X11 and every Wayland platform), a StatusNotifier
// host on D-Bus or an XEmbed tray on X11, watched as they come and go; elsewhere Qt's tray
// is taken as always there (Windows' and macOS' are part of the desktop, and the platforms
// without a display are only tests). Needs the application object.
std::unique_ptr<TrayAvailability> WatchDesktopTray();

}  // namespace vov
