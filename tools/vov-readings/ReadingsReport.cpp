/*
 * Joins the fields in the order given, without escaping; an empty list gives an empty report.
 */
#include "ReadingsReport.h"

namespace vov {

std::string FormatReadingsReport(const std::vector<ReadingField>& fields)
{
    std::string report;
    for (const ReadingField& field : fields) {
        report += field.Name;
        report += '=';
        report += field.Value;
        report += '\n';
    }
    return report;
}

}  // namespace vov
