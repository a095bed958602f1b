#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vov {

// "2026-03-14": four-digit year, two-digit month and day, and a day the calendar has.
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);

// The same form back, the year padded to four digits.
std::string FormatIsoDate(std::chrono::year_month_day day);

}  // namespace vov
