/*
 * Flattens a record or a day's extremes into ordered name and value pairs, which
 * FormatReadingsReport then prints. The order of the pushes is the order of the output, so moving
 * one changes what scripts read. Values are copied as text; only the transmitter count and the age
 * are converted from numbers here.
 */
#include "ReadingFields.h"

#include <algorithm>
#include <cstddef>

namespace vov {

std::vector<ReadingField> ListReadingFields(const StationReadings& readings, std::chrono::seconds age)
{
    // Entries above the count are stale, and the arrays hold no more than MaxTransmitters.
    const int count = std::clamp(readings.TransmitterCount, 0, MaxTransmitters);
    std::vector<ReadingField> fields{
        {"Temperature", readings.Temperature},
        {"Humidity", readings.Humidity},
        {"Rain1h", readings.Rain1h},
        {"WindSpeed", readings.WindSpeed},
        {"WindDirection", readings.WindDirection},
        {"Pressure", readings.Pressure},
        {"PressureTrend", readings.PressureTrend},
        {"Time", readings.Time},
        {"TransmitterCount", std::to_string(count)},
    };
    // Names count from 1, the arrays from 0: a count of 2 gives BatteryStatus1 from index 0 and
    // BatteryStatus2 from index 1.
    for (int k = 1; k <= count; ++k) {
        fields.push_back(
            {"BatteryStatus" + std::to_string(k), readings.BatteryStatus[static_cast<std::size_t>(k - 1)]});
    }
    // A second loop, so that all battery fields come before the first reception field.
    for (int k = 1; k <= count; ++k) {
        fields.push_back({"ReceptionStatus" + std::to_string(k),
                          readings.ReceptionStatus[static_cast<std::size_t>(k - 1)]});
    }
    fields.push_back({"AgeSeconds", std::to_string(age.count())});
    return fields;
}

std::vector<ReadingField> ListDayFields(const StationDay& day)
{
    const DayExtremes& x = day.Extremes;
    std::vector<ReadingField> fields{{"Day", day.Date}};
    // Adds two fields per extreme: "HumidityMin" is followed by "HumidityMinTime".
    const auto add = [&fields](const std::string& name, const DayExtreme& extreme) {
        fields.push_back({name, extreme.Value});
        fields.push_back({name + "Time", extreme.Time});
    };
    add("TemperatureMin", x.TemperatureMin);
    add("TemperatureMax", x.TemperatureMax);
    add("HumidityMin", x.HumidityMin);
    add("HumidityMax", x.HumidityMax);
    add("PressureMin", x.PressureMin);
    add("PressureMax", x.PressureMax);
    add("WindSpeedMax", x.WindSpeedMax);
    // Pushed directly because the direction shares the time of the highest wind speed and has none
    // of its own.
    fields.push_back({"WindDirectionAtMax", x.WindSpeedMax.Direction});
    add("Rain1hMax", x.Rain1hMax);
    return fields;
}

}  // namespace vov
