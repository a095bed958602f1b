#pragma once

#include <chrono>
#include <optional>

#include "ReadableFile.h"

namespace vov {

// Loggers write a line every 1 to 60 minutes. Two hours without one is a logger that has
// stopped (the computer slept, the cable came loose, the logging program crashed): the
// readings are then old, and are shown as such.
inline constexpr std::chrono::hours StaleAfter{2};

// A moment on the local calendar and clock, to the minute.
struct LocalDateTime {
    int Year = 1970;
    int Month = 1;  // 1 to 12
    int Day = 1;    // 1 to 31
    int Hour = 0;
    int Minute = 0;
};

// How old the readings are, judged at one moment.
struct ReadingsAge {
    std::chrono::seconds Age{0};  // since the logger last wrote the log, to the second
    LocalDateTime LastWrite;      // that moment on the local clock, to the minute
    // From the minute LastWrite shows to the current minute of the same clock: what one
    // subtracting the two clock times gets, so that the age said beside LastWrite agrees
    // with it. Across a change of the clock (summer time) it is the time that passed.
    std::chrono::minutes ClockAge{0};
    bool LastWriteThisYear = true;

    // Older than StaleAfter, to the second: two hours exactly are not old yet.
    bool Stale() const { return Age > StaleAfter; }
};

// `now` less `lastWrite`, in whole seconds; 0 when `lastWrite` lies ahead of `now` (a
// clock set back).
std::chrono::seconds LogAge(FileTime lastWrite, FileTime now);

// The age of readings that come from a log last written at `lastWrite`, seen at `now`.
ReadingsAge JudgeAge(FileTime lastWrite, FileTime now);

// `moment` on the local clock; none when the system cannot convert it.
std::optional<LocalDateTime> ToLocalDateTime(FileTime moment);

}  // namespace vov
