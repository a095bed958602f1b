#pragma once

#include <string>
#include <vector>

#include "ReadingFields.h"

namespace vov {

// One "Name=value" line per field, each ending LF; the values are copied byte for byte.
std::string FormatReadingsReport(const std::vector<ReadingField>& fields);

}  // namespace vov
