#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vov {

// "09:05": two-digit hour 00-23, colon, two-digit minute 00-59; the time since midnight.
std::optional<std::chrono::minutes> ParseClockTime(std::string_view text);

std::string FormatClockTime(std::chrono::minutes sinceMidnight);

}  // namespace vov
