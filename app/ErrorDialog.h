#pragma once

#include <functional>

#include <QString>

namespace vov {

enum class ErrorChoice { Ignore, Abort };  // the dialog's OK and Abort

// Shows an error message and returns the user's choice. Tests pass a scripted one.
using ErrorDialog = std::function<ErrorChoice(const QString& message)>;

// "Message." + an empty line + the two lines that explain OK and Abort.
QString ErrorDialogText(const QString& message);

// The standard error dialog: caption the program's file name without extension,
// buttons OK (the default) and Abort.
ErrorChoice ShowErrorDialog(const QString& message);

}  // namespace vov
