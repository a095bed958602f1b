#pragma once

#include <string>

#include "StationReadings.h"

namespace vov {

// The window's five rows, one line each ending LF: the left cell's text, a tab, the
// right cell's text or its squares' colours ("green red green").
std::string FormatCellsReport(const StationReadings& readings);

}  // namespace vov
