/*
 * Turns column layouts and weather samples into the semicolon-separated text of the log. Header
 * and data lines both go through JoinLine, which walks the column vector in order, so labels and
 * values line up as long as the caller passes the same layout to both. For data, FormatField picks
 * the sample member by the column's Quantity and sends numbers through Fixed, or per-transmitter
 * lists through Status.
 */
#include "LogFormat.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "ClockTime.h"
#include "Compass.h"
#include "IsoDate.h"

namespace vov {

namespace {

// Always "." as decimal separator, whatever the locale, and never "-0.0".
std::string Fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Rounds halves away from zero before printing: 2.25 at one decimal becomes 22.5, then 23, and
    // prints as 2.3.
    double rounded = std::round(value * scale) / scale;
    // Negative zero compares equal to zero, so the assignment drops its sign: -0.04 at one decimal
    // prints as 0.0.
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    // to_chars fails when the digits do not fit the buffer; the field then reads "0".
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

std::string Status(const std::vector<int>& statuses, int transmitter)
{
    // Transmitters count from 1. A number of 0 becomes -1 and, once unsigned, a huge index, so the
    // single bound test below covers both ends.
    const auto index = static_cast<std::size_t>(transmitter - 1);
    return index < statuses.size() ? std::to_string(statuses[index]) : std::string("0");
}

std::string FormatField(const LogColumn& column, LogStamp stamp, const WeatherSample& s)
{
    switch (column.What) {
    case Quantity::Stamp: {
        // Flooring to days gives the date, and what is left over is the time of day.
        const auto midnight = std::chrono::floor<std::chrono::days>(stamp);
        return FormatIsoDate(std::chrono::year_month_day{midnight}) + " " + FormatClockTime(stamp - midnight);
    }
    case Quantity::InsideTemperature: return Fixed(s.InsideTemperature, 1);
    case Quantity::InsideHumidity: return Fixed(s.InsideHumidity, 1);
    case Quantity::Temperature: return Fixed(s.Temperature, 2);
    case Quantity::Humidity: return Fixed(s.Humidity, 1);
    case Quantity::DewPoint: return Fixed(s.DewPoint, 1);
    case Quantity::HeatIndex: return Fixed(s.HeatIndex, 1);
    case Quantity::WindChill: return Fixed(s.WindChill, 1);
    case Quantity::Thsw: return Fixed(s.Thsw, 1);
    case Quantity::RainDay: return Fixed(s.RainDay, 1);
    case Quantity::RainRate: return Fixed(s.RainRate, 1);
    case Quantity::RainMonth: return Fixed(s.RainMonth, 1);
    case Quantity::RainYear: return Fixed(s.RainYear, 1);
    case Quantity::SolarRadiation: return Fixed(s.SolarRadiation, 0);
    case Quantity::SolarEnergy: return Fixed(s.SolarEnergy, 1);
    case Quantity::Uv: return Fixed(s.Uv, 1);
    case Quantity::UvDose: return Fixed(s.UvDose, 2);
    case Quantity::EvapotranspirationDay: return Fixed(s.EvapotranspirationDay, 2);
    case Quantity::Gust: return Fixed(s.Gust, 1);
    case Quantity::GustDirection: return std::string(CompassPoint(s.GustDirection));
    case Quantity::WindSpeed10Min: return Fixed(s.WindSpeed10Min, 1);
    case Quantity::WindSpeed: return Fixed(s.WindSpeed, 1);
    case Quantity::WindDirection: return std::string(CompassPoint(s.WindDirection));
    case Quantity::WindSpeed2Min: return Fixed(s.WindSpeed2Min, 1);
    case Quantity::WindRun: return Fixed(s.WindRun, 2);
    case Quantity::HeatingDegreeDays: return Fixed(s.HeatingDegreeDays, 3);
    case Quantity::CoolingDegreeDays: return Fixed(s.CoolingDegreeDays, 3);
    case Quantity::Rain15Min: return Fixed(s.Rain15Min, 1);
    case Quantity::Rain1h: return Fixed(s.Rain1h, 1);
    case Quantity::Rain24h: return Fixed(s.Rain24h, 1);
    case Quantity::Pressure: return Fixed(s.Pressure, 1);
    // The logger's mark for a trend it cannot compute yet.
    case Quantity::PressureTrend: return s.PressureTrend ? Fixed(*s.PressureTrend, 1) : "----";
    case Quantity::Reception: return Status(s.Reception, column.Transmitter);
    case Quantity::Battery: return Status(s.Battery, column.Transmitter);
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new Quantity has no case.
    return {};
}

template <typename Text>
std::string JoinLine(const std::vector<LogColumn>& columns, Text text)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The separator goes before every field but the first, so a line has no trailing
        // semicolon; an empty layout gives just CR LF.
        if (i > 0) {
            line += ';';
        }
        line += text(columns[i]);
    }
    return line + "\r\n";
}

}  // namespace

std::string FormatHeaderLines(const std::vector<LogColumn>& columns)
{
    return JoinLine(columns, [](const LogColumn& c) { return c.HeaderA; }) +
           JoinLine(columns, [](const LogColumn& c) { return c.HeaderB; }) +
           JoinLine(columns, [](const LogColumn& c) { return c.HeaderC; });
}

std::string FormatDataLine(const std::vector<LogColumn>& columns, LogStamp stamp, const WeatherSample& sample)
{
    return JoinLine(columns, [&](const LogColumn& c) { return FormatField(c, stamp, sample); });
}

}  // namespace vov
