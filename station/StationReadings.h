#pragma once

#include <array>
#include <string>

namespace vov {

inline constexpr int MaxTransmitters = 10;

// The latest values of the station, as text taken over byte for byte from the log
// (spaces removed), plus the transmitters' status texts.
struct StationReadings {
    std::string Temperature;
    std::string Humidity;
    std::string Rain1h;
    std::string WindSpeed;
    std::string WindDirection;
    std::string Pressure;
    std::string PressureTrend;  // "(" + arrow + ")" in UTF-8
    std::string Time;           // "14h35"
    int TransmitterCount = 0;   // 0 to MaxTransmitters
    // Index 0 holds transmitter 1. Entries at TransmitterCount and above are stale.
    std::array<std::string, MaxTransmitters> BatteryStatus;
    std::array<std::string, MaxTransmitters> ReceptionStatus;
};

}  // namespace vov
