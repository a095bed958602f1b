#pragma once

#include <string>

#include <QString>

#include "StationRendezvous.h"

namespace vov {

// A station on Windows, held in the user's own logon session. Its VOV owns the mutex
// "Local\vov-KEY" (which the system lets go when the process ends, however it ends), serves
// the show request (ShowProtocol.h) on a named pipe whose name is random, and publishes that
// name in the shared memory "Local\vov-KEY-pipe", marked once its event loop runs: until
// then later starts know it is starting. "Local\" is the session's own name space: a start in
// another session (a second Remote Desktop session of the same user) runs its own VOV. Pipe
// names are one name space for the whole machine, so nobody can guess this one, it admits
// its user only, and a later start talks to it only when the mutex, the shared memory and
// the pipe are all owned by the same user as itself; anything of another owner is Foreign:
// this start then runs alone, never waits for it.
class PipeRendezvous final : public StationRendezvous {
public:
    explicit PipeRendezvous(const QString& stationKey);

    StationTake TryTake() override;
    ShowAnswer AskToShow(std::chrono::steady_clock::time_point deadline) override;

    // "Local\vov-KEY" and "Local\vov-KEY-pipe".
    const std::wstring& MutexName() const { return Mutex; }
    const std::wstring& PublishedName() const { return Published; }

    // The pipe that the station's VOV serves, as a later start finds it; empty when none.
    std::wstring ServedPipe() const;

private:
    std::wstring Mutex;
    std::wstring Published;
};

}  // namespace vov
