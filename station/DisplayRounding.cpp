#include "DisplayRounding.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "LogNumber.h"

namespace vov {

std::string DisplayRounded(const std::string& logged)
{
    const std::optional<double> value = ParseLogNumber(logged);
    if (!value || !std::isfinite(*value))
        return logged;
    // Round half to even: the distance to the lower whole number decides, a tie goes even.
    const double lower = std::floor(*value);
    const double fraction = *value - lower;
    double rounded = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        rounded = lower + 1.0;
    // 2^63 is exact as a double; [-2^63, 2^63) is what int64 holds.
    constexpr double Limit = 9223372036854775808.0;
    if (rounded < -Limit || rounded >= Limit)
        return logged;
    return std::to_string(static_cast<std::int64_t>(rounded));
}

}  // namespace vov
