#pragma once

#include "ErrorDialog.h"
#include "TFormMeteo.h"

namespace vov {

class ShowRequestServer;
class VovApplication;

// Exit code after an error at start-up that the user chose to ignore.
inline constexpr int StartUpFailedExitCode = 217;

// Builds the window and runs the event loop until "Quitter"; returns the exit code.
// An error while building shows the error dialog and the event loop never runs.
// A later start's request shows the window as a click on the tray icon does, or brings
// to the front the dialog that is open (the first-start prompt, an error).
int RunWidget(VovApplication& app, FormServices services, const ErrorDialog& startUpDialog,
              ShowRequestServer* showRequests = nullptr);

}  // namespace vov
