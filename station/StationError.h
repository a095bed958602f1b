#pragma once

#include <stdexcept>

namespace vov {

// The one error the station library raises; what() is the message shown to the user
// ("File not found", "\"1,5\" is an invalid float", ...).
class StationError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vov
