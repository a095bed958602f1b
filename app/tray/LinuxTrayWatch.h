#pragma once

#include <QTimer>

#include "StatusNotifierHosts.h"
#include "TrayAvailability.h"
#include "XEmbedTray.h"

namespace vov {

// The trays of Linux desktops: a StatusNotifier host (any platform) or an XEmbed tray
// (X11 only), offered as ChooseLinuxTray says. Once a tray is offered, nothing wakes the
// program up any more but the desktop's own news.
class LinuxTrayWatch final : public TrayAvailability {
    Q_OBJECT

public:
    LinuxTrayWatch();

    TrayKind Offered() const override;
    bool Present(TrayKind kind) const override;

private:
    void XEmbedTrayAppeared();
    void Reconsider();

    StatusNotifierHosts Hosts;
    XEmbedTray XEmbed;
    QTimer HostGrace;
    bool XEmbedAtStartUp = false;
    bool GraceOver = false;
};

}  // namespace vov
