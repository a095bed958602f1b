/*
 * Checks which texts are read as numbers and to which double. A case expects one of three
 * outcomes: a value, a NaN, or no number at all, and the test body branches on them in that order
 * of need. Signs are compared as well as values, so a negative zero has to stay negative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "LogNumber.h"

namespace vov {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

struct NumberCase {
    std::string text;
    // Left out in a row, it means the text must be refused, unless nan is set.
    std::optional<double> expected = std::nullopt;  // nothing: not a number
    // A separate flag, because NaN is unequal to itself and could not be checked with EXPECT_EQ.
    bool nan = false;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ParseLogNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseLogNumberTest, FollowsTheLoggersGrammar)
{
    const std::optional<double> value = ParseLogNumber(GetParam().text);
    if (GetParam().nan) {
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(std::isnan(*value));
    } else if (!GetParam().expected) {
        // The streamed value is evaluated only when the expectation fails, which is when there is
        // a value to print.
        EXPECT_FALSE(value.has_value()) << *value;
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, *GetParam().expected);
        // 0.0 equals -0.0, so the line above would accept a lost sign for "-0" or "-1e-999".
        EXPECT_EQ(std::signbit(*value), std::signbit(*GetParam().expected));
    }
}

// The range is judged on the whole number, not on the exponent: 0.00000000001e320 is 1e309, above
// the largest double, while 1000e-327 is 1e-324, less than half the smallest one, and becomes 0.
// Control characters around a number are dropped, but a UTF-8 no-break space is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseLogNumberTest,
    testing::Values(
        NumberCase{"0", 0.0}, NumberCase{"2", 2.0}, NumberCase{"-0.7", -0.7}, NumberCase{"+0.7", 0.7},
        NumberCase{"-0", -0.0}, NumberCase{"007.50", 7.5}, NumberCase{"1e3", 1000.0},
        NumberCase{"1E+3", 1000.0}, NumberCase{"25e-1", 2.5}, NumberCase{"1.5e-0", 1.5},
        NumberCase{" \t1.5\r\n", 1.5}, NumberCase{std::string("\x01") + "3" + "\x1F", 3.0},
        NumberCase{"Inf", Inf}, NumberCase{"-inf", -Inf}, NumberCase{"+INF", Inf}, NumberCase{"iNf", Inf},
        NumberCase{"Nan", std::nullopt, true}, NumberCase{"-NAN", std::nullopt, true},
        // Beyond double: overflow goes to infinity, underflow to zero.
        NumberCase{"1e999", Inf}, NumberCase{"-1e999", -Inf}, NumberCase{"1e-999", 0.0},
        NumberCase{"-1e-999", -0.0}, NumberCase{"1e99999999999999999999999", Inf},
        NumberCase{std::string(400, '9'), Inf}, NumberCase{"0." + std::string(400, '0') + "1", 0.0},
        NumberCase{"0.00000000001e320", Inf}, NumberCase{"1000e-327", 0.0}, NumberCase{"0e99999", 0.0},
        NumberCase{"4.9e-324", 4.9e-324},
        // Not numbers.
        NumberCase{""}, NumberCase{"   "}, NumberCase{"1,5"}, NumberCase{"2a"}, NumberCase{"Infinity"},
        NumberCase{"0x10"}, NumberCase{".5"}, NumberCase{"5."}, NumberCase{"+"}, NumberCase{"-"},
        NumberCase{"1e"}, NumberCase{"1e+"}, NumberCase{"--1"}, NumberCase{"+-1"}, NumberCase{"1 000"},
        NumberCase{"1.2.3"}, NumberCase{"nan(1)"}, NumberCase{"in"},
        NumberCase{"\xC2\xA0"
                   "1"},
        NumberCase{"----"}));

}  // namespace
}  // namespace vov
