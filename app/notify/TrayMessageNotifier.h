#pragma once

#include "Notifier.h"

namespace vov {

class TTrayIcon;

// The tray icon's messages: on Windows the notification area's balloon, which Windows 10
// and 11 show as a notification under the program's description ("VOV", from vov.exe's
// version resource); on macOS a notification. A new message takes the place of the one
// shown, as "Relevés repris" should of "Relevés interrompus".
class TrayMessageNotifier final : public Notifier {
    Q_OBJECT

public:
    explicit TrayMessageNotifier(TTrayIcon& trayIcon, QObject* parent = nullptr);

    void Notify(const Alert& alert) override;

private:
    TTrayIcon& TrayIcon;
};

}  // namespace vov
