#pragma once

#include <string_view>

namespace vov {

// The usage line and what the files hold, for --help.
std::string_view SampleLogHelpText();

}  // namespace vov
