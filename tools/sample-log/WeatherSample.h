#pragma once

#include <optional>
#include <vector>

namespace vov {

// The values of one logged record, in the units of the log's second header line.
struct WeatherSample {
    double InsideTemperature = 0;         // °C
    double InsideHumidity = 0;            // %
    double Temperature = 0;               // °C
    double Humidity = 0;                  // %
    double DewPoint = 0;                  // °C
    double HeatIndex = 0;                 // °C
    double WindChill = 0;                 // °C
    double Thsw = 0;                      // °C
    double RainDay = 0;                   // mm since midnight
    double RainRate = 0;                  // mm/h
    double RainMonth = 0;                 // mm
    double RainYear = 0;                  // mm
    double SolarRadiation = 0;            // W/m²
    double SolarEnergy = 0;               // Ly since midnight
    double Uv = 0;                        // index
    double UvDose = 0;                    // MED since midnight
    double EvapotranspirationDay = 0;     // mm since midnight
    double Gust = 0;                      // km/h
    double GustDirection = 0;             // degrees
    double WindSpeed10Min = 0;            // km/h
    double WindSpeed = 0;                 // km/h
    double WindDirection = 0;             // degrees
    double WindSpeed2Min = 0;             // km/h
    double WindRun = 0;                   // km over the interval
    double HeatingDegreeDays = 0;         // over the interval
    double CoolingDegreeDays = 0;         // over the interval
    double Rain15Min = 0;                 // mm
    double Rain1h = 0;                    // mm
    double Rain24h = 0;                   // mm
    double Pressure = 0;                  // hPa
    std::optional<double> PressureTrend;  // hPa over three hours; nothing before that much is logged
    std::vector<int> Reception;           // per transmitter: 0 good, 1 weak, 2 lost
    std::vector<int> Battery;             // per transmitter: 0 good, 1 low
};

}  // namespace vov
