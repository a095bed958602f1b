#pragma once

#include <chrono>

namespace vov {

struct LocalDateTime {
    std::chrono::year_month_day Day;
    std::chrono::minutes SinceMidnight;
};

// The wall clock's date and minute, in the local time zone.
LocalDateTime LocalNow();

}  // namespace vov
