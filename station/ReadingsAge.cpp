#include "ReadingsAge.h"

#include <algorithm>
#include <ctime>

namespace vov {

namespace {

// A moment as the local clock shows it, to the minute, and the moment that minute began.
struct ClockMinute {
    LocalDateTime Shown;
    FileTime Start;
};

std::optional<ClockMinute> OnTheClock(FileTime moment)
{
    // Rounded down, also before 1970, where to_time_t would round toward zero.
    const auto second = std::chrono::floor<std::chrono::seconds>(moment);
    const std::time_t time = std::chrono::system_clock::to_time_t(second);
    std::tm local{};
#ifdef _WIN32
    const bool converted = localtime_s(&local, &time) == 0;
#else
    const bool converted = localtime_r(&time, &local) != nullptr;
#endif
    if (!converted) {
        return std::nullopt;
    }
    const LocalDateTime shown{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min};
    // Counted back on the local clock: right also where it is off UTC by seconds.
    return ClockMinute{shown, second - std::chrono::seconds{local.tm_sec}};
}

}  // namespace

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
    const std::optional<ClockMinute> written = OnTheClock(lastWrite);
    const std::optional<ClockMinute> current = OnTheClock(now);
    age.LastWrite = written ? written->Shown : LocalDateTime{};
    age.LastWriteThisYear = age.LastWrite.Year == (current ? current->Shown.Year : LocalDateTime{}.Year);
    if (written && current) {
        age.ClockAge = std::max(std::chrono::floor<std::chrono::minutes>(current->Start - written->Start),
                                std::chrono::minutes{0});
    } else {
        age.ClockAge = std::chrono::floor<std::chrono::minutes>(age.Age);
    }
    return age;
}

std::optional<LocalDateTime> ToLocalDateTime(FileTime moment)
{
    const std::optional<ClockMinute> minute = OnTheClock(moment);
    if (!minute) {
        return std::nullopt;
    }
    return minute->Shown;
}

}  // namespace vov
