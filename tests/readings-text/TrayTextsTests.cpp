/*
 * Checks what the tray icon shows and what its hint says for given readings. The icon's text is a
 * rounded temperature of at most three characters, or no value, which stands for the sun. The hint
 * is built up in parts: the title, the temperature as logged with the record's time, and a last
 * line once the readings are old. Icon cases run from a table; the hint tests share a fixture of
 * sample readings and an age that each test adjusts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "TrayTexts.h"

namespace {

using namespace std::chrono_literals;

struct IconCase {
    const char* Logged;
    std::optional<std::string> Shown;  // none: the sun
};

void PrintTo(const IconCase& tested, std::ostream* out)
{
    *out << testing::PrintToString(std::string(tested.Logged)) << " shown as "
         << (tested.Shown ? testing::PrintToString(*tested.Shown) : std::string("the sun"));
}

class IconTemperatureTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconTemperatureTest, RoundsAsTheGridRoundsOrGivesNoNumber)
{
    EXPECT_EQ(vov::IconTemperature(GetParam().Logged), GetParam().Shown);
}

// The length is judged after rounding: 999.4 becomes 999 and fits, but the tie 999.5 goes to 1000,
// four characters, and gives no number. In the same way -99.4 gives -99, while -99.5 would need
// the four characters of -100.
INSTANTIATE_TEST_SUITE_P(
    Values, IconTemperatureTest,
    ::testing::Values(
        // Whole degrees, half to even, as the humidity in the grid.
        IconCase{"21.37", "21"}, IconCase{"0", "0"}, IconCase{"-5", "-5"}, IconCase{"-40", "-40"},
        IconCase{"102", "102"}, IconCase{"21.5", "22"}, IconCase{"22.5", "22"}, IconCase{"-4.5", "-4"},
        IconCase{"-0.4", "0"}, IconCase{"-0.5", "0"}, IconCase{"-0", "0"}, IconCase{"+7", "7"},
        IconCase{"1e2", "100"},
        // Three characters at most: what the icon can hold and still be read.
        IconCase{"999.4", "999"}, IconCase{"-99.4", "-99"}, IconCase{"999.5", std::nullopt},
        IconCase{"-99.5", std::nullopt}, IconCase{"1013", std::nullopt}, IconCase{"1e300", std::nullopt},
        // No number: the sun.
        IconCase{"", std::nullopt}, IconCase{"----", std::nullopt}, IconCase{"21,3", std::nullopt},
        IconCase{"nan", std::nullopt}, IconCase{"-inf", std::nullopt}, IconCase{"Inf", std::nullopt}));

class TemperatureHintTest : public ::testing::Test {
protected:
    TemperatureHintTest()
    {
        Readings.Temperature = "21.37";
        Readings.Time = "14h35";
    }

    vov::StationReadings Readings;
    // Left at its default by the last test, which expects no line about old readings.
    vov::ReadingsAge Age;
};

TEST_F(TemperatureHintTest, GivesTheTemperatureAsLoggedAndTheRecordsTime)
{
    Age.Age = 10min;
    EXPECT_EQ(vov::TemperatureHint(Readings, Age), "Station météo\n21.37°C à 14h35");
    Readings.Temperature = "-0.4";
    EXPECT_EQ(vov::TemperatureHint(Readings, Age), "Station météo\n-0.4°C à 14h35");
    // A number the icon cannot hold is still the record's temperature.
    Readings.Temperature = "1013";
    EXPECT_EQ(vov::TemperatureHint(Readings, Age), "Station météo\n1013°C à 14h35");
}

TEST_F(TemperatureHintTest, OldReadingsSayHowOld)
{
    Age.Age = 2h;  // two hours exactly are not old yet
    EXPECT_EQ(vov::TemperatureHint(Readings, Age), "Station météo\n21.37°C à 14h35");
    // Age and ClockAge differ on purpose: the hint must say the 3 h 25 min of ClockAge, not the 3
    // h 24 min left when Age's seconds are cut off.
    Age.Age = 3h + 24min + 15s;
    Age.ClockAge = 3h + 25min;
    Age.LastWrite = {2026, 12, 16, 14, 35};
    EXPECT_EQ(vov::TemperatureHint(Readings, Age),
              "Station météo\n21.37°C à 14h35\nDernier relevé il y a 3 h 25 min (le 16/12 à 14h35)");
}

TEST_F(TemperatureHintTest, NoNumberNoTemperature)
{
    // Without a number the time goes too, although it is still set, and only the title remains.
    for (const char* logged : {"", "----", "nan"}) {
        Readings.Temperature = logged;
        EXPECT_EQ(vov::TemperatureHint(Readings, Age), "Station météo") << logged;
    }
    Readings.Temperature = "18";
    // Without a time the temperature stands alone, with no dangling "à".
    Readings.Time.clear();
    EXPECT_EQ(vov::TemperatureHint(Readings, Age), "Station météo\n18°C");
}

}  // namespace
