#include "TrayMessageNotifier.h"

#include "TTrayIcon.h"

namespace vov {

TrayMessageNotifier::TrayMessageNotifier(TTrayIcon& trayIcon, QObject* parent)
    : Notifier(parent), TrayIcon(trayIcon)
{
    connect(&TrayIcon, &TTrayIcon::messageClicked, this, &Notifier::Clicked);
}

void TrayMessageNotifier::Notify(const Alert& alert)
{
    TrayIcon.ShowMessage(QString::fromStdString(alert.Title), QString::fromStdString(alert.Text));
}

std::unique_ptr<Notifier> DesktopNotifier(TTrayIcon& trayIcon)
{
    return std::make_unique<TrayMessageNotifier>(trayIcon);
}

}  // namespace vov
