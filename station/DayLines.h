#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

#include "StationDay.h"

namespace vov {

// Points [First, Last] of StationDay::Points drawn as one line.
struct DayRun {
    std::size_t First = 0;
    std::size_t Last = 0;

    bool operator==(const DayRun&) const = default;
};

// How the day's points join into lines, quantity by quantity.
struct DayLines {
    // The logger's usual interval: the median of the steps between the points' times.
    std::chrono::minutes UsualInterval{0};
    // Each quantity's lines in the order of time. A line ends at a value that is no number
    // and where the records stop for more than three usual intervals: a gap stays a gap.
    std::array<std::vector<DayRun>, DayQuantityCount> Runs;
};

// A step longer than this many usual intervals is a gap in the records.
inline constexpr int GapIntervals = 3;

DayLines JoinDayLines(const StationDay& day);

}  // namespace vov
