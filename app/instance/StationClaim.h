#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <QString>

#include "ShowChannel.h"

namespace vov {

class StationRendezvous;

// What a start in a station folder turns out to be.
struct StationClaim {
    enum Result {
        Runs,        // this start runs the widget; with a Channel unless it runs alone
        HandedOver,  // a VOV already runs there and answered that it shows its window
        Unanswered,  // a VOV runs there but did not answer in time
    };
    Result Outcome = Runs;
    std::unique_ptr<ShowChannel> Channel;  // Runs: null when later starts cannot find this one
    std::string Note;                      // why this start runs alone, if it does
};

// How long a later start waits for the VOV that holds its station.
struct ClaimPatience {
    // For the answer of a VOV that answers later starts: one that does not is stuck.
    std::chrono::milliseconds Answer{5000};
    // For a VOV that has taken the station and does not answer yet, as long as it is
    // starting: at a logon, its libraries scanned and its network drive reconnecting, that
    // may take long; a VOV hung before it ever answers is reported after that.
    std::chrono::milliseconds StartUp{60000};
};

// Takes the station, or asks the VOV that holds it to show its window. That VOV may still be
// starting or already ending, so a later start asks again within its patience, and takes
// the station itself as soon as the other one lets it go.
StationClaim ClaimStation(StationRendezvous& rendezvous, ClaimPatience patience);

// The same, for the station whose logs are in `folder` and whose window goes to `display`
// (DisplayOfStart), the way this platform meets: the session bus on Linux and the BSDs when
// there is one, the session's own names and a named pipe on Windows, else a lock and a
// socket in the user's private runtime folder.
StationClaim ClaimStation(const QString& folder, const QString& display, ClaimPatience patience);

}  // namespace vov
