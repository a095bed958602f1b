#include "LinuxTrayWatch.h"

namespace vov {

LinuxTrayWatch::LinuxTrayWatch(std::unique_ptr<HostAnswers> hosts, std::unique_ptr<XEmbedPresence> xembed,
                               std::chrono::milliseconds hostGrace)
    : Hosts(std::move(hosts)), XEmbed(std::move(xembed))
{
    HostGrace.setSingleShot(true);
    HostGrace.setInterval(hostGrace);
    connect(&HostGrace, &QTimer::timeout, this, [this] {
        GraceOver = true;
        Reconsider();
    });
    connect(Hosts.get(), &HostAnswers::Changed, this, &LinuxTrayWatch::Reconsider);
    connect(XEmbed.get(), &XEmbedPresence::Appeared, this, &LinuxTrayWatch::XEmbedTrayAppeared);
    XEmbedAtStartUp = XEmbed->Present();
    if (XEmbedAtStartUp)
        HostGrace.start();
    else
        XEmbed->WaitForTray();
    Reconsider();  // without a session bus, an X11 tray is offered at once
}

TrayKind LinuxTrayWatch::Offered() const
{
    return ChooseLinuxTray(Hosts->Answer(), {XEmbed->Present(), XEmbedAtStartUp, GraceOver});
}

bool LinuxTrayWatch::Present(TrayKind kind) const
{
    return (kind == TrayKind::StatusNotifier && Hosts->Answer() == HostAnswer::Host) ||
           (kind == TrayKind::XEmbed && XEmbed->Present());
}

void LinuxTrayWatch::XEmbedTrayAppeared()
{
    // Qt's own icon follows an XEmbed tray that goes and comes back, so one report does.
    if (!GraceOver && !HostGrace.isActive())
        HostGrace.start();
}

void LinuxTrayWatch::Reconsider()
{
    if (Offered() == TrayKind::None)
        return;
    // Qt takes it from here, and follows the tray it picked as it goes and comes back:
    // nothing more to look or wait for.
    XEmbed->StopWaiting();
    if (HostGrace.isActive()) {
        HostGrace.stop();
        GraceOver = true;
    }
    emit Appeared();
}

}  // namespace vov
