#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ReadingsAge.h"
#include "StationReadings.h"

namespace vov {

// One JSON object on one line ending LF, for status bars (waybar's custom module with
// "return-type": "json", or any script through jq):
//   "text"     the temperature and the pressure arrow, "12.34°C ↗"
//   "tooltip"  the window's five rows, joined by LF (see RowWords; colours in French)
//   "class"    "ok"
// Old readings, given with their age, say so: "class" is "stale", and the tooltip's first
// line says how old they are (AgeSentence). The day's temperature, given as DaySentence
// says it, is the tooltip's last line.
std::string FormatJsonReport(const StationReadings& readings, const std::optional<ReadingsAge>& oldAge = {},
                             std::string_view dayTemperature = {});

// The same object for a failure: "text" "VOV ⚠", "tooltip" the message, "class" "error".
std::string FormatJsonError(std::string_view message);

// The short text of a status bar: the temperature as logged, "°C", and the trend arrow
// without its brackets.
std::string StatusBarText(const StationReadings& readings);

}  // namespace vov
