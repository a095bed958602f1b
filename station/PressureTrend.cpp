#include "PressureTrend.h"

#include <cmath>
#include <optional>

#include "LogNumber.h"
#include "StationError.h"

namespace vov {

namespace {

const char* Arrow(double trend)
{
    if (trend >= 2.0) {
        return "\xE2\x86\x91";  // ↑
    }
    if (trend >= 0.7) {
        return "\xE2\x86\x97";  // ↗
    }
    if (trend > -0.7) {
        return "\xE2\x89\x88";  // ≈
    }
    if (trend > -2.0) {
        return "\xE2\x86\x98";  // ↘
    }
    return "\xE2\x86\x93";  // ↓
}

// The trend text as the message quotes it. A NUL byte would end the message wherever it is
// shown (what() is a C string): it becomes U+FFFD, as the window draws other bad bytes.
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char byte : text) {
        quoted += byte == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&byte, 1);
    }
    return quoted + "\"";
}

}  // namespace

std::string PressureTrendArrow(std::string_view trendText)
{
    double trend = 0.0;
    if (trendText != "----") {
        const std::optional<double> number = ParseLogNumber(trendText);
        if (!number) {
            throw StationError(Quoted(trendText) + " is an invalid float");
        }
        if (std::isnan(*number)) {
            throw StationError("Invalid floating point operation");
        }
        trend = *number;
    }
    return std::string("(") + Arrow(trend) + ")";
}

}  // namespace vov
