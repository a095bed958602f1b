#pragma once

#include <string>
#include <vector>

#include "ColumnLayout.h"
#include "LogStamp.h"
#include "WeatherSample.h"

namespace vov {

// The three header lines: labels, units, sensor and transmitter names; each ends CR LF.
std::string FormatHeaderLines(const std::vector<LogColumn>& columns);

// One record, "YYYY-MM-DD HH:MM" first, fields separated by ";", ending CR LF.
std::string FormatDataLine(const std::vector<LogColumn>& columns, LogStamp stamp,
                           const WeatherSample& sample);

}  // namespace vov
