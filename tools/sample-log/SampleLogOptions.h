#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vov {

inline constexpr const char* SampleLogUsage =
    "usage: vov-sample-log --dir DIR [--date YYYY-MM-DD] [--time HH:MM] [--id ID] "
    "[--transmitters N] [--seed N] [--interval MINUTES]";

struct SampleLogOptions {
    std::filesystem::path Folder;                    // required
    std::optional<std::chrono::year_month_day> Day;  // today when not given
    std::optional<std::chrono::minutes> Time;        // now when not given
    std::string StationId = "123456";
    int Transmitters = 3;
    std::uint64_t Seed = 1;
    std::chrono::minutes Interval{5};
    bool Help = false;
};

// The arguments after the program name. A repeated option keeps its last value.
// Throws UsageError, also for an identifier the widget could not find in the log.
SampleLogOptions ParseSampleLogOptions(std::vector<std::string> arguments);

}  // namespace vov
