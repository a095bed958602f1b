#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "LogStamp.h"

namespace vov {

struct SampleLogPlan {
    std::chrono::year_month_day Day;   // the last record's day; the log covers its month
    std::chrono::minutes LastTime{0};  // the last record's time since midnight
    std::chrono::minutes Interval{5};
    std::string StationId;
    int Transmitters = 0;
    std::uint64_t Seed = 0;
};

// "VOV_2026-03.txt": the widget looks for this name in its working directory.
std::string SampleLogFileName(std::chrono::year_month_day day);

// One stamp every interval, the last exactly at the plan's day and time, the first on
// the 1st of the month at 00:00 or within one interval after it.
std::vector<LogStamp> DataLineStamps(const SampleLogPlan& plan);

// The header lines, then one record per stamp. Returns whether the stream took it all.
bool WriteSampleLog(std::ostream& out, const SampleLogPlan& plan);

}  // namespace vov
