#pragma once

#include <chrono>
#include <memory>

#include "ShowChannel.h"

namespace vov {

// What taking the station gave.
struct StationTake {
    enum Result {
        Taken,        // this process holds the station now: Channel answers later starts
        Held,         // another process holds it
        Unavailable,  // it cannot be held at all here (no private folder, a broken bus, ...)
    };
    Result Outcome = Unavailable;
    std::unique_ptr<ShowChannel> Channel;
};

// How a request to be shown went.
enum class ShowAnswer {
    Shown,     // the VOV that holds the station answered that it shows itself
    NotNow,    // nobody holds the station any more, or its VOV is ending or busy: try again
    NoAnswer,  // its VOV took the request and did not answer before the deadline
    Starting,  // its VOV holds the station but answers nobody yet: it is still starting
    Foreign,   // what holds the station is not this user's program: it is never asked
};

// Where the VOVs of one station folder meet: the first start takes the station, later ones
// ask it to show itself. A station is held by a live process only: the system lets it go
// when that process ends, however it ends (killed, crashed, a power cut).
class StationRendezvous {
public:
    virtual ~StationRendezvous() = default;

    virtual StationTake TryTake() = 0;

    // Asks the VOV that holds the station to show itself; waits for its answer at most
    // until `deadline`.
    virtual ShowAnswer AskToShow(std::chrono::steady_clock::time_point deadline) = 0;
};

}  // namespace vov
