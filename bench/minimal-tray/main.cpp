// The least a Qt 6 tray program can be: an application, a tray icon with an icon and a
// menu. The footprint of the widget is measured against it.
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QMenu menu;
    QObject::connect(menu.addAction(QStringLiteral("Quitter")), &QAction::triggered, &app,
                     &QApplication::quit);
    QSystemTrayIcon tray(QIcon(QStringLiteral(":/minimal/sun-16.png")));
    tray.setContextMenu(&menu);
    tray.show();
    return QApplication::exec();
}
