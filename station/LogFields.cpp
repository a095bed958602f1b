/*
 * Cuts a record at its semicolons and picks fields by column. Fields are views into the caller's
 * text, which must outlive them; the functions that drop spaces return copies.
 */
#include "LogFields.h"

#include <algorithm>
#include <iterator>

namespace vov {

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(';', start);
        // What follows the last semicolon is a field even when empty: "a;" gives "a" and "", and
        // an empty line gives one empty field.
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view FieldAt(const std::vector<std::string_view>& fields, std::optional<std::size_t> column,
                         std::ptrdiff_t offset)
{
    if (!column) {
        return {};
    }
    if (offset < 0 && *column < static_cast<std::size_t>(-offset)) {
        return {};
    }
    // A negative offset becomes a huge unsigned number and the sum wraps back: column 5 with
    // offset -2 gives 3. The check above rules out results below zero.
    const std::size_t index = *column + static_cast<std::size_t>(offset);
    return index < fields.size() ? fields[index] : std::string_view{};
}

std::string RemoveSpaces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char byte) { return byte != ' '; });
    return result;
}

std::string HeaderToken(std::string_view field)
{
    // The cut comes before the spaces go, so they count towards the six: "Wind speed" gives
    // "Winds".
    return RemoveSpaces(field.substr(0, 6));
}

}  // namespace vov
