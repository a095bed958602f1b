#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "StationReadings.h"

namespace vov {

struct ReadingField {
    std::string Name;   // "Temperature", "BatteryStatus2", ...
    std::string Value;  // the record's bytes unchanged
};

// The record in report order: the values, Time, TransmitterCount, the battery and the
// reception statuses of the counted transmitters only, then AgeSeconds, the time since
// the log was last written.
std::vector<ReadingField> ListReadingFields(const StationReadings& readings, std::chrono::seconds age);

}  // namespace vov
