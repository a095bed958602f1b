#pragma once

#include "ErrorDialog.h"
#include "TFormMeteo.h"

namespace vov {

class ShowChannel;
class VovApplication;

// Exit code after an error at start-up that the user chose to ignore.
inline constexpr int StartUpFailedExitCode = 217;

// Builds the window and runs the event loop until "Quitter"; returns the exit code.
// An error while building shows the error dialog and the event loop never runs.
// A later start's request on `channel` shows the window as a click on the tray icon does, or
// brings to the front the dialog that is open (the first-start prompt, an error); the channel
// lets the station go as soon as the program is ending.
int RunWidget(VovApplication& app, FormServices services, const ErrorDialog& startUpDialog,
              ShowChannel* channel = nullptr);

// Tells the user that the VOV already running in this folder does not answer.
void ShowStationUnanswered();

}  // namespace vov
