#pragma once

#include <string>

namespace vov {

// A logged number rounded half to even as the window shows it ("55.5" -> "56", "-0.4" ->
// "0"); the logged text itself when it is no finite number or its rounded value leaves
// int64. The grid rounds humidity, wind speed and pressure so, and the day's lows and
// highs with them.
std::string DisplayRounded(const std::string& logged);

}  // namespace vov
