/*
 * Turns the log's header lines into column positions, then uses them to copy a record's fields
 * into a StationReadings as text. FindLayout comes first; its LogLayout goes to ReadValues and
 * ReadTransmitters with the split fields of a record. A missing column or a short record gives
 * empty text, not an error.
 */
#include "LogLayout.h"

#include "LogFields.h"

namespace vov {

namespace {

std::string Bytes(std::string_view line, std::size_t position, std::size_t length)
{
    // substr throws when the position lies past the end, so a short record gets an empty piece
    // here; RecordTime of an empty record is just "h".
    return std::string(position < line.size() ? line.substr(position, length) : std::string_view{});
}

}  // namespace

LogLayout FindLayout(std::string_view headerA, std::string_view headerC, std::string_view stationId)
{
    LogLayout layout;
    const std::vector<std::string_view> fields = SplitFields(headerA);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::string token = HeaderToken(fields[index]);
        // No break: the last matching field wins. A token has at most six bytes, so a longer
        // stationId never matches.
        if (token == stationId) {
            layout.Station = index;
        }
        if (token.starts_with("BARO")) {
            layout.Barometer = index;
        }
    }
    const std::vector<std::string_view> columns = SplitFields(headerC);
    for (std::size_t index = 0; index < columns.size() && layout.Transmitters.size() < MaxTransmitters; ++index) {
        if (HeaderToken(columns[index]) == "trans") {
            layout.Transmitters.push_back(index);
        }
    }
    return layout;
}

std::string RecordTime(std::string_view record)
{
    return Bytes(record, 11, 2) + "h" + Bytes(record, 14, 2);
}

void ReadValues(const std::vector<std::string_view>& fields, const LogLayout& layout, StationReadings& readings)
{
    const auto value = [&fields](std::optional<std::size_t> column, std::ptrdiff_t offset) {
        return RemoveSpaces(FieldAt(fields, column, offset));
    };
    // With Station at 5, the temperature comes from field 4 and the wind speed from field 22.
    readings.Temperature = value(layout.Station, -1);
    readings.Humidity = value(layout.Station, 0);
    readings.WindSpeed = value(layout.Station, 17);
    readings.WindDirection = value(layout.Station, 18);
    readings.Rain1h = value(layout.Station, 24);
    readings.Pressure = value(layout.Barometer, 0);
    readings.PressureTrend = value(layout.Barometer, 1);
}

void ReadTransmitters(const std::vector<std::string_view>& fields, const LogLayout& layout,
                      StationReadings& readings)
{
    const std::vector<std::size_t>& columns = layout.Transmitters;
    // The count comes from the header, so a record cut short still counts every transmitter found
    // there.
    readings.TransmitterCount = static_cast<int>(columns.size());
    for (std::size_t k = 0; k < columns.size(); ++k) {
        readings.BatteryStatus[k] = RemoveSpaces(FieldAt(fields, columns[k], 0));
        readings.ReceptionStatus[k] = RemoveSpaces(FieldAt(fields, columns[k], -1));
    }
}

}  // namespace vov
