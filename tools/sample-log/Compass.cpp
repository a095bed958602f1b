/*
 * Picks the nearest of sixteen French compass names, one per 22.5° sector, for a bearing of either
 * sign.
 */
#include "Compass.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace vov {

std::string_view CompassPoint(double degrees)
{
    static constexpr std::array<std::string_view, 16> points{
        "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO"};
    const double turn = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    // 350 / 22.5 rounds to 16, which the modulo wraps back to "N".
    const auto sector = static_cast<std::size_t>(std::lround(turn / 22.5)) % points.size();
    return points[sector];
}

}  // namespace vov
