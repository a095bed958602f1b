#pragma once

#include <string>
#include <vector>

#include "StationReadings.h"

namespace vov {

struct ReadingField {
    std::string Name;   // "Temperature", "BatteryStatus2", ...
    std::string Value;  // the record's bytes unchanged
};

// The record in report order: the values, Time, TransmitterCount, then the battery and
// the reception statuses of the counted transmitters only.
std::vector<ReadingField> ListReadingFields(const StationReadings& readings);

}  // namespace vov
