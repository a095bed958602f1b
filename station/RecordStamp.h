#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vov {

// A record's date and minute on the logger's clock, as it writes them; no time zone.
using RecordStamp = std::chrono::sys_time<std::chrono::minutes>;

// The date of a record as the logger writes it: its first ten bytes.
std::string_view RecordDate(std::string_view record);

// "15/12/2026 14:30;...": the date as day/month/year in bytes 1 to 10, a separator, the
// time HH:MM in bytes 12 to 16. None when either reads otherwise or is no real date or time.
std::optional<RecordStamp> ReadRecordStamp(std::string_view record);

// The time HH:MM in bytes 12 to 16 alone, as minutes since midnight, whatever the date.
std::optional<std::chrono::minutes> ReadRecordClock(std::string_view record);

}  // namespace vov
