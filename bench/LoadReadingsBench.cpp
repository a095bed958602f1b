// Time of one refresh (LoadReadings) on logs from 1 KB to 1 GB, page cache warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
// RatioReporter calls ::isatty, so Windows' underscored name is mapped to the POSIX one.
#define isatty _isatty
#else
#include <unistd.h>
#endif

#include "BenchLog.h"
#include "LoadReadings.h"
#include "StationReadings.h"

namespace {

constexpr std::int64_t KB = 1024;
constexpr std::int64_t MB = 1024 * KB;
constexpr std::int64_t GB = 1024 * MB;

// One folder per size under a temporary folder that main() removes at the end.
class LogFolders final {
public:
    LogFolders()
    {
        // The random number in the name keeps the folders of two runs going on at the same time
        // apart.
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() / ("vov-bench-" + std::to_string(random()));
        std::filesystem::create_directories(root_);
    }
    ~LogFolders() { Remove(); }
    LogFolders(const LogFolders&) = delete;
    LogFolders& operator=(const LogFolders&) = delete;

    // The folder holding a log of about `size` bytes; writes it the first time.
    std::filesystem::path For(std::int64_t size, std::uint64_t& written)
    {
        const std::filesystem::path folder = root_ / std::to_string(size);
        // The library may call a benchmark several times while it settles the iteration count, so
        // the log is written for the first call with a size and reused afterwards. The entry
        // starts at 0 and keeps the result of the write: after a failed write, later calls with
        // that size get 0 again without another attempt.
        auto [entry, added] = sizes_.try_emplace(size, 0);
        if (added) {
            std::filesystem::create_directories(folder);
            entry->second = vov::bench::WriteBenchLog(folder / vov::LogFileName(vov::bench::BenchDay),
                                                      static_cast<std::uint64_t>(size));
        }
        written = entry->second;
        return folder;
    }

    void Remove()
    {
        // The overload with an error code does not report file errors by throwing, which matters
        // because the destructor calls this too. After main() has removed the folder, that second
        // call finds nothing and does no harm.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
    std::map<std::int64_t, std::uint64_t> sizes_;
};

LogFolders& Folders()
{
    // Built at the first call rather than before main(), and shared by all sizes.
    static LogFolders folders;
    return folders;
}

void LoadReadings(benchmark::State& state)
{
    std::uint64_t bytes = 0;
    const std::filesystem::path folder = Folders().For(state.range(0), bytes);
    // WriteBenchLog returns 0 when writing failed; without this the loop would time a reading of a
    // log that is not there.
    if (bytes == 0) {
        state.SkipWithError("cannot write the log");
        return;
    }
    vov::StationReadings readings;
    // Once before timing, so that the page cache holds what the reader reads.
    vov::LoadReadings(folder, vov::bench::BenchDay, vov::bench::BenchStationId, readings);
    for (auto _ : state) {
        vov::LoadReadings(folder, vov::bench::BenchDay, vov::bench::BenchStationId, readings);
        // Makes the compiler treat the readings as used, so it cannot drop the work being timed.
        benchmark::DoNotOptimize(readings);
    }
    // The real size may differ from the argument, since a small log is made of whole records.
    state.counters["log_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LoadReadings)
    ->ArgName("size")
    ->Arg(1 * KB)
    ->Arg(1 * MB)
    ->Arg(100 * MB)
    ->Arg(1 * GB)
    ->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each size's time (the median when repeated) for the ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(::isatty(1) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Without repetitions a size gives one iteration run, which is taken. With repetitions
            // those runs are passed over and the "median" aggregate is taken instead, so a size is
            // not counted once per repetition.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred) {
                times_.push_back(run.GetAdjustedRealTime());
            }
        }
    }

    void PrintRatio() const
    {
        // A filter on the command line may leave a single size, or none, and then there is nothing
        // to compare.
        if (times_.size() < 2) {
            return;
        }
        // The extremes are picked by time, not by log size: times of 40, 42, 50 and 44 give 50 /
        // 40 = 1.25, whichever sizes they belong to.
        const auto [smallest, largest] = std::minmax_element(times_.begin(), times_.end());
        const double ratio = *largest / *smallest;
        std::printf("LoadReadings, slowest / fastest size: %.2f (target <= 1.50: %s)\n", ratio,
                    ratio <= 1.5 ? "met" : "MISSED");
    }

private:
    std::vector<double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    Folders().Remove();
    return 0;
}
