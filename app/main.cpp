#include <filesystem>

#include "DisplayPlatform.h"
#include "LoadReadings.h"
#include "StartUp.h"
#include "StationIdDialog.h"
#include "VovApplication.h"

int main(int argc, char* argv[])
{
    vov::ChooseDisplayPlatform(argc, argv);
    vov::VovApplication app(argc, argv);
    vov::FormServices services;
    services.Folder = std::filesystem::path(".");  // the logs are where the program starts
    services.Today = vov::LocalToday;
    services.AskStationId = [&app] { return vov::AskStationId(app); };
    services.Errors = &app.Errors();
    services.RequestTerminate = [&app] { app.RequestTerminate(); };
    return vov::RunWidget(app, std::move(services), vov::ShowErrorDialog);
}
