// Any text as a logged number: the parser agrees with the C library's strtod wherever
// both read a number, the trend arrow follows the parsed value, and display rounding
// gives the nearest whole number, ties to even, or the text unchanged.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "CellTexts.h"
#include "FuzzInput.h"
#include "LogNumber.h"
#include "PressureTrend.h"
#include "StationError.h"

namespace {

using vov::fuzz::Fail;

// Drops the bytes 0 to 32 at both ends. Without the cast to unsigned char, bytes from 128 up would
// be negative where char is signed, and would be dropped as well.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

// The text must hold no NUL, at which strtod would stop; the caller sees to that.
void CheckAgainstStrtod(std::string_view text, double value)
{
    const std::string trimmed(Trimmed(text));
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old value would hide a real
    // difference below.
    errno = 0;
    const double expected = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size()) {
        Fail("strtod does not read the whole of an accepted number");
    }
    // Out of range, strtod's result (a denormal, HUGE_VAL) is its own choice.
    if (errno == ERANGE || std::isnan(value)) {
        return;
    }
    // 0.0 and -0.0 compare equal, so the signs are compared separately.
    if (value != expected || std::signbit(value) != std::signbit(expected)) {
        Fail("the value differs from strtod's");
    }
}

const char* ExpectedArrow(double trend)
{
    if (trend >= 2.0) {
        return "(\xE2\x86\x91)";
    }
    if (trend >= 0.7) {
        return "(\xE2\x86\x97)";
    }
    if (trend > -0.7) {
        return "(\xE2\x89\x88)";
    }
    if (trend > -2.0) {
        return "(\xE2\x86\x98)";
    }
    return "(\xE2\x86\x93)";
}

void CheckTrend(const std::string& text, const std::optional<double>& value)
{
    std::string arrow;
    std::string error;
    try {
        arrow = vov::PressureTrendArrow(text);
    } catch (const vov::StationError& caught) {
        error = caught.what();
    }
    // Tested before the parsed value, because this text must give the steady arrow and not a
    // conversion error.
    if (text == "----") {
        if (arrow != ExpectedArrow(0.0)) {
            Fail("---- is not steady");
        }
    } else if (!value) {
        // The message is expected to quote the text byte for byte, except that a NUL appears as
        // the three bytes of U+FFFD.
        std::string quoted;
        for (const char byte : text) {
            quoted += byte == '\0' ? std::string("\xEF\xBF\xBD") : std::string(1, byte);
        }
        if (error != "\"" + quoted + "\" is an invalid float") {
            Fail("a text that is no number gave no conversion error");
        }
    } else if (std::isnan(*value)) {
        // Nan is accepted by the parser, so the error is expected to come later, from the trend,
        // and with another message.
        if (error != "Invalid floating point operation") {
            Fail("Nan gave no invalid operation error");
        }
    } else if (arrow != ExpectedArrow(*value)) {
        Fail("the arrow does not follow the value");
    }
}

void CheckRounding(const std::string& text, const std::optional<double>& value)
{
    const std::string shown = vov::DisplayRounded(text);
    if (!value || !std::isfinite(*value)) {
        if (shown != text) {
            Fail("a text that is no finite number was not kept as logged");
        }
        return;
    }
    // Cleared so that a non-zero errno below means that strtoll itself went out of range.
    errno = 0;
    char* end = nullptr;
    const long long whole = std::strtoll(shown.c_str(), &end, 10);
    if (shown.empty() || errno != 0 || end != shown.c_str() + shown.size()) {
        // Only a value beyond the 64-bit integers is kept as logged.
        if (shown != text || std::fabs(*value) < 9.2e18) {
            Fail("a number was not shown as a whole number");
        }
        return;
    }
    // For 2.5, "2" passes: the distance is 0.5 and 2 is even. "3" is as near but odd, and fails.
    // For 2.6, "3" passes at 0.4.
    const double distance = std::fabs(static_cast<double>(whole) - *value);
    if (distance > 0.5 || (distance == 0.5 && whole % 2 != 0)) {
        Fail("not the nearest whole number, ties to even");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = vov::ParseLogNumber(text);
    // A text with a NUL goes without the comparison with strtod, but the trend and the rounding
    // are still checked on it.
    if (value && text.find('\0') == std::string::npos) {
        CheckAgainstStrtod(text, *value);
    }
    CheckTrend(text, value);
    CheckRounding(text, value);
    return 0;
}
