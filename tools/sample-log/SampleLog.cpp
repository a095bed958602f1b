/*
 * Writes a month's log to a stream: the header from the column layout, then one weather sample per
 * stamp. Stamps run oldest first at the plan's interval, as WeatherModel needs, since each sample
 * builds on the state left by the one before.
 */
#include "SampleLog.h"

#include <cstddef>

#include "ColumnLayout.h"
#include "LogFormat.h"
#include "WeatherModel.h"

namespace vov {

std::string SampleLogFileName(std::chrono::year_month_day day)
{
    const auto month = static_cast<unsigned>(day.month());
    return "VOV_" + std::to_string(static_cast<int>(day.year())) + "-" + (month < 10 ? "0" : "") +
           std::to_string(month) + ".txt";
}

std::vector<LogStamp> DataLineStamps(const SampleLogPlan& plan)
{
    const std::chrono::sys_days monthStart{plan.Day.year() / plan.Day.month() / 1};
    const LogStamp last = std::chrono::sys_days{plan.Day} + plan.LastTime;
    // Counted back from the last record, so that it carries the time asked for.
    const auto span = last - LogStamp{monthStart};
    // The remainder is the first stamp's offset: 607 minutes at interval 5 starts at 00:02. The
    // interval must be positive, since zero would divide by zero.
    LogStamp stamp = LogStamp{monthStart} + span % plan.Interval;
    std::vector<LogStamp> stamps;
    stamps.reserve(static_cast<std::size_t>(span / plan.Interval) + 1);
    for (; stamp <= last; stamp += plan.Interval) {
        stamps.push_back(stamp);
    }
    return stamps;
}

bool WriteSampleLog(std::ostream& out, const SampleLogPlan& plan)
{
    const std::vector<LogColumn> columns = BuildColumnLayout(plan.StationId, plan.Transmitters);
    WeatherModel weather(plan.Seed, plan.Transmitters, plan.Interval);
    out << FormatHeaderLines(columns);
    for (const LogStamp stamp : DataLineStamps(plan)) {
        out << FormatDataLine(columns, stamp, weather.Next(stamp));
    }
    // Flushing first lets a late write error show in the result.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace vov
