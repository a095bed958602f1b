#include "LinuxTrayWatch.h"

namespace vov {

namespace {

// How long an X11 tray that appears waits for a StatusNotifier host. Desktops that offer
// both (Plasma, GNOME's extension) start them together, and the icon should then live in
// the host, the tray that hosts call Activate and read the menu of.
constexpr int HostGraceMilliseconds = 1000;

}  // namespace

LinuxTrayWatch::LinuxTrayWatch()
{
    HostGrace.setSingleShot(true);
    HostGrace.setInterval(HostGraceMilliseconds);
    connect(&HostGrace, &QTimer::timeout, this, &TrayAvailability::Appeared);
    connect(&Hosts, &StatusNotifierHosts::Appeared, this, [this] {
        // Qt then talks to the host for good: an X11 tray is of no more use.
        XEmbed.StopWaiting();
        HostGrace.stop();
        emit Appeared();
    });
    connect(&XEmbed, &XEmbedTray::Appeared, this, &LinuxTrayWatch::XEmbedTrayAppeared);
    if (!Present())
        XEmbed.WaitForTray();
}

bool LinuxTrayWatch::Present() const
{
    return Hosts.Present() || XEmbed.Present();
}

void LinuxTrayWatch::XEmbedTrayAppeared()
{
    // Qt's own icon follows an XEmbed tray that goes and comes back, so one report does.
    if (!Hosts.Present())
        HostGrace.start();
}

}  // namespace vov
