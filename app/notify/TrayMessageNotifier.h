#pragma once

#include "AlertQueue.h"
#include "Notifier.h"

namespace vov {

class TTrayIcon;

// The tray icon's messages: on Windows the notification area's balloon, which Windows 10
// and 11 show as a notification under the program's description ("VOV", from vov.exe's
// version resource); on macOS a notification. A new message takes the place of the one
// shown: what one look tells goes in one message (OneMessage), and "Relevés repris"
// takes the place of "Relevés interrompus" by itself. Kept while no tray shows the icon.
class TrayMessageNotifier final : public Notifier {
    Q_OBJECT

public:
    explicit TrayMessageNotifier(TTrayIcon& trayIcon, QObject* parent = nullptr);

    void Notify(const std::vector<Alert>& alerts) override;

private:
    TTrayIcon& TrayIcon;
    AlertQueue Pending;
};

}  // namespace vov
