/*
 * Picks the tray watch when the program runs, from Qt's platform name, where the Linux watch is
 * built in. The application object must exist by then.
 */
#include "TrayAvailability.h"

#include <QGuiApplication>

#include "DisplayPlatform.h"

#if VOV_WATCH_LINUX_TRAYS
#include "LinuxTrayWatch.h"
#include "StatusNotifierHosts.h"
#include "XEmbedTray.h"
#endif

namespace vov {

namespace {

// Emits no Appeared: its tray is offered from the start, so an icon can be made at the first
// show().
class AlwaysPresentTray final : public TrayAvailability {
public:
    TrayKind Offered() const override { return TrayKind::Desktop; }
    bool Present(TrayKind kind) const override { return kind == TrayKind::Desktop; }
};

}  // namespace

std::unique_ptr<TrayAvailability> WatchDesktopTray()
{
#if VOV_WATCH_LINUX_TRAYS
    // By name: offscreen, for one, also offers Qt's X11 interface, for its GLX.
    if (DisplayServerOf(QGuiApplication::platformName().toStdString()) != DisplayServer::Other)
        return std::make_unique<LinuxTrayWatch>(std::make_unique<StatusNotifierHosts>(),
                                                std::make_unique<XEmbedTray>());
#endif
    return std::make_unique<AlwaysPresentTray>();
}

}  // namespace vov
