/*
 * Pins down the French wording of an age, first as bare words from a table of cases, then inside
 * the full sentence that adds the last write.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "AgeText.h"

namespace vov {
namespace {

using namespace std::chrono_literals;

struct WordsCase {
    std::chrono::seconds Age;
    std::string Words;
};

// Units are cut off, not rounded: 45 min 59 s stays "45 min". From 24 h on minutes vanish and zero
// hours are left out.
const WordsCase WordsCases[] = {
    {0s, "0 min"},
    {59s, "0 min"},
    {45min + 59s, "45 min"},
    {2h + 1s, "2 h 0 min"},
    {3h + 25min, "3 h 25 min"},
    {23h + 59min + 59s, "23 h 59 min"},
    {24h, "1 jour"},
    {24h + 4h + 30min, "1 jour 4 h"},
    {48h + 59min, "2 jours"},
    {24h * 12 + 23h, "12 jours 23 h"},
};

TEST(AgeTextTest, SaysTheAgeAsAPersonWould)
{
    for (const WordsCase& c : WordsCases)
        EXPECT_EQ(AgeWords(c.Age), c.Words) << c.Age.count() << " s";
}

TEST(AgeTextTest, SentenceGivesTheAgeAndTheLastWrite)
{
    ReadingsAge age;
    age.Age = 3h + 25min + 10s;
    age.LastWrite = {2026, 12, 15, 14, 35};
    EXPECT_EQ(AgeSentence(age), "Dernier relevé il y a 3 h 25 min (le 15/12 à 14h35)");

    age.Age = 24h * 20;
    age.LastWrite = {2025, 3, 1, 9, 5};
    // With the flag false the date carries its year; the first sentence, left at the default, has
    // none.
    age.LastWriteThisYear = false;
    EXPECT_EQ(AgeSentence(age), "Dernier relevé il y a 20 jours (le 01/03/2025 à 09h05)");
}

}  // namespace
}  // namespace vov
