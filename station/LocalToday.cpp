/*
 * Takes the local calendar date from the system clock, throwing StationError when the time cannot
 * be converted.
 */
#include "LoadReadings.h"
#include "ReadingsAge.h"
#include "StationError.h"

namespace vov {

std::chrono::year_month_day LocalToday()
{
    const std::optional<LocalDateTime> now = ToLocalDateTime(std::chrono::system_clock::now());
    if (!now) {
        throw StationError("Invalid date");
    }
    return std::chrono::year{now->Year} / now->Month / now->Day;
}

}  // namespace vov
