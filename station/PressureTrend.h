#pragma once

#include <string>
#include <string_view>

namespace vov {

// "(↑)", "(↗)", "(≈)", "(↘)" or "(↓)" in UTF-8 for a logged trend text; "----" means
// steady. Throws StationError: "\"x\" is an invalid float" when the text is not a
// number (a NUL byte in x shown as U+FFFD), "Invalid floating point operation" when it
// is Nan.
std::string PressureTrendArrow(std::string_view trendText);

}  // namespace vov
