/*
 * Checks the times of the lines in a sample log and the log's file name. Each row fills a
 * SampleLogPlan, and the stamps returned by DataLineStamps are compared by count, first, last and
 * spacing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "CaseName.h"
#include "ClockTime.h"
#include "IsoDate.h"
#include "SampleLog.h"

namespace vov {
namespace {

using namespace std::chrono;

// Flooring to days gives midnight, and what is left is the time of day.
std::string Text(LogStamp stamp)
{
    const auto midnight = floor<days>(stamp);
    return FormatIsoDate(year_month_day{midnight}) + " " + FormatClockTime(stamp - midnight);
}

struct StampsCase : test::NamedCase {
    year_month_day Day;
    minutes LastTime;
    minutes Interval;
    std::size_t Count;
    std::string First;
    std::string Last;
};

// Stamps count back from the last time and stop before leaving the month. From 00:20 in steps of 7
// minutes that is 00:20, 00:13 and 00:06, as one more would fall in February. The first hour has
// 60 / 5 + 1 = 13, both ends included.
const StampsCase StampsCases[] = {
    {{"OnlyMidnightOfThe1st"}, 2026y / March / 1, 0min, 5min, 1, "2026-03-01 00:00", "2026-03-01 00:00"},
    {{"FirstHour"}, 2026y / March / 1, 1h, 5min, 13, "2026-03-01 00:00", "2026-03-01 01:00"},
    {{"UnevenIntervalCountsBackFromLast"},
     2026y / March / 1,
     20min,
     7min,
     3,
     "2026-03-01 00:06",
     "2026-03-01 00:20"},
    {{"WholeLeapFebruary"},
     2028y / February / 29,
     23h + 59min,
     1min,
     29u * 1440u,
     "2028-02-01 00:00",
     "2028-02-29 23:59"},
    {{"DailyInterval"}, 2026y / December / 31, 12h, 1440min, 31, "2026-12-01 12:00", "2026-12-31 12:00"},
};

class DataLineStampsTest : public testing::TestWithParam<StampsCase> {};

TEST_P(DataLineStampsTest, EndsAtTheGivenTimeAndStartsInTheMonth)
{
    const StampsCase& c = GetParam();
    SampleLogPlan plan;
    plan.Day = c.Day;
    plan.LastTime = c.LastTime;
    plan.Interval = c.Interval;

    const auto stamps = DataLineStamps(plan);

    ASSERT_EQ(stamps.size(), c.Count);
    EXPECT_EQ(Text(stamps.front()), c.First);
    EXPECT_EQ(Text(stamps.back()), c.Last);
    // Stops at the first wrong gap, which keeps the 41760 stamps of the leap February from
    // flooding the output.
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        ASSERT_EQ(stamps[i] - stamps[i - 1], c.Interval);
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, DataLineStampsTest, testing::ValuesIn(StampsCases), test::CaseName{});

TEST(SampleLogFileNameTest, PadsTheMonth)
{
    EXPECT_EQ(SampleLogFileName(2026y / March / 14), "VOV_2026-03.txt");
    EXPECT_EQ(SampleLogFileName(2026y / December / 1), "VOV_2026-12.txt");
}

}  // namespace
}  // namespace vov
