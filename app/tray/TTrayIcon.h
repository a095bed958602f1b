#pragma once

#include <memory>

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

class QMenu;

namespace vov {

class TrayAvailability;

// The program's icon in the notification area, with the parts of QSystemTrayIcon that
// the window uses. Qt settles once per process, at its first tray call, which kind of
// tray it talks to (a StatusNotifier host on D-Bus, else an XEmbed tray), from what runs
// at that moment. So the QSystemTrayIcon is only created once the desktop has a tray,
// and a panel that starts after the program still gets the icon.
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

    // Whether a tray shows the icon now: wanted visible, and the desktop has a tray.
    bool IsShown() const;

    // The Qt icon, once a tray was there; null before.
    QSystemTrayIcon* PlatformIcon() const { return Platform; }

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    void TrayAppeared();

    std::shared_ptr<TrayAvailability> Tray;
    QSystemTrayIcon* Platform = nullptr;
    QIcon Icon;
    QString ToolTip;
    QMenu* Menu = nullptr;
    bool Visible = false;
};

}  // namespace vov
