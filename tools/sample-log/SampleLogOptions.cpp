/*
 * Turns command-line arguments into a SampleLogOptions. The loop takes one option at a time from
 * ArgumentCursor, checks its value and overwrites the default or an earlier value. The folder and
 * the station identifier are checked after the loop, once the last value of each is known, and bad
 * input ends in a UsageError.
 */
#include "SampleLogOptions.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "ArgumentCursor.h"
#include "ClockTime.h"
#include "ColumnLayout.h"
#include "IsoDate.h"
#include "UsageError.h"

namespace vov {

namespace {

// Plain decimal digits within [low, high]; from_chars alone would take a sign or stop early.
template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text, Number low, Number high)
{
    Number value{};
    // Parsing stops at the first non-digit, so "12x" leaves end short of the text's end and is
    // refused; a value too large for Number sets error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The empty test comes first because front() needs at least one character.
    const bool digitsOnly = !text.empty() && text.front() != '-' && text.front() != '+';
    if (!digitsOnly || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        throw UsageError("option " + option + " needs a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

}  // namespace

SampleLogOptions ParseSampleLogOptions(std::vector<std::string> arguments)
{
    SampleLogOptions options;
    bool folderGiven = false;
    ArgumentCursor cursor(std::move(arguments));
    while (!cursor.AtEnd()) {
        const std::string option = cursor.NextOption();
        if (option == "--dir") {
            options.Folder = cursor.Value();
            folderGiven = true;
        } else if (option == "--date") {
            const std::string text = cursor.Value();
            options.Day = ParseIsoDate(text);
            if (!options.Day) {
                throw UsageError("option --date needs a calendar day written YYYY-MM-DD, not '" + text + "'");
            }
        } else if (option == "--time") {
            const std::string text = cursor.Value();
            options.Time = ParseClockTime(text);
            if (!options.Time) {
                throw UsageError("option --time needs a time from 00:00 to 23:59, not '" + text + "'");
            }
        } else if (option == "--id") {
            options.StationId = cursor.Value();
        } else if (option == "--transmitters") {
            options.Transmitters = ParseNumber(option, cursor.Value(), 0, MaxLogTransmitters);
        } else if (option == "--seed") {
            // Number is named here because the int literal 0 and the 64-bit maximum would give
            // conflicting deductions.
            options.Seed = ParseNumber<std::uint64_t>(option, cursor.Value(), 0,
                                                      std::numeric_limits<std::uint64_t>::max());
        } else if (option == "--interval") {
            // The upper bound is one day, 1440 minutes; the lower bound of 1 keeps DataLineStamps
            // from dividing by zero.
            options.Interval = std::chrono::minutes{ParseNumber(option, cursor.Value(), 1, 24 * 60)};
        } else if (option == "--help") {
            cursor.NoValue();
            options.Help = true;
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    // Returning before the checks below lets --help work without --dir, though a malformed option
    // has already thrown in the loop.
    if (options.Help) {
        return options;
    }
    if (!folderGiven || options.Folder.empty()) {
        throw UsageError("option --dir is required");
    }
    if (const auto problem = StationIdProblem(options.StationId)) {
        throw UsageError(*problem);
    }
    return options;
}

}  // namespace vov
