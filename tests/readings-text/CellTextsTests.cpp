/*
 * Pins the exact texts and colours of the station grid: how logged numbers are rounded, which text
 * or row of squares a cell gets, and how rows and cells are put into words. Rounding runs as a
 * table of parameterised cases; the other tests fill a StationReadings and compare whole strings
 * or colour lists. Several start from SampleReadings and override only the fields they are about,
 * so changing a sample value changes what those tests must expect. The calls take the column
 * before the row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CellTexts.h"

namespace {

using vov::StatusColour;

// Both members are plain literals, so that a case can be written as a pair of texts in the table
// below.
struct RoundingCase {
    const char* Logged;
    const char* Shown;
};

// Each case's name in CTest says what it checks.
void PrintTo(const RoundingCase& tested, std::ostream* out)
{
    *out << testing::PrintToString(std::string(tested.Logged)) << " shown as "
         << testing::PrintToString(std::string(tested.Shown));
}

class DisplayRoundedTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(DisplayRoundedTest, RoundsHalfToEvenOrShowsTheLoggedText)
{
    EXPECT_EQ(vov::DisplayRounded(GetParam().Logged), GetParam().Shown);
}

// Ties go to the even neighbour: 55.5 and 56.5 both give 56, while 57.5 gives 58; 0.50000001 is
// past the tie and gives 1. A result of zero loses its sign, so -0.5 shows as 0. 9.2e18 still fits
// a signed 64-bit integer, whose largest value is about 9.22e18; 9.3e18 does not and stays as
// logged.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayRoundedTest,
    ::testing::Values(RoundingCase{"55.5", "56"}, RoundingCase{"56.5", "56"}, RoundingCase{"57.5", "58"},
                      RoundingCase{"2.5", "2"}, RoundingCase{"3.5", "4"}, RoundingCase{"-0.5", "0"},
                      RoundingCase{"-1.5", "-2"}, RoundingCase{"-2.5", "-2"}, RoundingCase{"-0.4", "0"},
                      RoundingCase{"998.4", "998"}, RoundingCase{"1013.6", "1014"}, RoundingCase{"0.4", "0"},
                      RoundingCase{"0.50000001", "1"}, RoundingCase{"+7", "7"}, RoundingCase{"1e3", "1000"},
                      RoundingCase{"\t12.5 ", "12"}, RoundingCase{"-0", "0"},
                      RoundingCase{"9.2e18", "9200000000000000000"},
                      RoundingCase{"-9223372036854775808", "-9223372036854775808"},
                      // Not shown as a whole number: kept as logged.
                      RoundingCase{"", ""}, RoundingCase{"----", "----"}, RoundingCase{"NNO", "NNO"},
                      RoundingCase{"1,5", "1,5"}, RoundingCase{"Inf", "Inf"}, RoundingCase{"-inf", "-inf"},
                      RoundingCase{"NaN", "NaN"}, RoundingCase{"9.3e18", "9.3e18"},
                      RoundingCase{"1e999", "1e999"}));

// Leaves the transmitter count and both status arrays at their defaults; a test that wants squares
// sets them itself.
vov::StationReadings SampleReadings()
{
    vov::StationReadings readings;
    readings.Temperature = "21.37";
    readings.Humidity = "55.5";
    readings.Rain1h = "0.2";
    readings.WindSpeed = "12.5";
    readings.WindDirection = "NNO";
    readings.Pressure = "998.4";
    // The UTF-8 bytes of the north-east arrow, given as escapes so the text does not depend on how
    // the source is encoded.
    readings.PressureTrend = "(\xE2\x86\x97)";
    readings.Time = "14h35";
    return readings;
}

TEST(CellTextTest, EveryCellOfTheGrid)
{
    const vov::StationReadings readings = SampleReadings();
    // Indexed by row and then column, the reverse of CellText's arguments. Some literals are cut
    // in two because a hex escape takes in every hex digit that follows: the C after \xB0 and the
    // c after \xA9 would become part of the escape.
    const char* expected[5][2] = {
        {"Temp. : 21.37\xC2\xB0"
         "C",
         "14h35 "},
        {"Hum. : 56 %", "Batteries :"},
        {"Pluie 1h : 0.2 mm", ""},
        {"Vent : 12 km/h (NNO)", "R\xC3\xA9"
                                 "ceptions :"},
        {"Pres : 998 hPa  (\xE2\x86\x97)", ""},
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(vov::CellText(readings, column, row), expected[row][column])
                << "row " << row << ", column " << column;
}

TEST(CellTextTest, TemperatureAndRainAreShownAsLogged)
{
    // Humidity, wind and pressure are rounded in the grid; these two keep their decimals, however
    // many the log has.
    vov::StationReadings readings = SampleReadings();
    readings.Temperature = "-3.456";
    readings.Rain1h = "12.75";
    EXPECT_EQ(vov::CellText(readings, 0, 0), "Temp. : -3.456\xC2\xB0"
                                             "C");
    EXPECT_EQ(vov::CellText(readings, 0, 2), "Pluie 1h : 12.75 mm");
}

TEST(SquareColoursTest, BatteryAndReceptionColoursByStatusText)
{
    vov::StationReadings readings;
    readings.TransmitterCount = 4;
    readings.BatteryStatus = {"0", "1", "2", ""};
    readings.ReceptionStatus = {"0", "1", "2", ""};
    // Row 2 holds the batteries, where only "0" is green. An empty status counts as red, not as a
    // missing square.
    EXPECT_EQ(vov::SquareColours(readings, 2),
              (std::vector{StatusColour::Green, StatusColour::Red, StatusColour::Red, StatusColour::Red}));
    // Row 4 holds the receptions, which have a step between: "1" is orange here but red for a
    // battery.
    EXPECT_EQ(vov::SquareColours(readings, 4),
              (std::vector{StatusColour::Green, StatusColour::Orange, StatusColour::Red, StatusColour::Red}));
}

TEST(SquareColoursTest, OnlyTheCountedTransmittersAndOnlyInTheirRows)
{
    vov::StationReadings readings;
    readings.BatteryStatus.fill("0");  // stale entries of an earlier read
    // The count is still at its default here, so the filled status texts alone must not produce
    // squares.
    EXPECT_TRUE(vov::SquareColours(readings, 2).empty());
    readings.TransmitterCount = 1;
    EXPECT_EQ(vov::SquareColours(readings, 2).size(), 1u);
    EXPECT_TRUE(vov::SquareColours(readings, 1).empty());
    EXPECT_TRUE(vov::IsSquaresCell(1, 2));
    EXPECT_TRUE(vov::IsSquaresCell(1, 4));
    EXPECT_FALSE(vov::IsSquaresCell(0, 2));
    EXPECT_FALSE(vov::IsSquaresCell(1, 3));
}

TEST(RowWordsTest, SquaresAreNamedFromLeftToRight)
{
    vov::StationReadings readings = SampleReadings();
    readings.TransmitterCount = 3;
    // The array has room for more than three texts, and the rest become empty. An empty status
    // would show as red, so the count of three is what keeps it out of the words.
    readings.BatteryStatus = {"0", "1", "0"};
    readings.ReceptionStatus = {"0", "1", "2"};
    // A tab parts the two cells, and the time keeps the padding space that CellWords drops.
    EXPECT_EQ(vov::RowWords(readings, 0, vov::Language::English), "Temp. : 21.37\xC2\xB0"
                                                                  "C\t14h35 ");
    EXPECT_EQ(vov::RowWords(readings, 2, vov::Language::English), "Pluie 1h : 0.2 mm\tgreen red green");
    EXPECT_EQ(vov::RowWords(readings, 4, vov::Language::English),
              "Pres : 998 hPa  (\xE2\x86\x97)\tgreen orange red");
    EXPECT_EQ(vov::RowWords(readings, 4, vov::Language::French),
              "Pres : 998 hPa  (\xE2\x86\x97)\tvert orange rouge");
    readings.TransmitterCount = 0;
    // The tab stays when the second cell is empty, so the row still splits into two cells.
    EXPECT_EQ(vov::RowWords(readings, 2, vov::Language::English), "Pluie 1h : 0.2 mm\t");
}

TEST(CellWordsTest, TextCellsAsShownAndSquaresCellsAsFrenchColourWords)
{
    vov::StationReadings readings = SampleReadings();
    readings.TransmitterCount = 3;
    readings.BatteryStatus = {"0", "1", "0"};
    readings.ReceptionStatus = {"0", "1", "2"};
    EXPECT_EQ(vov::CellWords(readings, 0, 0), "Temp. : 21.37\xC2\xB0"
                                              "C");
    EXPECT_EQ(vov::CellWords(readings, 1, 0), "14h35");  // no padding space
    EXPECT_EQ(vov::CellWords(readings, 0, 4), "Pres : 998 hPa  (\xE2\x86\x97)");
    // CellWords takes no language: the colour words are the French ones that RowWords gives for
    // Language::French.
    EXPECT_EQ(vov::CellWords(readings, 1, 2), "vert rouge vert");
    EXPECT_EQ(vov::CellWords(readings, 1, 4), "vert orange rouge");
    readings.TransmitterCount = 0;
    EXPECT_EQ(vov::CellWords(readings, 1, 2), "");
    EXPECT_EQ(vov::CellWords(readings, 1, 4), "");
}

}  // namespace
