#pragma once

#include <chrono>
#include <string>

#include "ReadingsAge.h"

namespace vov {

// An age in French, as a person says it: "45 min", "2 h", "3 h 25 min", "1 jour",
// "1 jour 4 h", "12 jours".
std::string AgeWords(std::chrono::minutes age);

// What old readings say of themselves, in UTF-8:
// "Dernier relevé il y a 3 h 25 min (le 15/12 à 14h35)", the year after the day and
// month when the log was last written in another year. The age counts from the minute
// shown to the current one (ReadingsAge::ClockAge).
std::string AgeSentence(const ReadingsAge& age);

}  // namespace vov
