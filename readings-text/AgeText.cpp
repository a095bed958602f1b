/*
 * Words an age in French: AgeWords cuts the minutes into at most two units, and AgeSentence sets
 * that beside the date and time of the last write.
 */
#include "AgeText.h"

#include <algorithm>
#include <cstdio>

namespace vov {

namespace {

std::string TwoDigits(int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

}  // namespace

std::string AgeWords(std::chrono::minutes age)
{
    // A negative age counts as 0 and reads "0 min".
    const long long total = std::max<long long>(age.count(), 0);
    const long long days = total / (24 * 60);
    // Hours left over after whole days: 1500 minutes give 1 day and 25 % 24 = 1 hour, so "1 jour 1
    // h".
    const long long hours = total / 60 % 24;
    const long long minutes = total % 60;
    // From a day on, the minutes no longer matter.
    if (days > 0) {
        std::string words = std::to_string(days) + (days == 1 ? " jour" : " jours");
        return hours > 0 ? words + " " + std::to_string(hours) + " h" : words;
    }
    if (hours > 0) {
        std::string words = std::to_string(hours) + " h";
        return minutes > 0 ? words + " " + std::to_string(minutes) + " min" : words;
    }
    return std::to_string(minutes) + " min";
}

std::string AgeSentence(const ReadingsAge& age)
{
    const LocalDateTime& when = age.LastWrite;
    std::string day = TwoDigits(when.Day) + "/" + TwoDigits(when.Month);
    // Without the year, the day and month would seem to be of this year.
    if (!age.LastWriteThisYear)
        day += "/" + std::to_string(when.Year);
    return "Dernier relev\u00E9 il y a " + AgeWords(age.ClockAge) + " (le " + day + " \u00E0 " +
           TwoDigits(when.Hour) + "h" + TwoDigits(when.Minute) + ")";
}

}  // namespace vov
