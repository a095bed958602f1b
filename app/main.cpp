#include <chrono>
#include <cstdio>
#include <filesystem>

#include <QDir>

#include "DisplayPlatform.h"
#include "LoadReadings.h"
#include "Notifier.h"
#include "StartUp.h"
#include "StationClaim.h"
#include "StationIdDialog.h"
#include "StationWatch.h"
#include "ToldStopFile.h"
#include "VovApplication.h"
#if VOV_GUARD_ATSPI
#include "AtSpiGuard.h"
#endif

int main(int argc, char* argv[])
{
    vov::ChooseDisplayPlatform(argc, argv);
    // One VOV per station folder and display. Claimed before the application object exists:
    // a later start only asks the running VOV to show itself, and opens nothing, writes nothing.
    const QString display = QString::fromStdString(vov::DisplayOfStart(argc, argv));
    vov::StationClaim station = vov::ClaimStation(QDir::currentPath(), display, std::chrono::seconds{5});
    if (station.Outcome == vov::StationClaim::HandedOver)
        return 0;
    if (!station.Note.empty())
        std::fprintf(stderr, "vov: %s\n", station.Note.c_str());

    vov::VovApplication app(argc, argv);
#if VOV_GUARD_ATSPI
    vov::GuardAccessibilityBus();
#endif
    if (station.Outcome == vov::StationClaim::Unanswered) {
        std::fputs("vov: VOV already runs in this folder but does not answer\n", stderr);
        vov::ShowStationUnanswered();
        return 1;
    }
    vov::FormServices services;
    services.Folder = std::filesystem::path(".");  // the logs are where the program starts
    services.Today = vov::LocalToday;
    services.AskStationId = [&app] { return vov::AskStationId(app); };
    services.Errors = &app.Errors();
    services.RequestTerminate = [&app] { app.RequestTerminate(); };
    vov::NoticeServices notices;
    notices.Notices = vov::DesktopNotifier;
    notices.Grace = vov::GraceForThisRun();
    notices.ToldStop = [](const std::string& stationId) { return vov::ToldStopPath(".", stationId); };
    notices.ClockChanges = true;
    return vov::RunWidget(app, std::move(services), vov::ShowErrorDialog, station.Channel.get(), std::move(notices));
}
