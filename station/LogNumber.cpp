/*
 * Reads a number from log text in two passes: a strict grammar check, then the conversion by
 * from_chars. ParseLogNumber trims the text, takes off the sign, handles the words for infinity
 * and not-a-number, and lets MatchDecimal check the rest. The pieces MatchDecimal returns serve
 * again when from_chars finds the value out of range, because IsLarge needs them to choose between
 * infinity and zero.
 */
#include "LogNumber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace vov {

namespace {

bool IsBlank(char byte)
{
    // Where char is signed, bytes from 128 up are negative and would count as blank without the
    // cast.
    return static_cast<unsigned char>(byte) <= 32;
}

bool IsDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// lowerWord must already be in lower case: only the letters A to Z of text are folded. The sizes
// are compared first so that std::equal never reads past the end of lowerWord.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord)
{
    return text.size() == lowerWord.size() &&
           std::equal(text.begin(), text.end(), lowerWord.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// Consumes one or more digits; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at > start;
}

// The pieces of a number that passed the grammar, for deciding which way a value
// out of range went.
struct Decimal {
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::string_view exponent;  // optional sign and digits, or empty
};

// Takes the text without its sign and must use it up to the last byte. A point needs digits on
// both sides, so "1." and ".5" are refused, and so is "1e" without an exponent digit.
std::optional<Decimal> MatchDecimal(std::string_view unsignedText)
{
    Decimal decimal;
    std::size_t at = 0;
    if (!SkipDigits(unsignedText, at)) {
        return std::nullopt;
    }
    decimal.integerDigits = unsignedText.substr(0, at);
    if (at < unsignedText.size() && unsignedText[at] == '.') {
        const std::size_t start = ++at;
        if (!SkipDigits(unsignedText, at)) {
            return std::nullopt;
        }
        decimal.fractionDigits = unsignedText.substr(start, at - start);
    }
    if (at < unsignedText.size() && (unsignedText[at] == 'e' || unsignedText[at] == 'E')) {
        const std::size_t start = ++at;
        if (at < unsignedText.size() && (unsignedText[at] == '+' || unsignedText[at] == '-')) {
            ++at;
        }
        if (!SkipDigits(unsignedText, at)) {
            return std::nullopt;
        }
        decimal.exponent = unsignedText.substr(start, at - start);
    }
    if (at != unsignedText.size()) {
        return std::nullopt;
    }
    return decimal;
}

// True when a nonzero number too far from 1 to be represented is large (it overflowed)
// rather than small (it underflowed): the power of ten of its first significant digit.
bool IsLarge(const Decimal& decimal)
{
    // Capping at 2^40 keeps a very long exponent from overflowing: even ten times the cap plus 9
    // fits in 64 bits.
    constexpr std::int64_t limit = std::int64_t{1} << 40;
    std::int64_t exponent = 0;
    std::string_view digits = decimal.exponent;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    for (const char digit : digits) {
        exponent = std::min(limit, exponent * 10 + (digit - '0'));
    }
    if (negative) {
        exponent = -exponent;
    }
    const std::size_t firstInteger = decimal.integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        const auto magnitude = static_cast<std::int64_t>(
            std::min<std::size_t>(decimal.integerDigits.size() - firstInteger, limit));
        // The first significant digit stands at power exponent + magnitude - 1. "12e400" gives 400
        // + 2 > 0, so large; "12e-400" gives -398, so small.
        return exponent + magnitude > 0;
    }
    const std::size_t firstFraction = decimal.fractionDigits.find_first_not_of('0');
    const auto leadingZeros = static_cast<std::int64_t>(std::min<std::size_t>(firstFraction, limit));
    // Here the integer part is all zeros, so a nonzero number has its first significant digit in
    // the fraction. "0.001e400" has two leading zeros: 400 - 2 - 1 = 397, so large.
    return exponent - leadingZeros - 1 >= 0;
}

}  // namespace

std::optional<double> ParseLogNumber(std::string_view text)
{
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        // The sign must go before from_chars, which accepts no leading plus. A second sign, as in
        // "+-5", then fails the grammar since it is no digit.
        text.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (EqualsIgnoringCase(text, "inf")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (EqualsIgnoringCase(text, "nan")) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const std::optional<Decimal> decimal = MatchDecimal(text);
    if (!decimal) {
        return std::nullopt;
    }
    // from_chars: locale-independent, and it reads exactly the grammar checked above.
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves value unchanged when the number is out of range, so the result is set
        // here; the sign is applied below, which makes "-1e400" minus infinity.
        value = IsLarge(*decimal) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return sign * value;
}

}  // namespace vov
