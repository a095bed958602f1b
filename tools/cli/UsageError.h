#pragma once

#include <stdexcept>

namespace vov {

// A command line the tool cannot run; what() is the reason shown above the usage line.
class UsageError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vov
