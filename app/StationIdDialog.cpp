#include "StationIdDialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QWindow>

#include "VovApplication.h"

namespace vov {

std::string AskStationId(VovApplication& app)
{
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Configuration"));
    dialog.setLabelText(QStringLiteral("Donnez le lsid de votre ISS :"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    // exec() would block every other window, the tray icon's included: run a loop of our own.
    dialog.setWindowModality(Qt::NonModal);
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is what is centred. Its margins are known once the native window exists
        // (on Windows; an X11 window manager tells them only once it shows the window).
        dialog.winId();
        const QMargins margins = dialog.windowHandle()->frameMargins();
        QRect frame = dialog.geometry().marginsAdded(margins);
        frame.moveCenter(screen->availableGeometry().center());
        dialog.setGeometry(frame.marginsRemoved(margins));
    }

    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&app, &VovApplication::TerminateRequested, &dialog, &QDialog::reject);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.isVisible())
        loop.exec();
    return dialog.result() == QDialog::Accepted ? dialog.textValue().toStdString() : std::string();
}

}  // namespace vov
