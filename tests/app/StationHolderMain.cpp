// station_holder KEY [STARTS_FOR_MS]: takes the station KEY as a VOV does and says "held" (or
// "not held") on standard output. Without STARTS_FOR_MS it never answers and waits to be
// killed, as a VOV hung or ended by the task manager. With it, it is still starting for that
// many milliseconds, then answers later starts, saying "shown" for each, until killed.
#include <chrono>
#include <cstdio>
#include <thread>

#include <QCoreApplication>
#include <QString>

#include <windows.h>

#include "PipeRendezvous.h"

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3)
        return 2;
    vov::PipeRendezvous station(QString::fromLocal8Bit(argv[1]));
    const vov::StationTake take = station.TryTake();
    std::puts(take.Outcome == vov::StationTake::Taken ? "held" : "not held");
    std::fflush(stdout);
    if (argc == 2 || !take.Channel)
        ::Sleep(INFINITE);
    std::this_thread::sleep_for(std::chrono::milliseconds(QByteArray(argv[2]).toLongLong()));
    QCoreApplication app(argc, argv);
    take.Channel->Serve({[] { return true; }, [] {
                             std::puts("shown");
                             std::fflush(stdout);
                         }});
    return app.exec();
}
