#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vov::fuzz {

// Takes the input apart from the front: a byte for choices, then a short text, then the
// rest, so that a seed file reads as "\x06" "123456" followed by a whole log.
class FuzzInput final {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t Byte()
    {
        if (rest_.empty()) {
            return 0;
        }
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }

    std::string_view Text(std::size_t length)
    {
        const std::string_view text = rest_.substr(0, length);
        rest_.remove_prefix(text.size());
        return text;
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Stops the fuzzer with the input that broke an expectation; a plain abort, so that the
// same input replays the same way in the regression test.
[[noreturn]] void Fail(const char* what);

}  // namespace vov::fuzz
