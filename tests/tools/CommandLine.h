#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vov::test {

// One argument quoted so that the C runtime's parser (and CommandLineToArgvW) gives it
// back unchanged: as it is when it holds no space, tab or quote, else in quotes, with
// each quote and the backslashes before a quote or the closing quote doubled up.
std::string QuoteWindowsArgument(std::string_view argument);

// The command line CreateProcess takes: the program, then each argument, quoted.
std::string WindowsCommandLine(const std::vector<std::string>& arguments);

#ifdef _WIN32
// UTF-8 as the wide characters of Windows' own API.
std::wstring Wide(std::string_view utf8);
#endif

}  // namespace vov::test
