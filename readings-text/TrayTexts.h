#pragma once

#include <optional>
#include <string>

#include "ReadingsAge.h"
#include "StationReadings.h"

namespace vov {

// What the tray icon says of the readings, for those who put the temperature on it.

// The icon's hint, in UTF-8, with or without the temperature.
inline constexpr const char* TrayHint = "Station m\xC3\xA9t\xC3\xA9o";

// The longest whole number the icon shows ("-40", "102"): beyond, it could not be read.
inline constexpr std::size_t IconTemperatureMaxLength = 3;

// The logged temperature as the icon shows it: rounded to whole degrees as the grid
// rounds the humidity ("21.37" -> "21", "-0.4" -> "0", never "-0"). None when the log
// holds no finite number there (empty, "----", "nan") or when the whole number is longer
// than IconTemperatureMaxLength: the icon then shows the sun, never a made-up number.
std::optional<std::string> IconTemperature(const std::string& logged);

// The hint once the temperature is on the icon: "Station météo\n21.37°C à 14h35", the
// temperature as logged; for old readings a third line says how old (AgeSentence). Just
// TrayHint when the log holds no number there.
std::string TemperatureHint(const StationReadings& readings, const ReadingsAge& age);

}  // namespace vov
