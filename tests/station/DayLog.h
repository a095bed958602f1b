#pragma once

#include <string>
#include <string_view>

namespace vov::test {

// Logs for the day's tests: the station 123456 in column 2 (the temperature before it), its
// wind 17 and 18 columns after, its rain 24 after, the barometer in column 27.
inline std::string DayLogHeader()
{
    std::string a = "Date;Temp;123456";
    for (int column = 3; column < 27; ++column)
        a += ";c" + std::to_string(column);
    return a + ";BARO;Trend\r\nunits\r\nsensors\r\n";
}

// The readings of one record; an empty text writes an empty field.
struct DayValues {
    std::string Temperature = "12.5";
    std::string Humidity = "60";
    std::string WindSpeed = "10";
    std::string WindDirection = "N";
    std::string Rain1h = "0.0";
    std::string Pressure = "1013.2";
};

// One record stamped `stamp` ("15/12/2026 14:30"), ending CR LF.
inline std::string DayRecord(std::string_view stamp, const DayValues& values = {})
{
    std::string line(stamp);
    line += ";" + values.Temperature + ";" + values.Humidity;
    for (int column = 3; column < 27; ++column) {
        if (column == 19)
            line += ";" + values.WindSpeed;
        else if (column == 20)
            line += ";" + values.WindDirection;
        else if (column == 26)
            line += ";" + values.Rain1h;
        else
            line += ";x";
    }
    return line + ";" + values.Pressure + ";0.4\r\n";
}

}  // namespace vov::test
