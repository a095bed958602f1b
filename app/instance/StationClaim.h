#pragma once

#include <chrono>

namespace vov {

class InstanceLock;

// What a start in a station folder turns out to be.
enum class StationClaim {
    Won,         // the station's VOV: it holds the lock and runs the widget
    HandedOver,  // a VOV already runs there and was asked to show its window
    Unanswered,  // a VOV runs there but did not take the request in time
};

// Takes the folder's lock, or asks the VOV that holds it to show its window. That VOV may
// still be starting, so a later start tries again for up to `patience`, and takes the lock
// itself if the other one ends meanwhile.
StationClaim ClaimStation(InstanceLock& lock, std::chrono::milliseconds patience);

}  // namespace vov
