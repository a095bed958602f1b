#pragma once

#include <QTimer>

#include "StatusNotifierHosts.h"
#include "TrayAvailability.h"
#include "XEmbedTray.h"

namespace vov {

// The trays of Linux desktops: a StatusNotifier host (any platform) or an XEmbed tray
// (X11 only).
class LinuxTrayWatch final : public TrayAvailability {
    Q_OBJECT

public:
    LinuxTrayWatch();

    bool Present() const override;

private:
    void XEmbedTrayAppeared();

    StatusNotifierHosts Hosts;
    XEmbedTray XEmbed;
    QTimer HostGrace;
};

}  // namespace vov
