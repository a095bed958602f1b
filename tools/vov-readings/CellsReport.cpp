/*
 * Collects the English RowWords text of each grid row from top to bottom.
 */
#include "CellsReport.h"

#include "CellTexts.h"

namespace vov {

std::string FormatCellsReport(const StationReadings& readings)
{
    std::string report;
    for (int row = 0; row < GridRowCount; ++row)
        report += RowWords(readings, row, Language::English) + "\n";
    return report;
}

}  // namespace vov
