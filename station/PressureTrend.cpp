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

}  // namespace

std::string PressureTrendArrow(std::string_view trendText)
{
    double trend = 0.0;
    if (trendText != "----") {
        const std::optional<double> number = ParseLogNumber(trendText);
        if (!number) {
            throw StationError("\"" + std::string(trendText) + "\" is an invalid float");
        }
        if (std::isnan(*number)) {
            throw StationError("Invalid floating point operation");
        }
        trend = *number;
    }
    return std::string("(") + Arrow(trend) + ")";
}

}  // namespace vov
