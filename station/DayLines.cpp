/*
 * Cuts the day's points into lines. MedianStep finds the usual interval, from which the longest
 * step still joined follows; each quantity is then walked separately, because a missing value
 * breaks only its own line.
 */
#include "DayLines.h"

#include <algorithm>
#include <cmath>

namespace vov {

namespace {

// The median of the steps forward between consecutive times; 0 without one. Records of the
// same minute (a logger writing more often than each minute) are no step.
std::chrono::minutes MedianStep(const std::deque<DayPoint>& points)
{
    std::vector<std::chrono::minutes> steps;
    steps.reserve(points.size());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::chrono::minutes step = points[i].At - points[i - 1].At;
        if (step > std::chrono::minutes{0})
            steps.push_back(step);
    }
    if (steps.empty())
        return std::chrono::minutes{0};
    // The lower of the two middle steps when their number is even: of 5, 5, 10 and 60 minutes,
    // index 1 gives 5.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>((steps.size() - 1) / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

}  // namespace

DayLines JoinDayLines(const StationDay& day)
{
    DayLines lines;
    lines.UsualInterval = MedianStep(day.Points);
    // With a usual interval of 5 minutes, a step of 15 still joins and 16 breaks the line. With an
    // interval of 0, only points of the same minute join.
    const std::chrono::minutes longestStep = GapIntervals * lines.UsualInterval;
    for (std::size_t quantity = 0; quantity < DayQuantityCount; ++quantity) {
        std::vector<DayRun>& runs = lines.Runs[quantity];
        bool drawing = false;
        for (std::size_t i = 0; i < day.Points.size(); ++i) {
            if (std::isnan(day.Points[i].Values[quantity])) {
                drawing = false;
                continue;
            }
            // `drawing` is true only when the point before had a number, so i is at least 1 here
            // and i - 1 exists.
            if (drawing && day.Points[i].At - day.Points[i - 1].At <= longestStep) {
                runs.back().Last = i;
            } else {
                // A point with no neighbour to join stays a run of one, First equal to Last.
                runs.push_back({i, i});
                drawing = true;
            }
        }
    }
    return lines;
}

}  // namespace vov
