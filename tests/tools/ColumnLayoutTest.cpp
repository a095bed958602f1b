/*
 * Checks that the column layout built for a log can be searched by labels as the widget does it.
 * The main test finds the identifier, BARO and "trans" columns through LabelToken, then verifies
 * the quantities at fixed distances from them. Smaller tests cover LabelToken and the identifiers
 * StationIdProblem accepts.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ColumnLayout.h"

namespace vov {
namespace {

// As NamedCase is a base, each row gives the name in inner braces of its own.
struct LayoutCase : test::NamedCase {
    std::string StationId;
    int Transmitters;
};

const LayoutCase LayoutCases[] = {
    {{"SixByteId"}, "123456", 3},
    {{"OneByteId"}, "1", 0},
    {{"Utf8Id"}, "é12", 1},
    {{"MostTransmitters"}, "998877", MaxLogTransmitters},
};

class ColumnLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Locates the columns the way the widget does, then checks what lies at its offsets.
TEST_P(ColumnLayoutTest, PutsValuesWhereTheWidgetLooks)
{
    const LayoutCase& c = GetParam();
    const std::vector<LogColumn> columns = BuildColumnLayout(c.StationId, c.Transmitters);

    std::vector<std::size_t> idColumns;
    std::optional<std::size_t> baro;
    std::vector<std::size_t> trans;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string tokenA = LabelToken(columns[i].HeaderA);
        if (tokenA == c.StationId) {
            idColumns.push_back(i);
        }
        // Only the start is compared, because the token can carry a letter of the unit: "BARO hPa"
        // gives "BAROh".
        if (tokenA.starts_with("BARO")) {
            baro = i;
        }
        if (LabelToken(columns[i].HeaderC) == "trans") {
            trans.push_back(i);
        }
    }

    // Every offset below counts from this one column, so a second match would make the place
    // ambiguous. The assertions on id stop the test before it indexes outside the layout.
    ASSERT_EQ(idColumns.size(), 1u);
    const std::size_t id = idColumns[0];
    ASSERT_GE(id, 1u);
    ASSERT_LT(id + 24, columns.size());
    EXPECT_EQ(columns[id - 1].What, Quantity::Temperature);
    EXPECT_EQ(columns[id].What, Quantity::Humidity);
    EXPECT_EQ(columns[id + 17].What, Quantity::WindSpeed);
    EXPECT_EQ(columns[id + 18].What, Quantity::WindDirection);
    EXPECT_EQ(columns[id + 24].What, Quantity::Rain1h);

    ASSERT_TRUE(baro);
    ASSERT_LT(*baro + 1, columns.size());
    EXPECT_EQ(columns[*baro].What, Quantity::Pressure);
    EXPECT_EQ(columns[*baro + 1].What, Quantity::PressureTrend);

    ASSERT_EQ(trans.size(), static_cast<std::size_t>(c.Transmitters));
    // Transmitters count from 1 in column order, each with its reception just before its battery.
    for (std::size_t k = 0; k < trans.size(); ++k) {
        EXPECT_EQ(columns[trans[k]].What, Quantity::Battery);
        EXPECT_EQ(columns[trans[k]].Transmitter, static_cast<int>(k + 1));
        EXPECT_EQ(columns[trans[k] - 1].What, Quantity::Reception);
        EXPECT_EQ(columns[trans[k] - 1].Transmitter, static_cast<int>(k + 1));
    }
    EXPECT_EQ(columns.front().What, Quantity::Stamp);
}

INSTANTIATE_TEST_SUITE_P(Stations, ColumnLayoutTest, testing::ValuesIn(LayoutCases), test::CaseName{});

// The cut comes first: "BARO hPa" becomes "BARO h", then "BAROh".
TEST(LabelTokenTest, CutsSixBytesThenDropsSpaces)
{
    EXPECT_EQ(LabelToken("123456 Hum ISS"), "123456");
    EXPECT_EQ(LabelToken("42     Hum ISS"), "42");
    EXPECT_EQ(LabelToken("trans 10"), "trans");
    EXPECT_EQ(LabelToken("BARO hPa"), "BAROh");
    EXPECT_EQ(LabelToken(""), "");
}

// The limit is in bytes: as UTF-8, "é1234" takes six and passes, while "1234567" takes seven.
TEST(StationIdProblemTest, AcceptsOnlyIdsTheWidgetCanFind)
{
    for (const char* usable : {"1", "123456", "A1B2", "é1234"}) {
        EXPECT_FALSE(StationIdProblem(usable)) << usable;
    }
    for (const char* unusable : {"", "1234567", "12 34", " 1", "1;2", "Vent", "Rafale", "Pluie"}) {
        EXPECT_TRUE(StationIdProblem(unusable)) << unusable;
    }
}

}  // namespace
}  // namespace vov
