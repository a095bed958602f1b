/*
 * Turns a list of arguments into options read one at a time. NextOption splits off any text after
 * "=" and keeps it; Value or NoValue then settles the option just read, so one of them must
 * follow.
 */
#include "ArgumentCursor.h"

#include <utility>

#include "UsageError.h"

namespace vov {

ArgumentCursor::ArgumentCursor(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

bool ArgumentCursor::AtEnd() const
{
    return next_ >= arguments_.size();
}

std::string ArgumentCursor::NextOption()
{
    // at() throws std::out_of_range past the end, so callers test AtEnd first.
    const std::string& argument = arguments_.at(next_++);
    if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
        throw UsageError("unexpected argument '" + argument + "'");
    }
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        option_ = argument;
        inlineValue_.reset();
    } else {
        // Splits at the first "=": "--dir=a=b" gives "--dir" and "a=b".
        option_ = argument.substr(0, equals);
        inlineValue_ = argument.substr(equals + 1);
    }
    return option_;
}

std::string ArgumentCursor::Value()
{
    if (inlineValue_) {
        return *std::exchange(inlineValue_, std::nullopt);
    }
    if (AtEnd()) {
        throw UsageError("option " + option_ + " needs a value");
    }
    return arguments_[next_++];
}

void ArgumentCursor::NoValue()
{
    if (inlineValue_) {
        throw UsageError("option " + option_ + " takes no value");
    }
}

}  // namespace vov
