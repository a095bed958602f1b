/*
 * Builds the error text and asks the user, in a modal message box, whether to go on or stop.
 */
#include "ErrorDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace vov {

QString ErrorDialogText(const QString& message)
{
    QString text = message;
    // Avoids a doubled full stop: "Failed" and "Failed." both give "Failed."
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral(
                      "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.");
}

ErrorChoice ShowErrorDialog(const QString& message)
{
    QMessageBox box(QMessageBox::Critical,
                    QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                    ErrorDialogText(message), QMessageBox::Ok | QMessageBox::Abort);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape answers OK, so dismissing the box never kills the program.
    box.setEscapeButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Abort ? ErrorChoice::Abort : ErrorChoice::Ignore;
}

}  // namespace vov
