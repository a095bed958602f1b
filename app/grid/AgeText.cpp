/*
 * Puts an age into French words, either as a bare duration or within a sentence that also gives
 * the date and time of the last write.
 */
#include "AgeText.h"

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

std::string AgeWords(std::chrono::seconds age)
{
    using namespace std::chrono;
    const auto days = duration_cast<duration<long long, std::ratio<86400>>>(age).count();
    const auto hours = duration_cast<std::chrono::hours>(age).count() % 24;
    const auto minutes = duration_cast<std::chrono::minutes>(age).count() % 60;
    // The hours and minutes are remainders of the whole age: 93784 s is 1 day, 2 h and 3 min. From
    // one day on the minutes are dropped, so this gives "1 jour 2 h"; under a minute gives "0
    // min".
    if (days > 0) {
        std::string words = std::to_string(days) + (days == 1 ? " jour" : " jours");
        return hours > 0 ? words + " " + std::to_string(hours) + " h" : words;
    }
    if (hours > 0)
        return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
    return std::to_string(minutes) + " min";
}

std::string AgeSentence(const ReadingsAge& age)
{
    const LocalDateTime& when = age.LastWrite;
    std::string day = TwoDigits(when.Day) + "/" + TwoDigits(when.Month);
    if (!age.LastWriteThisYear)
        day += "/" + std::to_string(when.Year);
    return "Dernier relev\u00E9 il y a " + AgeWords(age.Age) + " (le " + day + " \u00E0 " +
           TwoDigits(when.Hour) + "h" + TwoDigits(when.Minute) + ")";
}

}  // namespace vov
