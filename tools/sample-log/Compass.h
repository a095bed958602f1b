#pragma once

#include <string_view>

namespace vov {

// The French 16-point compass text of a bearing in degrees: "N", "NNE", ..., "O", "NNO".
std::string_view CompassPoint(double degrees);

}  // namespace vov
