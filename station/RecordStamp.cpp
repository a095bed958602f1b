/*
 * Reads the date and time at fixed byte positions of a record, without searching for separators.
 * ReadRecordStamp checks the date itself and leaves the time to ReadRecordClock; both take their
 * numbers from Digits, whose length check also covers the separators they test afterwards.
 */
#include "RecordStamp.h"

namespace vov {

namespace {

// The number written by the digits at [at, at + count), none when one is no digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (text.size() < at + count)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string_view RecordDate(std::string_view record)
{
    // A shorter record is returned whole; the view points into the record's own bytes.
    return record.substr(0, 10);
}

std::optional<std::chrono::minutes> ReadRecordClock(std::string_view record)
{
    const std::optional<int> hour = Digits(record, 11, 2);
    const std::optional<int> minute = Digits(record, 14, 2);
    // The order matters: a minute was read only if the record has at least 16 bytes, so record[13]
    // exists.
    if (!hour || !minute || record[13] != ':' || *hour > 23 || *minute > 59)
        return std::nullopt;
    return std::chrono::hours{*hour} + std::chrono::minutes{*minute};
}

std::optional<RecordStamp> ReadRecordStamp(std::string_view record)
{
    const std::optional<int> day = Digits(record, 0, 2);
    const std::optional<int> month = Digits(record, 3, 2);
    const std::optional<int> year = Digits(record, 6, 4);
    if (!day || !month || !year || record[2] != '/' || record[5] != '/')
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    const std::optional<std::chrono::minutes> clock = ReadRecordClock(record);
    // Digits alone would let 31/02/2026 through; ok() refuses it.
    if (!date.ok() || !clock)
        return std::nullopt;
    return std::chrono::sys_days{date} + *clock;
}

}  // namespace vov
