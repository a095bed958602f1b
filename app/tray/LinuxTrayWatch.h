#pragma once

#include <chrono>
#include <memory>

#include <QTimer>

#include "HostAnswers.h"
#include "TrayAvailability.h"
#include "XEmbedPresence.h"

namespace vov {

// The trays of Linux desktops: a StatusNotifier host (any platform) or an XEmbed tray
// (X11 only), offered as ChooseLinuxTray says. Once a tray is offered, nothing wakes the
// program up any more but the desktop's own news.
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
    void XEmbedTrayAppeared();
    void Reconsider();

    std::unique_ptr<HostAnswers> Hosts;
    std::unique_ptr<XEmbedPresence> XEmbed;
    QTimer HostGrace;
    bool XEmbedAtStartUp = false;
    bool GraceOver = false;
};

}  // namespace vov
