/*
 * Keeps the icon, hint, menu and wish to be visible in its own fields, and hands them to a
 * QSystemTrayIcon made once a tray is offered while the icon is wanted. The setters store first
 * and forward only if that object exists, so what is set earlier is not lost. Both show() and the
 * Appeared signal lead to TrayAppeared(), which makes it.
 */
#include "TTrayIcon.h"

#include <QMenu>

namespace vov {

TTrayIcon::TTrayIcon(const QIcon& icon, std::shared_ptr<TrayAvailability> tray, QObject* parent)
    : QObject(parent), Tray(std::move(tray)), Icon(icon), MessageIcon(icon)
{
    connect(Tray.get(), &TrayAvailability::Appeared, this, &TTrayIcon::TrayAppeared);
}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::setIcon(const QIcon& icon)
{
    Icon = icon;
    if (Platform)
        Platform->setIcon(icon);
}

void TTrayIcon::setToolTip(const QString& tip)
{
    ToolTip = tip;
    if (Platform)
        Platform->setToolTip(tip);
}

void TTrayIcon::setContextMenu(QMenu* menu)
{
    Menu = menu;
    if (Platform)
        Platform->setContextMenu(menu);
}

void TTrayIcon::show()
{
    Visible = true;
    if (Platform)
        Platform->show();
    else
        TrayAppeared();
}

void TTrayIcon::hide()
{
    Visible = false;
    if (Platform)
        Platform->hide();
}

bool TTrayIcon::ShowMessage(const QString& title, const QString& text)
{
    // IsShown() is true only with a Platform, so the call below needs no null check of its own.
    if (!IsShown())
        return false;
    Platform->showMessage(title, text, MessageIcon);
    return true;
}

bool TTrayIcon::IsShown() const
{
    return Visible && Platform && Tray->Present(LivesIn);
}

void TTrayIcon::TrayAppeared()
{
    // Appeared can come again, as when a panel restarts: the icon already made is kept, and
    // LivesIn with it.
    if (Platform || !Visible)
        return;
    const TrayKind offered = Tray->Offered();
    if (offered == TrayKind::None)
        return;
    LivesIn = offered;
    Platform = new QSystemTrayIcon(Icon, this);
    Platform->setToolTip(ToolTip);
    Platform->setContextMenu(Menu);
    connect(Platform, &QSystemTrayIcon::activated, this, &TTrayIcon::activated);
    connect(Platform, &QSystemTrayIcon::messageClicked, this, &TTrayIcon::messageClicked);
    Platform->show();
}

}  // namespace vov
