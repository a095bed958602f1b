#pragma once

#include <string>

#include <QString>

#include "StationRendezvous.h"

namespace vov {

// A station on Windows: its VOV creates the named pipe "\\.\pipe\vov-KEY" as its first
// instance (which fails while anyone else has it, and which the system lets go when the
// process ends, however it ends), and answers the show request (ShowProtocol.h) on it.
// Pipe names are one name space for the whole machine, so the pipe admits its user only, and
// a later start talks to it only when the process behind it runs as the same user, never
// lets it impersonate it, and lets that process alone come to the foreground.
class PipeRendezvous final : public StationRendezvous {
public:
    explicit PipeRendezvous(const QString& stationKey);

    StationTake TryTake() override;
    ShowAnswer AskToShow(std::chrono::steady_clock::time_point deadline) override;

    const std::wstring& PipeName() const { return Name; }

private:
    std::wstring Name;
};

}  // namespace vov
