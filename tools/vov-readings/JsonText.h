#pragma once

#include <string>
#include <string_view>

namespace vov {

// A JSON string, quotes included, holding any bytes: well-formed UTF-8 is copied as it is,
// each ill-formed sequence (its longest start that could still have been well formed, or
// a single stray byte) becomes U+FFFD, quotes and backslashes are escaped, and so is every
// control character (U+0000 to U+001F, U+007F to U+009F). The result is one line.
std::string JsonString(std::string_view bytes);

}  // namespace vov
