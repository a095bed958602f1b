// How the tool tests hand arguments to a program on Windows, where a child gets one
// command line and its C runtime splits it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

#include "CaseName.h"
#include "CommandLine.h"

namespace vov::test {
namespace {

struct QuotingCase : NamedCase {
    std::string Argument;
    std::string Quoted;
};

const QuotingCase QuotingCases[] = {
    {{"Plain"}, "--date=2026-03-14", "--date=2026-03-14"},
    {{"Empty"}, "", R"("")"},
    {{"Space"}, "my logs", R"("my logs")"},
    {{"Tab"}, "a\tb", "\"a\tb\""},
    {{"Quote"}, R"(N"O)", R"("N\"O")"},
    {{"BackslashesInside"}, R"(C:\a b\c)", R"("C:\a b\c")"},
    {{"BackslashesAloneNeedNoQuotes"}, R"(C:\logs\)", R"(C:\logs\)"},
    {{"BackslashBeforeClosingQuote"}, R"(C:\my logs\)", R"("C:\my logs\\")"},
    {{"BackslashesBeforeQuote"}, R"(a\\"b)", R"("a\\\\\"b")"},
    {{"Utf8"}, "é12", "é12"},
};

class QuoteWindowsArgumentTest : public testing::TestWithParam<QuotingCase> {};

TEST_P(QuoteWindowsArgumentTest, QuotesOnlyWhatTheParserWouldSplitOrStrip)
{
    EXPECT_EQ(QuoteWindowsArgument(GetParam().Argument), GetParam().Quoted);
}

INSTANTIATE_TEST_SUITE_P(Arguments, QuoteWindowsArgumentTest, testing::ValuesIn(QuotingCases), CaseName{});

#ifdef _WIN32
// The system's own parser gives every argument back.
TEST(WindowsCommandLineTest, SplitsBackIntoTheSameArguments)
{
    std::vector<std::string> arguments{R"(C:\tools\vov-readings.exe)"};
    for (const QuotingCase& c : QuotingCases) {
        arguments.push_back(c.Argument);
    }
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW(Wide(WindowsCommandLine(arguments)).c_str(), &count);
    ASSERT_NE(split, nullptr);
    std::vector<std::wstring> parsed(split, split + count);
    ::LocalFree(split);

    ASSERT_EQ(parsed.size(), arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        EXPECT_EQ(parsed[i], Wide(arguments[i])) << arguments[i];
    }
}
#endif

}  // namespace
}  // namespace vov::test
