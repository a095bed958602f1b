#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "LogStamp.h"
#include "SampleRandom.h"
#include "WeatherSample.h"

namespace vov {

// Weather that drifts plausibly for a temperate climate: seasons and days, slow spells of
// cloud, rain and pressure, gusty wind. The same seed gives the same weather.
class WeatherModel final {
public:
    WeatherModel(std::uint64_t seed, int transmitters, std::chrono::minutes interval);

    // The record logged at `stamp`; call with stamps one interval apart, oldest first.
    WeatherSample Next(LogStamp stamp);

private:
    // One step of a mean-reverting drift with time constant `hours` and spread `deviation`.
    double Drift(double value, double hours, double deviation, double mean = 0.0);
    void StartDay(std::chrono::year_month_day day);
    void StepSpells();
    void StepRain(LogStamp stamp, WeatherSample& sample);
    void StepAir(double hour, double season, WeatherSample& sample);
    void StepSun(double hour, double season, WeatherSample& sample);
    void StepWind(WeatherSample& sample);  // after the air and the sun, for the felt indices
    void StepPressure(LogStamp stamp, double hour, WeatherSample& sample);
    void StepIndoors(double hour, WeatherSample& sample);
    void StepTransmitters(WeatherSample& sample);
    double RainSince(LogStamp stamp, std::chrono::minutes window) const;
    std::optional<double> PressureTrend(LogStamp stamp) const;

    SampleRandom random_;
    double stepHours_;
    std::optional<std::chrono::year_month_day> today_;

    double temperatureAnomaly_;
    double cloudDrift_;
    double cloud_ = 0;  // 0 clear to 1 overcast
    double pressureOffset_;
    double pressureRate_ = 0;  // hPa per hour
    double windDrift_;
    double windDirection_;
    double wind10Min_ = 0;
    double insideDrift_ = 0;

    bool raining_ = false;
    double rainDrift_ = 0;  // logarithm of the rain rate around 1.5 mm/h
    double bucket_ = 0;     // rain not yet counted, below one 0.2 mm tip
    int rainDayTips_ = 0;
    int rainMonthTips_ = 0;
    int rainYearTips_ = 0;
    std::deque<std::pair<LogStamp, int>> rainTips_;  // the last 24 hours

    double solarEnergy_ = 0;
    double uvDose_ = 0;
    double evapotranspiration_ = 0;

    std::deque<std::pair<LogStamp, double>> pressures_;  // as logged, from three hours back

    std::vector<bool> batteryLow_;
};

}  // namespace vov
