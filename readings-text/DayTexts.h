#pragma once

#include <string>

#include "StationDay.h"

namespace vov {

// What the day window says of the day's lows and highs, in French with the grid's units:
// shared by the window, its accessible texts and vov-readings.

// The rows of lows and highs, in the order the window shows them.
enum class DayRow { Temperature, Humidity, Pressure, WindSpeed, Rain1h };
inline constexpr int DayRowCount = 5;

// "Température", "Humidité", "Pression", "Vent", "Pluie 1h".
std::string DayLabel(DayRow row);

// "Min 8.2°C à 06h10"; empty for a row without a low (the wind, the rain) or without a
// number that day.
std::string LowText(const DayExtremes& extremes, DayRow row);

// "Max 21.4°C à 14h35", "Max 25 km/h (NNO) à 15h20"; empty without a number that day.
std::string HighText(const DayExtremes& extremes, DayRow row);

// What a screen reader says of a row: "Température : min 8.2°C à 06h10, max 21.4°C à 14h35",
// "Vent : max 25 km/h (NNO) à 15h20", "Humidité : aucune valeur".
std::string DaySentence(const DayExtremes& extremes, DayRow row);

}  // namespace vov
