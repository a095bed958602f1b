/*
 * Turns whatever an event handler throws into a queued message, shown in one dialog at a time. The
 * outermost Report empties the queue, while a Report made from the open dialog's own loop only
 * adds to it.
 */
#include "ErrorBoundary.h"

#include <cstdlib>
#include <stdexcept>

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace vov {

ErrorBoundary::ErrorBoundary(ErrorDialog dialog, std::function<void()> abort)
    : Dialog(std::move(dialog)), Abort(std::move(abort))
{
}

void ErrorBoundary::Run(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        Report(std::current_exception());
    }
}

void ErrorBoundary::Report(std::exception_ptr error) noexcept
{
    const QString message = ErrorMessage(error);
    // A message already waiting is not queued again, so an error that keeps repeating behind the
    // dialog adds one entry.
    if (!Pending.contains(message))
        Pending.append(message);
    if (DialogOpen_)
        return;  // the open dialog's loop shows it once the user has answered
    DialogOpen_ = true;
    while (!Pending.isEmpty()) {
        const QString shown = Pending.takeFirst();
        ErrorChoice choice = ErrorChoice::Abort;
        try {
            choice = Dialog(shown);
        } catch (...) {
            // a dialog that cannot be shown leaves no choice but to stop
        }
        // Should Abort return, the emptied queue ends the loop without another dialog.
        if (choice == ErrorChoice::Abort) {
            Abort();
            Pending.clear();
        }
    }
    DialogOpen_ = false;
}

QString ErrorMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void KillProgram()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QSystemTrayIcon* icon : window->findChildren<QSystemTrayIcon*>())
            icon->hide();
    // Runs no destructors or exit handlers, hence the icons hidden beforehand.
    std::_Exit(0);
}

}  // namespace vov
