/*
 * Checks the French wording of an age: first the bare duration from AgeWords, then the whole
 * sentence AgeSentence builds from a ReadingsAge.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "AgeText.h"

namespace vov {
namespace {

using namespace std::chrono_literals;

struct WordsCase {
    std::chrono::minutes Age;
    std::string Words;
};

// Rows sit on both sides of each change of unit. From a day on, leftover minutes are dropped, not
// rounded: 28 h 30 min gives "1 jour 4 h". A negative age reads as zero.
const WordsCase WordsCases[] = {
    {0min, "0 min"},
    {1min, "1 min"},
    {45min, "45 min"},
    {59min, "59 min"},
    // Whole hours say no minutes.
    {1h, "1 h"},
    {2h, "2 h"},
    {2h + 1min, "2 h 1 min"},
    {3h + 25min, "3 h 25 min"},
    {23h + 59min, "23 h 59 min"},
    // From a day on: days, and hours when there are some.
    {24h, "1 jour"},
    {24h + 59min, "1 jour"},
    {24h + 4h + 30min, "1 jour 4 h"},
    {48h, "2 jours"},
    {48h + 59min, "2 jours"},
    {24h * 12, "12 jours"},
    {24h * 12 + 23h, "12 jours 23 h"},
    {-5min, "0 min"},
};

TEST(AgeTextTest, SaysTheAgeAsAPersonWould)
{
    for (const WordsCase& c : WordsCases)
        EXPECT_EQ(AgeWords(c.Age), c.Words) << c.Age.count() << " min";
}

TEST(AgeTextTest, SentenceGivesTheClockAgeAndTheLastWrite)
{
    ReadingsAge age;
    age.Age = 3h + 24min + 15s;  // written at 09:49:50, judged at 13:14:05
    // The sentence must follow this one: Age, cut to minutes, would say 3 h 24 min and disagree
    // with the 09h49 shown beside it.
    age.ClockAge = 3h + 25min;   // 09:49 to 13:14
    age.LastWrite = {2026, 12, 16, 9, 49};
    EXPECT_EQ(AgeSentence(age), "Dernier relevé il y a 3 h 25 min (le 16/12 à 09h49)");

    age.Age = 2h + 1s;
    age.ClockAge = 2h;
    age.LastWrite = {2026, 12, 16, 8, 0};
    EXPECT_EQ(AgeSentence(age), "Dernier relevé il y a 2 h (le 16/12 à 08h00)");

    // Clearing LastWriteThisYear adds the year; the cases above keep its default and show day and
    // month only.
    age.Age = 24h * 20;
    age.ClockAge = 24h * 20;
    age.LastWrite = {2025, 3, 1, 9, 5};
    age.LastWriteThisYear = false;
    EXPECT_EQ(AgeSentence(age), "Dernier relevé il y a 20 jours (le 01/03/2025 à 09h05)");
}

}  // namespace
}  // namespace vov
