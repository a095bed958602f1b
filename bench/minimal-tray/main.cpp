// The least a Qt 6 tray program can be: an application, a tray icon with an icon and a
// menu. The footprint of the widget is measured against it. With --window, a left click
// also shows a window of the widget's size at the widget's place with one line of text, as
// the widget's cells have: the yardstick for the time from a click to a painted window, and
// for the memory of a program that has drawn text (fonts, shaping) once.
#include <optional>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QScreen>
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

    std::optional<QLabel> window;
    if (QApplication::arguments().contains(QStringLiteral("--window"))) {
        window.emplace(QStringLiteral("Temp. : 21.37\u00B0C"));
        window->setWindowTitle(QStringLiteral("Minimal"));
        window->resize(220, 92);
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        window->move(desktop.x() + desktop.width() - 235, desktop.y() + 5);
        QObject::connect(&tray, &QSystemTrayIcon::activated, &app, [&window](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger)
                return;
            window->show();
            window->raise();
            window->activateWindow();
        });
    }
    tray.show();
    return QApplication::exec();
}
