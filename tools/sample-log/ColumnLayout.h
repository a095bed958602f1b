#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quantity.h"

namespace vov {

// The widget shows at most ten transmitters.
inline constexpr int MaxLogTransmitters = 10;

struct LogColumn {
    Quantity What;
    int Transmitter = 0;  // 1 to N for Reception and Battery, else 0
    std::string HeaderA;  // sensor label; the humidity column carries the station identifier
    std::string HeaderB;  // unit
    std::string HeaderC;  // sensor or transmitter name
};

// The columns of a log for one station and `transmitters` radio transmitters, laid out
// as the widget expects: temperature right before the identifier's column, wind at +17
// and +18, rain over an hour at +24, "BARO" then the trend, "recep k" then "trans k".
// The identifier must have passed StationIdProblem.
std::vector<LogColumn> BuildColumnLayout(std::string_view stationId, int transmitters);

// Why the widget could not find `stationId` in such a log, or nothing when it can:
// a header token is at most six bytes without spaces, and no other label may share it.
std::optional<std::string> StationIdProblem(std::string_view stationId);

// A header field as the widget compares it: its first six bytes, spaces removed.
std::string LabelToken(std::string_view field);

}  // namespace vov
