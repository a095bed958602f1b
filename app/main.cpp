#include <chrono>
#include <cstdio>
#include <filesystem>

#include <QDir>

#include "DisplayPlatform.h"
#include "InstanceLock.h"
#include "LoadReadings.h"
#include "ShowRequests.h"
#include "StartUp.h"
#include "StationClaim.h"
#include "StationIdDialog.h"
#include "VovApplication.h"

int main(int argc, char* argv[])
{
    // One VOV per station folder: a later start there shows the running one's window and
    // ends, before it opens a window, a tray icon or a prompt.
    vov::InstanceLock station(QDir::currentPath());
    switch (vov::ClaimStation(station, std::chrono::seconds{5})) {
    case vov::StationClaim::Won: break;
    case vov::StationClaim::HandedOver: return 0;
    case vov::StationClaim::Unanswered:
        std::fputs("vov: VOV already runs in this folder but does not answer\n", stderr);
        return 1;
    }

    vov::ChooseDisplayPlatform(argc, argv);
    vov::VovApplication app(argc, argv);
    vov::ShowRequestServer showRequests;
    if (!showRequests.Listen(station.ChannelName()))
        std::fputs("vov: cannot listen for later starts in this folder\n", stderr);
    vov::FormServices services;
    services.Folder = std::filesystem::path(".");  // the logs are where the program starts
    services.Today = vov::LocalToday;
    services.AskStationId = [&app] { return vov::AskStationId(app); };
    services.Errors = &app.Errors();
    services.RequestTerminate = [&app] { app.RequestTerminate(); };
    return vov::RunWidget(app, std::move(services), vov::ShowErrorDialog, &showRequests);
}
