/*
 * Reads the system clock and splits it into a local calendar day and whole minutes since midnight,
 * dropping the seconds.
 */
#include "LocalClock.h"

#include <ctime>

namespace vov {

LocalDateTime LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // std::tm counts years from 1900 and months from 0.
    return {std::chrono::year{local.tm_year + 1900} /
                std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                std::chrono::day{static_cast<unsigned>(local.tm_mday)},
            std::chrono::hours{local.tm_hour} + std::chrono::minutes{local.tm_min}};
}

}  // namespace vov
