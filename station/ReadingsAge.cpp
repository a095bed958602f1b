#include "ReadingsAge.h"

#include <ctime>

namespace vov {

std::chrono::seconds LogAge(FileTime lastWrite, FileTime now)
{
    if (lastWrite >= now) {
        return std::chrono::seconds{0};
    }
    return std::chrono::floor<std::chrono::seconds>(now - lastWrite);
}

ReadingsAge JudgeAge(FileTime lastWrite, FileTime now)
{
    ReadingsAge age;
    age.Age = LogAge(lastWrite, now);
    age.LastWrite = ToLocalDateTime(lastWrite).value_or(LocalDateTime{});
    age.LastWriteThisYear = age.LastWrite.Year == ToLocalDateTime(now).value_or(LocalDateTime{}).Year;
    return age;
}

std::optional<LocalDateTime> ToLocalDateTime(FileTime moment)
{
    const std::time_t time = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
#ifdef _WIN32
    const bool converted = localtime_s(&local, &time) == 0;
#else
    const bool converted = localtime_r(&time, &local) != nullptr;
#endif
    if (!converted) {
        return std::nullopt;
    }
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace vov
