/*
 * Simulates a weather station one record at a time. Next starts a new day when the date changes,
 * then runs the steps in an order that matters: spells set the cloud, rain depends on cloud, air
 * on both, sun on the air temperature, and wind and indoors read values already in the sample.
 * Slow changes live in drifting members, while rain is counted in whole bucket tips. All
 * randomness comes from one generator, so adding, removing or reordering draws changes the later
 * weather for a given seed.
 */
#include "WeatherModel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace vov {

namespace {

using std::chrono::days;
using std::chrono::minutes;

constexpr double TipMillimetres = 0.2;  // one tip of the rain gauge's bucket
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double YearDays = 365.25;

double Round(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Magnus formula.
double DewPoint(double temperature, double humidity)
{
    // Humidity must be above zero for the logarithm; StepAir clamps it to at least 15. At 100 the
    // logarithm is 0 and the dew point equals the temperature.
    const double gamma = std::log(humidity / 100.0) + 17.62 * temperature / (243.12 + temperature);
    return 243.12 * gamma / (17.62 - gamma);
}

// Humidex above 27 °C, the air temperature below.
double HeatIndex(double temperature, double dewPoint)
{
    if (temperature < 27.0) {
        return temperature;
    }
    // At 30 °C with a dew point of 20 °C, vapour is about 23.6 and the index about 37.6. Very dry
    // air, with vapour under 10, gives an index below the temperature.
    const double vapour = 6.11 * std::exp(5417.753 * (1.0 / 273.16 - 1.0 / (273.15 + dewPoint)));
    return temperature + 0.5555 * (vapour - 10.0);
}

// North American / UK wind chill index, defined below 10 °C and above 4.8 km/h.
double WindChill(double temperature, double windSpeed)
{
    if (temperature > 10.0 || windSpeed <= 4.8) {
        return temperature;
    }
    const double v = std::pow(windSpeed, 0.16);
    return 13.12 + 0.6215 * temperature - 11.37 * v + 0.3965 * temperature * v;
}

}  // namespace

// Members initialise in their declared order, so random_ is seeded before the drifts draw their
// starting values; reordering the declarations would change the weather of a seed. A negative
// transmitter count gives an empty battery list.
WeatherModel::WeatherModel(std::uint64_t seed, int transmitters, std::chrono::minutes interval)
    : random_(seed), stepHours_(static_cast<double>(interval.count()) / 60.0),
      temperatureAnomaly_(random_.Normal() * 2.0), cloudDrift_(random_.Normal()),
      pressureOffset_(random_.Normal() * 6.0), windDrift_(random_.Normal() * 0.5),
      windDirection_(random_.Uniform(0.0, 360.0)),
      batteryLow_(static_cast<std::size_t>(std::max(transmitters, 0)))
{
    // A transmitter may already be running on a weak battery when the month starts.
    for (std::size_t k = 0; k < batteryLow_.size(); ++k) {
        batteryLow_[k] = random_.Chance(0.1);
    }
}

double WeatherModel::Drift(double value, double hours, double deviation, double mean)
{
    // keep is the share of the distance from the mean that survives one step. The noise factor √(1
    // - keep²) holds the long-run spread at `deviation` whatever the interval: 5-minute steps with
    // a 12-hour constant give keep 0.993 and a factor of 0.117.
    const double keep = std::exp(-stepHours_ / hours);
    return mean + (value - mean) * keep + deviation * std::sqrt(1.0 - keep * keep) * random_.Normal();
}

void WeatherModel::StartDay(std::chrono::year_month_day day)
{
    if (!today_ || today_->year() != day.year()) {
        // Earlier months of the year had some rain: about 60 mm each.
        const auto earlierMonths = static_cast<double>(static_cast<unsigned>(day.month()) - 1);
        // A log starting in March gets two earlier months: at 60 mm each, 120 mm or 600 tips.
        // January gets none.
        rainYearTips_ = static_cast<int>(earlierMonths * random_.Uniform(40.0, 80.0) / TipMillimetres);
        rainMonthTips_ = 0;
    } else if (today_->month() != day.month()) {
        rainMonthTips_ = 0;
    }
    today_ = day;
    // Only the day's totals restart; the rain and pressure histories run on across midnight.
    rainDayTips_ = 0;
    solarEnergy_ = 0;
    uvDose_ = 0;
    evapotranspiration_ = 0;
}

WeatherSample WeatherModel::Next(LogStamp stamp)
{
    const auto midnight = std::chrono::floor<days>(stamp);
    const std::chrono::year_month_day day{midnight};
    // today_ is empty before the first record, which therefore starts a day too.
    if (!today_ || *today_ != day) {
        StartDay(day);
    }
    const double hour = static_cast<double>((stamp - midnight).count()) / 60.0;
    const auto yearStart = std::chrono::sys_days{day.year() / std::chrono::January / 1};
    const auto dayOfYear = static_cast<double>((midnight - yearStart).count());
    // Day 80 falls near the March equinox, where the sine is 0; it nears -1 around day 354.
    const double season = std::sin(TwoPi * (dayOfYear - 80.0) / YearDays);  // 1 at midsummer

    WeatherSample sample;
    StepSpells();
    StepRain(stamp, sample);
    StepAir(hour, season, sample);
    StepSun(hour, season, sample);
    StepWind(sample);
    StepPressure(stamp, hour, sample);
    StepIndoors(hour, sample);
    StepTransmitters(sample);
    return sample;
}

void WeatherModel::StepSpells()
{
    // Pressure moves smoothly: its rate of change drifts, so three-hour trends stay realistic.
    pressureRate_ = Drift(pressureRate_, 12.0, 0.35);
    // The offset sums up the rate and is pulled back towards zero, so it cannot wander off: at 9.6
    // hPa the pull is 0.2 hPa per hour.
    pressureOffset_ += (pressureRate_ - pressureOffset_ / 48.0) * stepHours_;
    // Low pressure brings cloud, cloud brings rain.
    cloudDrift_ = Drift(cloudDrift_, 10.0, 1.2, -pressureOffset_ / 5.0);
    // Squeezes the drift into 0 to 1. A pressure offset of -10 draws the drift towards 2, where
    // cloud is 0.98; a drift of 0 gives 0.5.
    cloud_ = 1.0 / (1.0 + std::exp(-2.0 * cloudDrift_));
    temperatureAnomaly_ = Drift(temperatureAnomaly_, 72.0, 3.0);
}

void WeatherModel::StepRain(LogStamp stamp, WeatherSample& sample)
{
    // The chances are hourly rates scaled to the step. At 5 minutes rain stops with probability
    // 0.033, so a spell lasts about 2.5 hours; it starts with 0.005 under full cloud, and the cube
    // makes that eight times rarer at half cloud.
    if (raining_) {
        raining_ = !random_.Chance(stepHours_ * 0.4);
        rainDrift_ = Drift(rainDrift_, 1.0, 0.8);
    } else if (random_.Chance(stepHours_ * 0.06 * cloud_ * cloud_ * cloud_)) {
        raining_ = true;
        rainDrift_ = random_.Normal() * 0.8;
    }
    const double rainRate = std::clamp(1.5 * std::exp(rainDrift_), 0.2, 60.0);
    int tips = 0;
    if (raining_) {
        // The bucket carries the remainder between records. At 1.5 mm/h, 5 minutes bring 0.125 mm:
        // the first record has no tip, the second reaches 0.25, counts one tip and leaves 0.05.
        bucket_ += rainRate * stepHours_;
        tips = static_cast<int>(bucket_ / TipMillimetres);
        bucket_ -= tips * TipMillimetres;
    }
    // Totals stay whole tips until output, so repeated additions of 0.2 build up no rounding
    // error.
    rainDayTips_ += tips;
    rainMonthTips_ += tips;
    rainYearTips_ += tips;
    rainTips_.emplace_back(stamp, tips);
    // The entry just added is newer than the limit, so the loop stops before the deque is empty.
    while (rainTips_.front().first <= stamp - days{1}) {
        rainTips_.pop_front();
    }
    sample.RainRate = raining_ ? Round(rainRate, 1) : 0.0;
    sample.RainDay = rainDayTips_ * TipMillimetres;
    sample.RainMonth = rainMonthTips_ * TipMillimetres;
    sample.RainYear = rainYearTips_ * TipMillimetres;
    sample.Rain15Min = RainSince(stamp, minutes{15});
    sample.Rain1h = RainSince(stamp, minutes{60});
    sample.Rain24h = RainSince(stamp, minutes{24 * 60});
}

void WeatherModel::StepAir(double hour, double season, WeatherSample& sample)
{
    // Warmest at 15:00, the swing damped by cloud; rain cools and moistens.
    const double seasonal = 12.0 + 8.0 * season;
    // Under a clear sky the swing is 4.5 °C either way, under full cloud 1.8 °C.
    const double daily = 4.5 * (1.0 - 0.6 * cloud_) * std::cos(TwoPi * (hour - 15.0) / 24.0);
    const double rain = raining_ ? 1.0 : 0.0;
    sample.Temperature =
        Round(seasonal + daily + temperatureAnomaly_ - 1.5 * rain + 0.15 * random_.Normal(), 2);
    // The daily warmth lowers humidity: with a clear sky and no rain it is about 38 at 15:00 and
    // 92 at 03:00, before noise.
    const double humidity = 65.0 + 25.0 * cloud_ - 6.0 * daily + 15.0 * rain + 2.0 * random_.Normal();
    sample.Humidity = Round(std::clamp(humidity, 15.0, 100.0), 1);
    sample.DewPoint = Round(DewPoint(sample.Temperature, sample.Humidity), 1);
    sample.HeatIndex = Round(HeatIndex(sample.Temperature, sample.DewPoint), 1);
    // Each record holds only its own share of a day: 12 °C over 5 minutes gives 6 / 288, about
    // 0.021 degree-days.
    sample.HeatingDegreeDays = std::max(0.0, 18.0 - sample.Temperature) * stepHours_ / 24.0;
    sample.CoolingDegreeDays = std::max(0.0, sample.Temperature - 24.0) * stepHours_ / 24.0;
}

void WeatherModel::StepSun(double hour, double season, WeatherSample& sample)
{
    // Sunshine between sunrise and sunset, longer days in summer.
    const double dayLength = 12.0 + 4.0 * season;
    // Daylight is centred on 13:30: 05:30 to 21:30 at midsummer, 09:30 to 17:30 at midwinter.
    const double sunrise = 13.5 - dayLength / 2.0;
    double solar = 0.0;
    if (hour > sunrise && hour < sunrise + dayLength) {
        const double height = std::sin(std::numbers::pi * (hour - sunrise) / dayLength);
        solar = (550.0 + 350.0 * season) * height * (1.0 - 0.75 * cloud_) * (raining_ ? 0.3 : 1.0) *
                (1.0 + 0.05 * random_.Normal());
    }
    sample.SolarRadiation = std::round(std::max(solar, 0.0));
    sample.Uv = Round(std::min(sample.SolarRadiation / 85.0, 11.0), 1);
    solarEnergy_ += sample.SolarRadiation * stepHours_ * 0.086;  // W·h/m² to langleys
    uvDose_ += sample.Uv * stepHours_ * 0.2;
    // The floor of 0.2 takes over below -24 °C and keeps the temperature factor from reaching zero
    // or going negative.
    evapotranspiration_ +=
        sample.SolarRadiation * stepHours_ * 0.0006 * std::max(0.2, 1.0 + sample.Temperature / 30.0);
    sample.SolarEnergy = solarEnergy_;
    sample.UvDose = uvDose_;
    sample.EvapotranspirationDay = evapotranspiration_;
}

void WeatherModel::StepWind(WeatherSample& sample)
{
    // A gusty speed around a drifting mean, turning about a west-south-west prevailing wind.
    windDrift_ = Drift(windDrift_, 8.0, 0.6);
    const double meanWind = 9.0 * std::exp(0.6 * windDrift_) + 6.0 * cloud_;
    sample.WindSpeed2Min = Round(std::max(0.0, meanWind * (1.0 + 0.2 * random_.Normal())), 1);
    // Zero stands for no average yet, so the first record seeds it; afterwards the new value
    // weighs 0.3 at any interval.
    wind10Min_ = wind10Min_ == 0.0 ? sample.WindSpeed2Min : 0.7 * wind10Min_ + 0.3 * sample.WindSpeed2Min;
    sample.WindSpeed10Min = Round(wind10Min_, 1);
    const double speed = std::max(0.0, sample.WindSpeed2Min * (1.0 + 0.25 * random_.Normal()));
    // Speeds under 0.5 count as calm, and a calm record sets no gust. Otherwise the gust is at
    // least 1.3 times the speed, before rounding.
    sample.WindSpeed = Round(speed < 0.5 ? 0.0 : speed, 1);
    if (sample.WindSpeed > 0.0) {
        sample.Gust = Round(sample.WindSpeed * random_.Uniform(1.3, 1.7) + random_.Uniform(0.0, 3.0), 1);
    }
    // remainder gives the shorter turn, within ±180: from 10° the difference of 237.5 becomes
    // -122.5, so the wind turns back through north.
    const double towardsPrevailing = std::remainder(247.5 - windDirection_, 360.0);
    // Adding 360 before fmod keeps a slightly negative direction in range.
    windDirection_ =
        std::fmod(windDirection_ + 0.05 * towardsPrevailing + 12.0 * random_.Normal() + 360.0, 360.0);
    sample.WindDirection = windDirection_;
    // This may fall outside 0 to 360; CompassPoint wraps it when the record is formatted.
    sample.GustDirection = windDirection_ + 15.0 * random_.Normal();
    sample.WindRun = sample.WindSpeed * stepHours_;
    sample.WindChill = Round(WindChill(sample.Temperature, sample.WindSpeed), 1);
    sample.Thsw = Round(sample.HeatIndex + 0.012 * sample.SolarRadiation - 0.08 * sample.WindSpeed, 1);
}

void WeatherModel::StepPressure(LogStamp stamp, double hour, WeatherSample& sample)
{
    // Twice-daily atmospheric tide on top of the weather.
    sample.Pressure = Round(1014.5 + pressureOffset_ + 0.6 * std::sin(2.0 * TwoPi * hour / 24.0), 1);
    pressures_.emplace_back(stamp, sample.Pressure);
    // Drops the front only while the next entry is also at least three hours old. At 12:00 with
    // 5-minute records, 08:55 goes and 09:00 stays for PressureTrend to compare with.
    while (pressures_.size() > 1 && pressures_[1].first <= stamp - std::chrono::hours{3}) {
        pressures_.pop_front();
    }
    sample.PressureTrend = PressureTrend(stamp);
}

void WeatherModel::StepIndoors(double hour, WeatherSample& sample)
{
    insideDrift_ = Drift(insideDrift_, 6.0, 0.4);
    // Indoor warmth peaks at 19:00, four hours after the outdoor daily peak.
    sample.InsideTemperature = Round(20.8 + 0.8 * std::cos(TwoPi * (hour - 19.0) / 24.0) + insideDrift_, 1);
    sample.InsideHumidity =
        Round(std::clamp(48.0 + 0.15 * (sample.Humidity - 72.0) - 2.0 * insideDrift_, 25.0, 70.0), 1);
}

void WeatherModel::StepTransmitters(WeatherSample& sample)
{
    // Batteries weaken about twice a year and stay weak; reception drops now and then.
    for (std::size_t k = 0; k < batteryLow_.size(); ++k) {
        // A battery already weak takes no draw here. At 5 minutes the chance is 1 in 51840 per
        // record.
        if (!batteryLow_[k] && random_.Chance(stepHours_ / (24.0 * 180.0))) {
            batteryLow_[k] = true;
        }
        sample.Battery.push_back(batteryLow_[k] ? 1 : 0);
        const double draw = random_.Uniform();
        // Splits one draw into 94 % zeros, 5 % ones and 1 % twos.
        sample.Reception.push_back(draw < 0.94 ? 0 : draw < 0.99 ? 1 : 2);
    }
}

double WeatherModel::RainSince(LogStamp stamp, std::chrono::minutes window) const
{
    int tips = 0;
    for (const auto& [when, count] : rainTips_) {
        // The window excludes its oldest edge, so 15 minutes of 5-minute records sum exactly
        // three.
        if (when > stamp - window) {
            tips += count;
        }
    }
    return tips * TipMillimetres;
}

std::optional<double> WeatherModel::PressureTrend(LogStamp stamp) const
{
    // The front holds the pressure logged three hours ago, or the latest before that.
    if (pressures_.front().first > stamp - std::chrono::hours{3}) {
        // With 5-minute records the first 36 have no trend.
        return std::nullopt;
    }
    // Both values are the rounded ones, so the trend agrees with the logged pressures.
    return Round(pressures_.back().second - pressures_.front().second, 1);
}

}  // namespace vov
