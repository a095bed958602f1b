#include "StartUp.h"

#include <memory>

#include <QApplication>
#include <QDialog>

#include "ShowRequests.h"
#include "VovApplication.h"

namespace vov {

namespace {

// The dialog that waits for the user, if any: an error, or the first-start prompt (which
// blocks no other window, so that the tray icon stays live).
QWidget* OpenDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(window) && window->isVisible())
            return window;
    return nullptr;
}

void BringToFront(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

int RunWidget(VovApplication& app, FormServices services, const ErrorDialog& startUpDialog,
              ShowRequestServer* showRequests)
{
    std::unique_ptr<TFormMeteo> form;
    const QObject whileRunning;
    if (showRequests) {
        QObject::connect(showRequests, &ShowRequestServer::ShowRequested, &whileRunning, [&form] {
            // A dialog blocks the window: it is what the user must see.
            if (QWidget* dialog = OpenDialog())
                BringToFront(dialog);
            else if (form)
                form->TrayIconClick();
        });
    }
    try {
        form = std::make_unique<TFormMeteo>(std::move(services));
    } catch (...) {
        // The half-built window is gone by now, and its tray icon with it.
        const ErrorChoice choice = startUpDialog(ErrorMessage(std::current_exception()));
        return choice == ErrorChoice::Ignore ? StartUpFailedExitCode : 0;
    }
    // Ends at once when "Quitter" was chosen while the window was being built.
    return app.RunUntilTerminated();
}

}  // namespace vov
