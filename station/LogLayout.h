#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StationReadings.h"

namespace vov {

// Where the values lie in a record, as the log's header lines say.
struct LogLayout {
    std::optional<std::size_t> Station;    // the suite's humidity; its other values around it
    std::optional<std::size_t> Barometer;  // the pressure, then its trend
    std::vector<std::size_t> Transmitters; // each one's battery column, at most MaxTransmitters
};

// From header A (the station identifier, BARO) and header C (a "trans" per transmitter).
LogLayout FindLayout(std::string_view headerA, std::string_view headerC, std::string_view stationId);

// The time of a record, "14h35", from its bytes 12 to 16 ("2026-03-14 14:35;...").
std::string RecordTime(std::string_view record);

// Sets a record's values from its fields, each with its spaces removed: the temperature,
// humidity, wind speed and direction, rain over the last hour, pressure, and the trend as
// logged (its text, not yet an arrow).
void ReadValues(const std::vector<std::string_view>& fields, const LogLayout& layout, StationReadings& readings);

// Sets the transmitters' count and their battery and reception texts from a record's fields.
void ReadTransmitters(const std::vector<std::string_view>& fields, const LogLayout& layout,
                      StationReadings& readings);

}  // namespace vov
