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
    connect(XEmbed.get(), &XEmbedPresence::Changed, this, &LinuxTrayWatch::XEmbedTrayChanged);
    XEmbedAtStartUp = XEmbed->Present();
    if (XEmbedAtStartUp)
        HostGrace.start();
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

void LinuxTrayWatch::XEmbedTrayChanged()
{
    // A tray that comes may come with a panel whose host follows: it waits for one anew,
    // whatever the trays before it waited. One that goes ends its wait.
    XEmbedAtStartUp = false;
    GraceOver = false;
    if (XEmbed->Present())
        HostGrace.start();
    else
        HostGrace.stop();
    Reconsider();
}

void LinuxTrayWatch::Reconsider()
{
    if (Offered() == TrayKind::None)
        return;
    // A tray is offered: no more waiting for a host. The icon is made on the first such
    // news (the later ones find it made), and Qt's icon then follows its own tray.
    if (HostGrace.isActive()) {
        HostGrace.stop();
        GraceOver = true;
    }
    emit Appeared();
}

}  // namespace vov
