// station_holder KEY: takes the station KEY as a VOV does, says "held" (or "not held") on
// standard output, and waits to be killed, as a VOV ended by the task manager would be.
#include <cstdio>

#include <QString>

#include <windows.h>

#include "PipeRendezvous.h"

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    vov::PipeRendezvous station(QString::fromLocal8Bit(argv[1]));
    const vov::StationTake take = station.TryTake();
    std::puts(take.Outcome == vov::StationTake::Taken ? "held" : "not held");
    std::fflush(stdout);
    ::Sleep(INFINITE);
}
