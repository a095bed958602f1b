/*
 * Makes the tray icon's number and its hint. Both start from IsFiniteNumber, but the icon rounds
 * while the hint keeps the logged text, so a number too long for the icon still appears in the
 * hint.
 */
#include "TrayTexts.h"

#include <cmath>

#include "AgeText.h"
#include "CellTexts.h"
#include "LogNumber.h"

namespace vov {

namespace {

bool IsFiniteNumber(const std::string& logged)
{
    const std::optional<double> value = ParseLogNumber(logged);
    // An absent value and a parsed NaN or infinity are refused alike.
    return value && std::isfinite(*value);
}

}  // namespace

std::optional<std::string> IconTemperature(const std::string& logged)
{
    if (!IsFiniteNumber(logged))
        return std::nullopt;
    // DisplayRounded gives back the logged text when the whole number leaves int64: too long.
    std::string rounded = DisplayRounded(logged);
    // The minus sign counts: "-40" fits, "-100" does not.
    if (rounded.size() > IconTemperatureMaxLength)
        return std::nullopt;
    return rounded;
}

std::string TemperatureHint(const StationReadings& readings, const ReadingsAge& age)
{
    if (!IsFiniteNumber(readings.Temperature))
        return TrayHint;
    std::string hint = std::string(TrayHint) + "\n" + readings.Temperature +
                       "\xC2\xB0"
                       "C";
    if (!readings.Time.empty())
        hint += " \xC3\xA0 " + readings.Time;
    if (age.Stale())
        hint += "\n" + AgeSentence(age);
    return hint;
}

}  // namespace vov
