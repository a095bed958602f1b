/*
 * Keeps a day's lows and highs up to date one record at a time, and turns a record into a point to
 * draw. Each value takes two paths: the text as shown is parsed and compared, while the logged
 * text gives the float that is drawn. The running state is the caller's DayExtremes, so the caller
 * tells with `earlier` on which side of the records already taken a new one lies.
 */
#include "StationDay.h"

#include <cmath>
#include <limits>

#include "DisplayRounding.h"
#include "LogNumber.h"

namespace vov {

namespace {

std::optional<double> FiniteNumber(const std::string& text)
{
    const std::optional<double> value = ParseLogNumber(text);
    // Infinity and NaN are refused like unreadable text: a NaN held as Compared would make every
    // later comparison false and could never be beaten.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

float Drawable(const std::string& logged)
{
    const std::optional<double> value = FiniteNumber(logged);
    const float drawn = value ? static_cast<float>(*value) : std::numeric_limits<float>::quiet_NaN();
    // Tested again after narrowing: a finite double beyond float's range, such as 1e39, must not
    // reach the drawing as infinity.
    return std::isfinite(drawn) ? drawn : std::numeric_limits<float>::quiet_NaN();
}

enum class Side { Low, High };

// The record's value, if a number, in one extreme: when it beats what is there, or equals it
// and comes first.
void Take(DayExtreme& extreme, Side side, const std::string& shown, const std::string& logged,
          std::string_view time, const std::optional<RecordStamp>& at, bool earlier,
          const std::string& direction = {})
{
    const std::optional<double> compared = FiniteNumber(shown);
    if (!compared)
        return;
    if (extreme.Found()) {
        const bool beats = side == Side::Low ? *compared < extreme.Compared : *compared > extreme.Compared;
        // With a low of 3.5 held, 3.2 replaces it either way; another 3.5 replaces it only when
        // `earlier` is true, bringing its own time, direction and place.
        if (!beats && !(earlier && *compared == extreme.Compared))
            return;
    }
    extreme.Value = shown;
    extreme.Time = time;
    extreme.Direction = direction;
    extreme.Compared = *compared;
    extreme.At = at;
    extreme.Drawn = Drawable(logged);
}

}  // namespace

void TakeIntoExtremes(DayExtremes& extremes, const StationReadings& values, std::string_view time,
                      std::optional<RecordStamp> at, bool earlier)
{
    const std::string humidity = DisplayRounded(values.Humidity);
    const std::string pressure = DisplayRounded(values.Pressure);
    const std::string wind = DisplayRounded(values.WindSpeed);
    Take(extremes.TemperatureMin, Side::Low, values.Temperature, values.Temperature, time, at, earlier);
    Take(extremes.TemperatureMax, Side::High, values.Temperature, values.Temperature, time, at, earlier);
    Take(extremes.HumidityMin, Side::Low, humidity, values.Humidity, time, at, earlier);
    Take(extremes.HumidityMax, Side::High, humidity, values.Humidity, time, at, earlier);
    Take(extremes.PressureMin, Side::Low, pressure, values.Pressure, time, at, earlier);
    Take(extremes.PressureMax, Side::High, pressure, values.Pressure, time, at, earlier);
    // The direction goes in with the speed, so the two come from the same record.
    Take(extremes.WindSpeedMax, Side::High, wind, values.WindSpeed, time, at, earlier, values.WindDirection);
    Take(extremes.Rain1hMax, Side::High, values.Rain1h, values.Rain1h, time, at, earlier);
}

DayPoint MakeDayPoint(RecordStamp at, const StationReadings& values)
{
    DayPoint point{at, {}};
    point.Values[static_cast<std::size_t>(DayQuantity::Temperature)] = Drawable(values.Temperature);
    point.Values[static_cast<std::size_t>(DayQuantity::Humidity)] = Drawable(values.Humidity);
    point.Values[static_cast<std::size_t>(DayQuantity::Pressure)] = Drawable(values.Pressure);
    point.Values[static_cast<std::size_t>(DayQuantity::WindSpeed)] = Drawable(values.WindSpeed);
    return point;
}

}  // namespace vov
