#pragma once

#include <deque>
#include <string>

#include "AlertRules.h"

namespace vov {

// A tray icon's message: a title and a text, in UTF-8.
struct AlertMessage {
    std::string Title;
    std::string Text;
    bool operator==(const AlertMessage&) const = default;
};

// Windows' balloons hold at most 63 characters of title and 255 of text.
inline constexpr std::size_t MessageTitleLimit = 63;
inline constexpr std::size_t MessageTextLimit = 255;

// All of `alerts` in one message, for a tray icon that shows one message at a time (a new
// one takes the place of the one shown): one alert as the desktop's notifications say it;
// several with their titles joined, and the station then one line per alert. Cut, with an
// ellipsis, to the limits above. `alerts` must not be empty.
AlertMessage OneMessage(const std::deque<Alert>& alerts);

}  // namespace vov
