/*
 * Turns station readings into the words of the grid, cell by cell. IsSquaresCell decides between
 * two paths: a squares cell gets its words from SquareColours, which maps each transmitter's
 * status to a colour, and any other cell from CellText. RowWords and CellWords both take that
 * choice, so a row and a single cell name the same squares.
 */
#include "CellTexts.h"

#include <algorithm>

namespace vov {

namespace {

// Rows count from 0; in these two, the right cell holds squares instead of text.
constexpr int BatteryRow = 2;
constexpr int ReceptionRow = 4;

// The colours of a squares cell's squares, from left to right, separated by single spaces.
std::string SquareWords(const StationReadings& readings, int row, Language language)
{
    std::string words;
    for (const StatusColour colour : SquareColours(readings, row))
        words += (words.empty() ? "" : " ") + std::string(StatusColourName(colour, language));
    return words;
}

}  // namespace

StatusColour BatteryColour(const std::string& status)
{
    // Only the exact text "0" is green: an empty or unknown status shows red.
    return status == "0" ? StatusColour::Green : StatusColour::Red;
}

StatusColour ReceptionColour(const std::string& status)
{
    if (status == "0")
        return StatusColour::Green;
    // As for the battery, whatever is not recognised, empty text included, counts as the worst
    // case.
    return status == "1" ? StatusColour::Orange : StatusColour::Red;
}

const char* StatusColourName(StatusColour colour, Language language)
{
    const bool french = language == Language::French;
    switch (colour) {
    case StatusColour::Green: return french ? "vert" : "green";
    case StatusColour::Orange: return "orange";
    case StatusColour::Red: break;
    }
    // Red is returned after the switch, so that a value outside the enum also gets a name.
    return french ? "rouge" : "red";
}

bool IsSquaresCell(int column, int row)
{
    return column == 1 && (row == BatteryRow || row == ReceptionRow);
}

std::string CellText(const StationReadings& readings, int column, int row)
{
    if (column == 0) {
        switch (row) {
        case 0:
            // The literal is split before the C, which is a hexadecimal digit and would otherwise
            // be read as part of the \xB0 escape.
            return "Temp. : " + readings.Temperature +
                   "\xC2\xB0"
                   "C";
        case 1: return "Hum. : " + DisplayRounded(readings.Humidity) + " %";
        case 2: return "Pluie 1h : " + readings.Rain1h + " mm";
        case 3:
            return "Vent : " + DisplayRounded(readings.WindSpeed) + " km/h (" + readings.WindDirection + ")";
        case 4: return "Pres : " + DisplayRounded(readings.Pressure) + " hPa  " + readings.PressureTrend;
        default: return {};
        }
    }
    if (column == 1) {
        switch (row) {
        case 0: return readings.Time + " ";
        case 1: return "Batteries :";
        case 3:
            // Split for the same reason: the c of "ceptions" would extend the \xA9 escape.
            return "R\xC3\xA9"
                   "ceptions :";
        default: return {};
        }
    }
    return {};
}

std::vector<StatusColour> SquareColours(const StationReadings& readings, int row)
{
    if (row != BatteryRow && row != ReceptionRow)
        return {};
    // Keeps k below MaxTransmitters when the statuses are read. A negative count becomes 0 and
    // gives no squares; cast unclamped to size_t, it would ask reserve for a huge size.
    const int count = std::clamp(readings.TransmitterCount, 0, MaxTransmitters);
    std::vector<StatusColour> colours;
    colours.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        colours.push_back(row == BatteryRow ? BatteryColour(readings.BatteryStatus[k])
                                            : ReceptionColour(readings.ReceptionStatus[k]));
    return colours;
}

std::string RowWords(const StationReadings& readings, int row, Language colourLanguage)
{
    const std::string right =
        IsSquaresCell(1, row) ? SquareWords(readings, row, colourLanguage) : CellText(readings, 1, row);
    return CellText(readings, 0, row) + "\t" + right;
}

std::string CellWords(const StationReadings& readings, int column, int row)
{
    if (IsSquaresCell(column, row))
        return SquareWords(readings, row, Language::French);
    // The space that keeps the time off the grid's edge on screen is no word: words
    // joined after it ("14h35, Dernier relevé ...") would follow a lone space.
    std::string text = CellText(readings, column, row);
    // "14h35 " has its last other character at index 4, so the erase starts at 5. For a text empty
    // or all spaces, npos + 1 wraps to 0 and everything goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace vov
