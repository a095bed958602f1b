/*
 * Words the day's lows and highs in French. Low and High pick the extreme that belongs to a row,
 * Text turns it into words or into nothing, and ValueAt adds the unit and time. LowText, HighText
 * and DaySentence all go through Text, so they agree on when a value is absent.
 */
#include "DayTexts.h"

namespace vov {

namespace {

// The extreme a row's low comes from, pointing into `extremes`, which must outlive the pointer.
// Null for a row that has no low; Text takes that as nothing to say.
const DayExtreme* Low(const DayExtremes& extremes, DayRow row)
{
    switch (row) {
    case DayRow::Temperature: return &extremes.TemperatureMin;
    case DayRow::Humidity: return &extremes.HumidityMin;
    case DayRow::Pressure: return &extremes.PressureMin;
    case DayRow::WindSpeed:
    case DayRow::Rain1h: break;
    }
    return nullptr;
}

const DayExtreme* High(const DayExtremes& extremes, DayRow row)
{
    switch (row) {
    case DayRow::Temperature: return &extremes.TemperatureMax;
    case DayRow::Humidity: return &extremes.HumidityMax;
    case DayRow::Pressure: return &extremes.PressureMax;
    case DayRow::WindSpeed: return &extremes.WindSpeedMax;
    case DayRow::Rain1h: break;
    }
    // Rain is the fallback, so unlike Low this never returns null.
    return &extremes.Rain1hMax;
}

// The value with its unit as the grid writes it, and the time: "8.2°C à 06h10".
std::string ValueAt(const DayExtreme& extreme, DayRow row)
{
    // The value goes out as stored, without rounding.
    std::string value = extreme.Value;
    switch (row) {
    case DayRow::Temperature: value += "\u00B0C"; break;
    case DayRow::Humidity: value += " %"; break;
    case DayRow::Pressure: value += " hPa"; break;
    case DayRow::WindSpeed: value += " km/h (" + extreme.Direction + ")"; break;
    case DayRow::Rain1h: value += " mm"; break;
    }
    return value + " \u00E0 " + extreme.Time;
}

std::string Text(const DayExtreme* extreme, DayRow row, const char* word)
{
    // Null is tested before Found() is called. The parentheses make " " join the string first,
    // since `word` and " " are both plain character pointers and cannot be added.
    return extreme && extreme->Found() ? word + (" " + ValueAt(*extreme, row)) : std::string();
}

}  // namespace

std::string DayLabel(DayRow row)
{
    switch (row) {
    case DayRow::Temperature: return "Temp\u00E9rature";
    case DayRow::Humidity: return "Humidit\u00E9";
    case DayRow::Pressure: return "Pression";
    case DayRow::WindSpeed: return "Vent";
    case DayRow::Rain1h: break;
    }
    return "Pluie 1h";
}

std::string LowText(const DayExtremes& extremes, DayRow row)
{
    return Text(Low(extremes, row), row, "Min");
}

std::string HighText(const DayExtremes& extremes, DayRow row)
{
    return Text(High(extremes, row), row, "Max");
}

std::string DaySentence(const DayExtremes& extremes, DayRow row)
{
    const std::string low = Text(Low(extremes, row), row, "min");
    const std::string high = Text(High(extremes, row), row, "max");
    // The comma is only for two texts: with one of them empty, low + high is simply the other, and
    // with both empty it stays empty and becomes "aucune valeur" below.
    std::string words = low.empty() || high.empty() ? low + high : low + ", " + high;
    return DayLabel(row) + " : " + (words.empty() ? "aucune valeur" : words);
}

}  // namespace vov
