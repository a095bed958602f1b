#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <functional>
#include <memory>

#include "AlertRules.h"
#include "ErrorDialog.h"
#include "TFormMeteo.h"

namespace vov {

class Notifier;
class ShowChannel;
class TTrayIcon;
class VovApplication;

// How the station's alerts reach the user (see StationWatch): none when Notices is empty.
struct NoticeServices {
    std::function<std::unique_ptr<Notifier>(TTrayIcon&)> Notices;
    std::chrono::seconds Grace = LoggerGrace;
    // Where a stop told outlives the run (ToldStopPath); empty: it does not.
    std::function<std::filesystem::path(const std::string& stationId)> ToldStop;
    // Whether to listen to the system for wake-ups and clock changes (ClockChanges).
    bool ClockChanges = false;
};

// Exit code after an error at start-up that the user chose to ignore.
inline constexpr int StartUpFailedExitCode = 217;

// Builds the window and runs the event loop until "Quitter"; returns the exit code.
// An error while building shows the error dialog and the event loop never runs.
// A later start's request on `channel` shows the window as a click on the tray icon does, or
// brings to the front the dialog that is open (the first-start prompt, an error); the channel
// lets the station go as soon as the program is ending.
// Once the window is built, the log is watched in the background for the alerts, and a
// click on one shows the window as a click on the tray icon does.
int RunWidget(VovApplication& app, FormServices services, const ErrorDialog& startUpDialog,
              ShowChannel* channel = nullptr, NoticeServices notices = {});

// Tells the user that the VOV already running in this folder does not answer.
void ShowStationUnanswered();

}  // namespace vov
