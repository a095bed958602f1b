/*
 * Checks which arrow stands for a pressure trend text, and the error message when the text gives
 * none. A row holds either an arrow or a message, and the test body picks its branch by whether
 * the message is empty. Expected arrows and messages are spelled out as UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PressureTrend.h"
#include "StationError.h"

namespace vov {
namespace {

const std::string Up = "(\xE2\x86\x91)";
const std::string UpRight = "(\xE2\x86\x97)";
const std::string Steady = "(\xE2\x89\x88)";
const std::string DownRight = "(\xE2\x86\x98)";
const std::string Down = "(\xE2\x86\x93)";

struct TrendCase {
    std::string text;
    std::string arrow;  // empty when an error is expected
    // Has a default so that rows expecting an arrow can leave it out.
    std::string error = {};
};

void PrintTo(const TrendCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class PressureTrendArrowTest : public testing::TestWithParam<TrendCase> {};

TEST_P(PressureTrendArrowTest, ClassifiesTheTrend)
{
    const TrendCase& c = GetParam();
    if (c.error.empty()) {
        EXPECT_EQ(PressureTrendArrow(c.text), c.arrow);
        return;
    }
    try {
        PressureTrendArrow(c.text);
        // Without this, a call that returned normally would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const StationError& error) {
        // Compares up to the first NUL, so a message with a raw NUL inside would look shorter than
        // the expected one.
        EXPECT_STREQ(error.what(), c.error.c_str());
    }
}

// The limits belong to the stronger class on both sides: 2 is Up and 1.9999 UpRight, 0.7 is
// UpRight and 0.6999 Steady, and the same with a minus sign. Exactly four dashes mean Steady;
// three, or four with more text, are errors. The string with a NUL is given its length, 3, because
// it would otherwise end at the NUL, and its literal is split so that \0 and 5 do not merge into
// one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, PressureTrendArrowTest,
    testing::Values(TrendCase{"----", Steady}, TrendCase{"2", Up}, TrendCase{"1.9999", UpRight},
                    TrendCase{"0.7", UpRight}, TrendCase{"0.6999", Steady}, TrendCase{"0", Steady},
                    TrendCase{"-0.6999", Steady}, TrendCase{"-0.7", DownRight},
                    TrendCase{"-1.9999", DownRight}, TrendCase{"-2", Down}, TrendCase{"-15", Down},
                    TrendCase{"Inf", Up}, TrendCase{"-inf", Down}, TrendCase{"1e999", Up},
                    TrendCase{"-1e999", Down}, TrendCase{" 0.7 ", UpRight}, TrendCase{"7e-1", UpRight},
                    TrendCase{"1,5", "", "\"1,5\" is an invalid float"},
                    TrendCase{"", "", "\"\" is an invalid float"},
                    TrendCase{"---", "", "\"---\" is an invalid float"},
                    TrendCase{"----0", "", "\"----0\" is an invalid float"},
                    // A NUL byte would cut the message short where it is shown.
                    TrendCase{std::string("1\0"
                                          "5",
                                          3),
                              "",
                              "\"1\xEF\xBF\xBD"
                              "5\" is an invalid float"},
                    TrendCase{std::string("\0", 1), "", "\"\xEF\xBF\xBD\" is an invalid float"},
                    TrendCase{"Nan", "", "Invalid floating point operation"},
                    TrendCase{"-nan", "", "Invalid floating point operation"}));

}  // namespace
}  // namespace vov
