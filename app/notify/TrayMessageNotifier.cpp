/*
 * Gathers alerts in a queue and shows them together as one tray message.
 */
#include "TrayMessageNotifier.h"

#include "AlertMessage.h"
#include "TTrayIcon.h"

namespace vov {

TrayMessageNotifier::TrayMessageNotifier(TTrayIcon& trayIcon, QObject* parent)
    : Notifier(parent), TrayIcon(trayIcon)
{
    connect(&TrayIcon, &TTrayIcon::messageClicked, this, &Notifier::Clicked);
}

void TrayMessageNotifier::Notify(const std::vector<Alert>& alerts)
{
    for (const Alert& alert : alerts)
        Pending.Add(alert);
    if (Pending.Empty())
        return;
    const AlertMessage message = OneMessage(Pending.All());
    // The queue is emptied only when the message was shown. Otherwise the next call, even one
    // without new alerts, tries again with the old ones included.
    if (TrayIcon.ShowMessage(QString::fromStdString(message.Title), QString::fromStdString(message.Text)))
        Pending.Clear();
}

std::unique_ptr<Notifier> DesktopNotifier(TTrayIcon& trayIcon)
{
    return std::make_unique<TrayMessageNotifier>(trayIcon);
}

}  // namespace vov
