#pragma once

#include <string_view>

namespace vov {

// The usage line and what the output means, for --help.
std::string_view ReadingsHelpText();

}  // namespace vov
