/*
 * Builds the single command line a Windows program is started with, quoting each argument so that
 * it splits back into the same list, and converts UTF-8 for the wide API.
 */
#include "CommandLine.h"

#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vov::test {

std::string QuoteWindowsArgument(std::string_view argument)
{
    // An empty argument needs its quotes, or it would vanish from the line.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            // Held back until the next character is known: two before a quote become five, two
            // before a letter stay two.
            ++backslashes;
            continue;
        }
        // Backslashes are literal, except in front of a quote.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows, so a trailing run is doubled.
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

std::string WindowsCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + QuoteWindowsArgument(argument);
    }
    return line;
}

#ifdef _WIN32
std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // With no buffer the call only returns the length needed; no terminator is counted, as the
    // size is given.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}
#endif

}  // namespace vov::test
