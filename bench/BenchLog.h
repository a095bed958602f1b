#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace vov::bench {

// The day, station and file name of every log the benchmarks write.
inline constexpr std::chrono::year_month_day BenchDay{std::chrono::year{2026}, std::chrono::March,
                                                      std::chrono::day{31}};
inline constexpr const char* BenchStationId = "123456";

// Writes a monthly log of about `size` bytes to `file`, with the sample logger's header
// lines and records. Up to a month of records (1.5 MB) it is the header and the newest
// records that make up the size, at least one. A larger log has exactly `size` bytes: the
// month's first and last 256 KB of records around a hole (a sparse file), since the
// reader only looks at both ends. Returns the size written, 0 when writing failed.
std::uint64_t WriteBenchLog(const std::filesystem::path& file, std::uint64_t size);

}  // namespace vov::bench
