#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "RecordStamp.h"
#include "StationReadings.h"

namespace vov {

// The quantities drawn over the last 24 hours, in the order the day window shows them.
enum class DayQuantity { Temperature, Humidity, Pressure, WindSpeed };
inline constexpr std::size_t DayQuantityCount = 4;

// A low or a high of the day.
struct DayExtreme {
    std::string Value;      // as the window shows it; empty when no record of the day has a number
    std::string Time;       // as the time cell writes it, "06h10"
    std::string Direction;  // the wind's direction at its highest (the wind's high only)
    double Compared = 0;    // the value shown, as a number: what is compared
    std::optional<RecordStamp> At;  // where it lies on the drawing, when its record lies there
    float Drawn = 0;                // and the logged value, which the line passes through

    bool Found() const { return !Value.empty(); }
};

// The lows and highs of the records of one day. Temperature and rain as logged; humidity,
// pressure and wind speed rounded as the grid rounds them, and compared so rounded.
struct DayExtremes {
    DayExtreme TemperatureMin, TemperatureMax;
    DayExtreme HumidityMin, HumidityMax;
    DayExtreme PressureMin, PressureMax;
    DayExtreme WindSpeedMax;
    DayExtreme Rain1hMax;  // of the rain over the last hour the logger writes
};

// Takes one more record of the day (its values as ReadValues gives them, its time text, its
// place on the drawing) into the lows and highs. Values that are no finite number are left
// out. `earlier`: the record comes before those taken so far (the log read backwards), so
// that of equal values the first in the log counts either way.
void TakeIntoExtremes(DayExtremes& extremes, const StationReadings& values, std::string_view time,
                      std::optional<RecordStamp> at, bool earlier);

// One record on the drawing: its time, and its values as logged, NaN where a value is no
// finite number (an empty field, "---").
struct DayPoint {
    RecordStamp At;
    std::array<float, DayQuantityCount> Values{};
};

DayPoint MakeDayPoint(RecordStamp at, const StationReadings& values);

// What the day window shows: the lows and highs of the day of the log's last record, and its
// last 24 hours to draw.
struct StationDay {
    // The last record's date as logged, its first ten bytes; empty when there is no record.
    std::string Date;
    // The dates read as day/month/year: the drawing holds the 24 hours up to the last record.
    // Otherwise it holds that record's day alone, its times on the day 1970-01-01.
    bool Dated = false;
    // The last record's time, where the drawing ends; none when it has no time HH:MM.
    std::optional<RecordStamp> End;
    // In the order of their times, the oldest first; a record without a time has no point.
    std::deque<DayPoint> Points;
    DayExtremes Extremes;
};

}  // namespace vov
