/*
 * Keeps the program running without windows, hands exceptions that leave an event handler to the
 * error boundary, and holds a terminate flag beside quit(), which has no effect before the loop
 * runs.
 */
#include "VovApplication.h"

#include <QIcon>

namespace vov {

namespace {

QIcon SunIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/vov/sun-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

VovApplication::VovApplication(int& argc, char** argv)
    : QApplication(argc, argv), Errors_(ShowErrorDialog, KillProgram)
{
    setQuitOnLastWindowClosed(false);
    setWindowIcon(SunIcon());
    setDesktopFileName(QStringLiteral(VOV_APP_ID));
}

bool VovApplication::notify(QObject* receiver, QEvent* event)
{
    // The last line of defence: no exception may travel on through Qt's event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Errors_.Report(std::current_exception());
        return false;
    }
}

void VovApplication::RequestTerminate()
{
    // Set before the signal, so that a directly connected slot already finds Terminated() true.
    Terminated_ = true;
    emit TerminateRequested();
    quit();
}

int VovApplication::RunUntilTerminated()
{
    const int exitCode = Terminated_ ? 0 : exec();
    // Also set when the request came during exec(), so it is cleared on both paths.
    Terminated_ = false;
    return exitCode;
}

}  // namespace vov
