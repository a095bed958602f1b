/*
 * Converts between ten-character date text and a calendar date. Parsing checks the shape first,
 * then the digits, then the calendar, and gives nothing at the first failure.
 */
#include "IsoDate.h"

#include <cstddef>

namespace vov {

namespace {

// Digits only: from_chars alone would also take a sign.
std::optional<int> Digits(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Callers pass two or four characters, so the value stays at or below 9999 and cannot
        // overflow.
        value = value * 10 + (c - '0');
    }
    return value;
}

void PutDigits(std::string& out, unsigned value, std::size_t width)
{
    std::string digits(width, '0');
    // Fills from the right over a field of zeros: 3 at width 2 gives "03". Digits beyond the width
    // are dropped.
    for (std::size_t i = width; i > 0 && value > 0; --i, value /= 10) {
        digits[i - 1] = static_cast<char>('0' + value % 10);
    }
    out += digits;
}

}  // namespace

std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text)
{
    // The size test comes first, so that indexing 4 and 7 stays within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = Digits(text.substr(0, 4));
    const auto month = Digits(text.substr(5, 2));
    const auto day = Digits(text.substr(8, 2));
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Digits alone let "2026-02-30" through; ok() rejects it.
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

std::string FormatIsoDate(std::chrono::year_month_day day)
{
    std::string text;
    PutDigits(text, static_cast<unsigned>(static_cast<int>(day.year())), 4);
    text += '-';
    PutDigits(text, static_cast<unsigned>(day.month()), 2);
    text += '-';
    PutDigits(text, static_cast<unsigned>(day.day()), 2);
    return text;
}

}  // namespace vov
