#include "TrayAvailability.h"

#include <QGuiApplication>

#if VOV_WATCH_LINUX_TRAYS
#include "LinuxTrayWatch.h"
#endif

namespace vov {

namespace {

// The platforms whose tray needs no watching: Qt's Windows and macOS trays are always
// there, and the platforms without any display (offscreen, minimal) are only tests.
class AlwaysPresentTray final : public TrayAvailability {
public:
    bool Present() const override { return true; }
};

}  // namespace

std::unique_ptr<TrayAvailability> WatchDesktopTray()
{
#if VOV_WATCH_LINUX_TRAYS
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform == QLatin1String("wayland"))
        return std::make_unique<LinuxTrayWatch>();
#endif
    return std::make_unique<AlwaysPresentTray>();
}

}  // namespace vov
