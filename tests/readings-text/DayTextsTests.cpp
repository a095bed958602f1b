// What the day window and vov-readings say of the day's lows and highs: the grid's labels
// and units, the time as the time cell writes it, "aucune valeur" when the day has none.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DayTexts.h"

namespace vov {
namespace {

// Fills the texts only. The moment and the numbers a DayExtreme also carries stay at their
// defaults, so the day texts must come from value, time and direction alone.
DayExtreme Extreme(std::string value, std::string time, std::string direction = {})
{
    DayExtreme extreme;
    extreme.Value = std::move(value);
    extreme.Time = std::move(time);
    extreme.Direction = std::move(direction);
    return extreme;
}

// Wind and rain have a high but no low, and only the wind has a direction.
DayExtremes Day()
{
    DayExtremes x;
    x.TemperatureMin = Extreme("8.2", "06h10");
    x.TemperatureMax = Extreme("21.4", "14h35");
    x.HumidityMin = Extreme("56", "14h35");
    x.HumidityMax = Extreme("93", "05h50");
    x.PressureMin = Extreme("998", "16h00");
    x.PressureMax = Extreme("1004", "00h00");
    x.WindSpeedMax = Extreme("25", "15h20", "NNO");
    x.Rain1hMax = Extreme("0.4", "16h00");
    return x;
}

// The expected texts for one row of the day window, with Day() as the readings.
struct DayTextCase {
    DayRow row;
    std::string label;
    std::string low;
    std::string high;
    std::string sentence;
};

void PrintTo(const DayTextCase& c, std::ostream* out)
{
    *out << c.label;
}

class DayTextsTest : public testing::TestWithParam<DayTextCase> {};

TEST_P(DayTextsTest, SayTheLowAndTheHighWithTheirTimes)
{
    const DayTextCase& c = GetParam();
    EXPECT_EQ(DayLabel(c.row), c.label);
    EXPECT_EQ(LowText(Day(), c.row), c.low);
    EXPECT_EQ(HighText(Day(), c.row), c.high);
    EXPECT_EQ(DaySentence(Day(), c.row), c.sentence);
    // An empty day still names its row in the sentence, while the cell text for the high is simply
    // empty.
    EXPECT_EQ(DaySentence(DayExtremes{}, c.row), c.label + " : aucune valeur");
    EXPECT_EQ(HighText(DayExtremes{}, c.row), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DayTextsTest,
    testing::Values(
        DayTextCase{DayRow::Temperature, "Temp\u00E9rature", "Min 8.2\u00B0C \u00E0 06h10", "Max 21.4\u00B0C \u00E0 14h35",
                    "Temp\u00E9rature : min 8.2\u00B0C \u00E0 06h10, max 21.4\u00B0C \u00E0 14h35"},
        DayTextCase{DayRow::Humidity, "Humidit\u00E9", "Min 56 % \u00E0 14h35", "Max 93 % \u00E0 05h50",
                    "Humidit\u00E9 : min 56 % \u00E0 14h35, max 93 % \u00E0 05h50"},
        DayTextCase{DayRow::Pressure, "Pression", "Min 998 hPa \u00E0 16h00", "Max 1004 hPa \u00E0 00h00",
                    "Pression : min 998 hPa \u00E0 16h00, max 1004 hPa \u00E0 00h00"},
        DayTextCase{DayRow::WindSpeed, "Vent", "", "Max 25 km/h (NNO) \u00E0 15h20",
                    "Vent : max 25 km/h (NNO) \u00E0 15h20"},
        DayTextCase{DayRow::Rain1h, "Pluie 1h", "", "Max 0.4 mm \u00E0 16h00", "Pluie 1h : max 0.4 mm \u00E0 16h00"}));

TEST(DayTexts, ALowWithoutAHighStillReads)
{
    // With only the low set, the sentence ends after its time: no comma and no empty "max" part.
    DayExtremes x;
    x.TemperatureMin = Extreme("-3.5", "07h00");
    EXPECT_EQ(DaySentence(x, DayRow::Temperature), "Temp\u00E9rature : min -3.5\u00B0C \u00E0 07h00");
}

}  // namespace
}  // namespace vov
