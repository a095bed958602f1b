/*
 * Turns the command line into a ReadingsOptions in one pass, starting from the defaults and
 * overwriting them as options appear. The cursor supplies each name, and each known branch then
 * calls Value() or NoValue() before the loop goes on.
 */
#include "ReadingsOptions.h"

#include <utility>

#include "ArgumentCursor.h"
#include "IsoDate.h"
#include "UsageError.h"

namespace vov {

ReadingsOptions ParseReadingsOptions(std::vector<std::string> arguments)
{
    ReadingsOptions options;
    ArgumentCursor cursor(std::move(arguments));
    while (!cursor.AtEnd()) {
        const std::string option = cursor.NextOption();
        if (option == "--dir") {
            options.Folder = cursor.Value();
        } else if (option == "--date") {
            const std::string text = cursor.Value();
            options.Day = ParseIsoDate(text);
            // An empty Day would otherwise read as "today", so a bad date has to stop here.
            if (!options.Day) {
                throw UsageError("option --date needs a calendar day written YYYY-MM-DD, not '" + text + "'");
            }
        } else if (option == "--id") {
            // Any text but the empty one, which names no station: the log reader decides
            // what matches.
            options.StationId = cursor.Value();
            if (options.StationId->empty()) {
                throw UsageError("option --id needs a station identifier, not an empty text");
            }
        } else if (option == "--cells") {
            cursor.NoValue();
            // Plain assignment lets the last format win: --json --cells gives Cells.
            options.Format = ReadingsFormat::Cells;
        } else if (option == "--json") {
            cursor.NoValue();
            options.Format = ReadingsFormat::Json;
        } else if (option == "--day") {
            cursor.NoValue();
            options.Format = ReadingsFormat::Day;
        } else if (option == "--help") {
            cursor.NoValue();
            // Only sets the flag; parsing goes on, so an unknown option after --help still throws.
            options.Help = true;
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    return options;
}

}  // namespace vov
