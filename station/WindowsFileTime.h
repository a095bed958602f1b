/*
 * Converts a Windows FILETIME to FileTime by moving its origin to 1970: 116444736010000000
 * intervals become one second.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <windows.h>

#include "ReadableFile.h"

namespace vov {

// FILETIME counts 100-nanosecond intervals since 1601-01-01 UTC.
inline FileTime FromFileTime(const FILETIME& time)
{
    constexpr std::int64_t IntervalsFrom1601To1970 = 116444736000000000;
    // Widened before the shift, as moving a 32-bit value by 32 bits is undefined.
    const std::int64_t intervals = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    using Intervals = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    return FileTime(
        std::chrono::duration_cast<FileTime::duration>(Intervals(intervals - IntervalsFrom1601To1970)));
}

}  // namespace vov
