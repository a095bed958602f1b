#include "BenchLog.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "SampleLog.h"

namespace vov::bench {

namespace {

// Around a hole, how much of the month's records each end keeps.
constexpr std::size_t KeptEnd = 256 * 1024;

std::string MonthLog()
{
    SampleLogPlan plan;
    plan.Day = BenchDay;
    plan.LastTime = std::chrono::hours{23} + std::chrono::minutes{55};
    plan.StationId = BenchStationId;
    plan.Transmitters = 3;
    plan.Seed = 1;
    std::ostringstream out;
    WriteSampleLog(out, plan);
    return std::move(out).str();
}

// The start of the first line that starts at `at` or after it.
std::size_t LineStartAtOrAfter(std::string_view text, std::size_t at)
{
    if (at == 0) {
        return 0;
    }
    const std::size_t lf = text.find('\n', at - 1);
    return lf == std::string_view::npos ? text.size() : lf + 1;
}

bool Append(const std::filesystem::path& file, std::string_view bytes, std::ios::openmode mode)
{
    std::ofstream out(file, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::uint64_t WriteBenchLog(const std::filesystem::path& file, std::uint64_t size)
{
    const std::string month = MonthLog();
    const std::string_view text = month;
    std::size_t headerEnd = 0;
    for (int line = 0; line < 3; ++line) {
        headerEnd = text.find('\n', headerEnd) + 1;
    }
    const std::string_view header = text.substr(0, headerEnd);
    const std::string_view records = text.substr(headerEnd);

    if (size <= text.size()) {
        // The header and as few of the newest records as make up the size, at least one.
        std::size_t start = records.size();
        while (start > 0 && (start == records.size() || header.size() + (records.size() - start) < size)) {
            const std::size_t lf = records.rfind('\n', start - 2);
            start = lf == std::string_view::npos ? 0 : lf + 1;
        }
        const std::string_view newest = records.substr(start);
        return Append(file, header, std::ios::trunc) && Append(file, newest, std::ios::app)
                   ? header.size() + newest.size()
                   : 0;
    }

    const std::string_view head = text.substr(0, LineStartAtOrAfter(text, std::min(text.size(), KeptEnd)));
    const std::string_view tail = records.substr(LineStartAtOrAfter(records, records.size() - KeptEnd));
    if (size < head.size() + tail.size() + 1) {
        return 0;
    }
    // The hole reads as NUL bytes; the line break after it keeps them out of the tail's
    // first record.
    if (!Append(file, head, std::ios::trunc)) {
        return 0;
    }
    std::error_code error;
    std::filesystem::resize_file(file, size - tail.size() - 1, error);
    return !error && Append(file, "\n" + std::string(tail), std::ios::app) ? size : 0;
}

}  // namespace vov::bench
