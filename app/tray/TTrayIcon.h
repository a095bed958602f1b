#pragma once

#include <memory>

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include "TrayAvailability.h"

class QMenu;

namespace vov {

// The program's icon in the notification area, with the parts of QSystemTrayIcon that
// the window uses. Qt settles once per process, at its first tray call, which kind of
// tray it talks to (a StatusNotifier host on D-Bus, else an XEmbed tray), from what runs
// at that moment. So the QSystemTrayIcon is only created once the desktop offers a tray,
// a panel that starts after the program still gets the icon, and the icon lives for good
// in the kind of tray offered then.
class TTrayIcon final : public QObject {
    Q_OBJECT

public:
    TTrayIcon(const QIcon& icon, std::shared_ptr<TrayAvailability> tray, QObject* parent);
    ~TTrayIcon() override;

    void setIcon(const QIcon& icon);
    QIcon icon() const { return Icon; }
    void setToolTip(const QString& tip);
    QString toolTip() const { return ToolTip; }
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const { return Menu; }

    // Whether the program wants the icon shown, as QSystemTrayIcon::isVisible.
    void show();
    void hide();
    bool isVisible() const { return Visible; }

    // Whether a tray shows the icon now: wanted visible, and a tray of the kind that the
    // icon lives in is there (another kind could not show it).
    bool IsShown() const;

    // A message from the icon (a balloon, Windows' and macOS' notifications), where a tray
    // shows the icon; nothing elsewhere. Whether it was shown. It comes with the icon the
    // program started with, whatever the icon shows since.
    bool ShowMessage(const QString& title, const QString& text);

    // The Qt icon, once a tray was there; null before.
    QSystemTrayIcon* PlatformIcon() const { return Platform; }

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();

private:
    void TrayAppeared();

    std::shared_ptr<TrayAvailability> Tray;
    QSystemTrayIcon* Platform = nullptr;
    TrayKind LivesIn = TrayKind::None;  // the tray offered when Platform was made
    QIcon Icon;
    QIcon MessageIcon;
    QString ToolTip;
    QMenu* Menu = nullptr;
    bool Visible = false;
};

}  // namespace vov
