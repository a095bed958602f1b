#pragma once

#include <string>
#include <vector>

#include "DisplayRounding.h"  // the rounding of the grid's humidity, wind and pressure
#include "StationReadings.h"

namespace vov {

// What the reading grid shows, as text: shared by the window and vov-readings.

inline constexpr int GridColumnCount = 2;
inline constexpr int GridRowCount = 5;

enum class StatusColour { Green, Orange, Red };
enum class Language { English, French };

StatusColour BatteryColour(const std::string& status);
StatusColour ReceptionColour(const std::string& status);
// "green", "orange", "red"; in French "vert", "orange", "rouge".
const char* StatusColourName(StatusColour colour, Language language = Language::English);

// The UTF-8 text of a cell; empty for the two cells that hold status squares.
std::string CellText(const StationReadings& readings, int column, int row);

// True for the right cells of rows 2 (batteries) and 4 (receptions).
bool IsSquaresCell(int column, int row);

// The squares of such a cell, transmitter 1 first (leftmost).
std::vector<StatusColour> SquareColours(const StationReadings& readings, int row);

// A row as words: the left cell's text, a tab, then the right cell's text or its squares'
// colours from left to right separated by single spaces.
std::string RowWords(const StationReadings& readings, int row, Language colourLanguage);

// What a screen reader says for one cell: its text without the spaces that pad it on
// screen ("14h35"), or for a squares cell the squares' colours in French ("vert",
// "orange", "rouge") from left to right, separated by spaces.
std::string CellWords(const StationReadings& readings, int column, int row);

}  // namespace vov
