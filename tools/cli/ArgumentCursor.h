#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vov {

// Walks a command line of "--name value" and "--name=value" options, in order.
// Throws UsageError for anything else.
class ArgumentCursor final {
public:
    explicit ArgumentCursor(std::vector<std::string> arguments);

    bool AtEnd() const;

    // The next option's name with its dashes, e.g. "--dir".
    std::string NextOption();

    // The current option's value: the text after "=", else the next argument whatever it is.
    std::string Value();

    // For an option that takes no value: rejects "--help=yes".
    void NoValue();

private:
    std::vector<std::string> arguments_;
    std::size_t next_ = 0;
    std::string option_;
    std::optional<std::string> inlineValue_;
};

}  // namespace vov
