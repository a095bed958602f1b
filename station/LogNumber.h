#pragma once

#include <optional>
#include <string_view>

namespace vov {

// A number as the logger writes it, whatever the user's locale: bytes <= 32 ignored at
// both ends, then [+-] digits [. digits] [(e|E) [+-] digits], or Inf / Nan in any case
// with an optional sign. Nothing when the text is anything else.
std::optional<double> ParseLogNumber(std::string_view text);

}  // namespace vov
