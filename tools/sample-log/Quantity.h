/*
 * Tags a log column with the value it carries; the formatter switches on the tag to choose the
 * sample member and its decimals.
 */
#pragma once

namespace vov {

// What one column of the sample log holds.
enum class Quantity {
    Stamp,
    InsideTemperature,
    InsideHumidity,
    Temperature,
    Humidity,
    DewPoint,
    HeatIndex,
    WindChill,
    Thsw,
    RainDay,
    RainRate,
    RainMonth,
    RainYear,
    SolarRadiation,
    SolarEnergy,
    Uv,
    UvDose,
    EvapotranspirationDay,
    Gust,
    GustDirection,
    WindSpeed10Min,
    WindSpeed,
    WindDirection,
    WindSpeed2Min,
    WindRun,
    HeatingDegreeDays,
    CoolingDegreeDays,
    Rain15Min,
    Rain1h,
    Rain24h,
    Pressure,
    PressureTrend,
    // Reception and Battery also need the column's transmitter number to pick an entry.
    Reception,
    Battery,
};

}  // namespace vov
