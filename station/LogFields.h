#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vov {

// The fields of a log line split on ";": n separators give n + 1 fields, so an empty
// line gives one empty field. The views point into `line`.
std::vector<std::string_view> SplitFields(std::string_view line);

// The field at `column + offset`, or "" when there is no column or the line has no such
// field (negative index or too few fields): the log may hold anything.
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::optional<std::size_t> column,
                         std::ptrdiff_t offset = 0);

// The text with every space (byte 32) deleted; tabs and other bytes stay.
std::string RemoveSpaces(std::string_view text);

// A header field's name as the logger's columns are matched: its first six bytes,
// then the spaces removed.
std::string HeaderToken(std::string_view field);

}  // namespace vov
