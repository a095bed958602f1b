#include "LoadReadings.h"

#include <ctime>

#include "StationError.h"

namespace vov {

std::chrono::year_month_day LocalToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    const bool converted = localtime_s(&local, &now) == 0;
#else
    const bool converted = localtime_r(&now, &local) != nullptr;
#endif
    if (now == static_cast<std::time_t>(-1) || !converted) {
        throw StationError("Invalid date");
    }
    return std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
}

}  // namespace vov
