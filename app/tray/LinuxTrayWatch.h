#pragma once

#include <chrono>
#include <memory>

#include <QTimer>

#include "HostAnswers.h"
#include "TrayAvailability.h"
#include "XEmbedPresence.h"

namespace vov {

// The trays of Linux desktops: a StatusNotifier host (any platform) or an XEmbed tray
// (X11 only), offered as ChooseLinuxTray says, and followed as they come and go for as
// long as the program runs, so that a panel that starts late or restarts, at any moment,
// gets the icon. Nothing wakes the program up but the desktop's own news and, after an
// X11 tray comes, its wait for a host.
class LinuxTrayWatch final : public TrayAvailability {
    Q_OBJECT

public:
    // hostGrace: how long an X11 tray waits for a StatusNotifier host to register, when
    // one may come.
    LinuxTrayWatch(std::unique_ptr<HostAnswers> hosts, std::unique_ptr<XEmbedPresence> xembed,
                   std::chrono::milliseconds hostGrace = std::chrono::seconds{1});

    TrayKind Offered() const override;
    bool Present(TrayKind kind) const override;

private:
    void XEmbedTrayChanged();
    void Reconsider();

    std::unique_ptr<HostAnswers> Hosts;
    std::unique_ptr<XEmbedPresence> XEmbed;
    QTimer HostGrace;
    bool XEmbedAtStartUp = false;  // the X11 tray there now was there at start-up
    bool GraceOver = false;        // the X11 tray there now has waited for a host
};

}  // namespace vov
