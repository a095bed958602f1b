/*
 * Turns hand-filled readings into a list of named values and then into report lines, comparing a
 * complete report in one test and following awkward bytes through both steps in the other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ReadingFields.h"
#include "ReadingsReport.h"
#include "StationReadings.h"

namespace vov {
namespace {

TEST(ReadingFieldsTest, ListsOnlyCountedTransmittersBatteriesFirst)
{
    StationReadings readings;
    readings.Temperature = "21.37";
    readings.PressureTrend = "(≈)";
    readings.Time = "14h35";
    readings.TransmitterCount = 2;
    // Left over from a run that counted three.
    readings.BatteryStatus = {"0", "1", "stale"};
    readings.ReceptionStatus = {"2", "0", "stale"};

    // Unset readings still get a line with an empty value, and transmitters are numbered from 1.
    EXPECT_EQ(FormatReadingsReport(ListReadingFields(readings, std::chrono::seconds{8100})),
              "Temperature=21.37\nHumidity=\nRain1h=\nWindSpeed=\nWindDirection=\nPressure=\n"
              "PressureTrend=(≈)\nTime=14h35\nTransmitterCount=2\n"
              "BatteryStatus1=0\nBatteryStatus2=1\nReceptionStatus1=2\nReceptionStatus2=0\n"
              "AgeSeconds=8100\n");
}

TEST(ReadingFieldsTest, KeepsEveryByteOfAValue)
{
    StationReadings readings;
    // The length 5 is needed because the zero byte would otherwise end the string after "N".
    readings.WindDirection = std::string("N\0O\t\xff", 5);
    const auto fields = ListReadingFields(readings, std::chrono::seconds{0});
    // Index 4 is the fifth name in the order the first test spells out.
    EXPECT_EQ(fields.at(4).Name, "WindDirection");
    EXPECT_EQ(fields.at(4).Value, readings.WindDirection);
    EXPECT_NE(FormatReadingsReport(fields).find("WindDirection=" + readings.WindDirection + "\n"),
              std::string::npos);
}

}  // namespace
}  // namespace vov
