/*
 * Converts between "hh:mm" text and minutes since midnight, checking both shape and range when
 * parsing.
 */
#include "ClockTime.h"

namespace vov {

namespace {

std::optional<int> TwoDigits(std::string_view text)
{
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

std::optional<std::chrono::minutes> ParseClockTime(std::string_view text)
{
    if (text.size() != 5 || text[2] != ':') {
        return std::nullopt;
    }
    const auto hour = TwoDigits(text.substr(0, 2));
    const auto minute = TwoDigits(text.substr(3, 2));
    if (!hour || !minute || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    // The sum is in minutes: "09:05" gives 9 * 60 + 5 = 545, and the largest result is 1439.
    return std::chrono::hours{*hour} + std::chrono::minutes{*minute};
}

std::string FormatClockTime(std::chrono::minutes sinceMidnight)
{
    // Expects 0 to 1439, as ParseClockTime returns; each part is written as exactly two
    // characters, so 545 gives "09:05".
    const auto total = static_cast<int>(sinceMidnight.count());
    const int hour = total / 60;
    const int minute = total % 60;
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
}

}  // namespace vov
