/*
 * Builds the status bar object for readings or for a failure; both paths end in JsonObject, which
 * fixes the keys and their order. The tooltip is assembled with real line feeds, and JsonString
 * escapes them at the end, which keeps the object on one line.
 */
#include "JsonReport.h"

#include "AgeText.h"
#include "CellTexts.h"
#include "JsonText.h"

namespace vov {

namespace {

std::string JsonObject(std::string_view text, std::string_view tooltip, std::string_view cssClass)
{
    return "{\"text\":" + JsonString(text) + ",\"tooltip\":" + JsonString(tooltip) +
           ",\"class\":" + JsonString(cssClass) + "}\n";
}

}  // namespace

std::string StatusBarText(const StationReadings& readings)
{
    std::string_view arrow = readings.PressureTrend;
    // The size test comes first because front() and back() need a non-empty view. "(↗)" is five
    // UTF-8 bytes and keeps the middle three.
    if (arrow.size() >= 2 && arrow.front() == '(' && arrow.back() == ')') {
        arrow = arrow.substr(1, arrow.size() - 2);
    }
    std::string text = readings.Temperature + "\u00B0C";
    if (!arrow.empty()) {
        text += ' ';
        text += arrow;
    }
    return text;
}

std::string FormatJsonReport(const StationReadings& readings, const std::optional<ReadingsAge>& oldAge,
                             std::string_view dayTemperature)
{
    std::string tooltip = oldAge ? AgeSentence(*oldAge) + "\n" : std::string();
    for (int row = 0; row < GridRowCount; ++row) {
        if (row > 0) {
            tooltip += '\n';
        }
        tooltip += RowWords(readings, row, Language::French);
    }
    // The separator is added only with a sentence, so the tooltip never ends in an empty line.
    if (!dayTemperature.empty()) {
        tooltip += '\n';
        tooltip += dayTemperature;
    }
    return JsonObject(StatusBarText(readings), tooltip, oldAge ? "stale" : "ok");
}

std::string FormatJsonError(std::string_view message)
{
    return JsonObject("VOV \u26A0", message, "error");
}

}  // namespace vov
