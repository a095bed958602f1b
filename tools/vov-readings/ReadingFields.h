#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "StationDay.h"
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

// The day's lows and highs as the day window shows them: Day (the last record's date as
// logged), then each value and its time, the wind's direction at its highest; a value no
// record of the day has as a number is empty.
std::vector<ReadingField> ListDayFields(const StationDay& day);

}  // namespace vov
