/*
 * Checks the readers of both ends of a log file: the first three lines, and the last line that is
 * not empty. Each case writes its content to a real file in a temporary folder and reads it back
 * with five block sizes, so that the result must not depend on where a block ends. The two readers
 * follow different rules for a lone CR and for byte 26, which is why each has its own table.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "FirstLines.h"
#include "LastLine.h"
#include "ReadOnlyFile.h"
#include "TempFolder.h"

namespace vov {
namespace {

// Small blocks put every break of these short files on a block boundary somewhere.
const auto BlockSizes =
    testing::Values(std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, DefaultReadBlock);

struct FirstLinesCase {
    std::string content;
    // Three entries in each row, even for an empty file: missing lines are expected as empty
    // strings.
    std::vector<std::string> lines;
};

// GoogleTest finds this overload by the argument's type and names a failing case by its content,
// with control bytes escaped so that CR and LF can be told apart.
void PrintTo(const FirstLinesCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.content);
}

class ReadFirstLinesTest : public testing::TestWithParam<std::tuple<FirstLinesCase, std::size_t>> {};

TEST_P(ReadFirstLinesTest, SplitsAtEveryKindOfBreak)
{
    const auto& [c, blockSize] = GetParam();
    test::TempFolder folder;
    const ReadOnlyFile file(folder.Write("log.txt", c.content));
    // With a block of one byte, the CR and LF of one break come from separate reads and must still
    // count as one break.
    EXPECT_EQ(ReadFirstLines(file, 3, blockSize), c.lines);
}

// CR LF is one break but LF CR is two, so "a\n\rb" has an empty line in the middle. Byte 26 ends
// the text, and the lines after it come out empty. The literal is split after \x1A because a
// following b would be read as another hex digit.
const FirstLinesCase FirstLinesCases[] = {
    {"a\nb\nc\nd\n", {"a", "b", "c"}},
    {"a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c"}},
    {"a\rb\rc\rd\r", {"a", "b", "c"}},
    {"a\r\nb\rc\nd", {"a", "b", "c"}},
    {"a\r\rb", {"a", "", "b"}},
    {"a\n\rb", {"a", "", "b"}},
    {"a\r\n\nb", {"a", "", "b"}},
    {"\n\n\nd", {"", "", ""}},
    {"abc", {"abc", "", ""}},
    {"a\r", {"a", "", ""}},
    {"a\nb", {"a", "b", ""}},
    {"", {"", "", ""}},
    {"a\x1A"
     "b\nc\nd",
     {"a", "", ""}},
    {"a\nb\x1A\nc\nd", {"a", "b", ""}},
    {"a\r\x1A\nc", {"a", "", ""}},
    {"\x1A", {"", "", ""}},
    {" a;b \t\nx\ny", {" a;b \t", "x", "y"}},
    {"\xEF\xBB\xBF"
     "id;x\n2\n3",
     {"\xEF\xBB\xBF"
      "id;x",
      "2", "3"}},
};

INSTANTIATE_TEST_SUITE_P(Contents, ReadFirstLinesTest,
                         testing::Combine(testing::ValuesIn(FirstLinesCases), BlockSizes));

struct LastLineCase {
    std::string content;
    std::string line;
};

void PrintTo(const LastLineCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.content);
}

class ReadLastLineTest : public testing::TestWithParam<std::tuple<LastLineCase, std::size_t>> {};

TEST_P(ReadLastLineTest, FindsTheLastNonEmptyLine)
{
    const auto& [c, blockSize] = GetParam();
    test::TempFolder folder;
    const ReadOnlyFile file(folder.Write("log.txt", c.content));
    EXPECT_EQ(ReadLastLine(file, blockSize), c.line);
}

// Byte 26 is an ordinary character here, and a line holding one space is not empty. In
// "head\na\r\nb\rc\r\n" the last LF-ended line is "b\rc\r", which gives "bc".
const LastLineCase LastLineCases[] = {
    {"head\nfirst\nlast;1\r\n", "last;1"},
    {"head\nfirst\nlast;1\n", "last;1"},
    {"head\nfirst\nlast;1\r\n\r\n", "last;1"},
    {"head\nfirst\nlast;1", "last;1"},
    {"head\nfirst\nlast;1\n\n\r\n\r\r", "last;1"},
    // Only LF ends a line: lone CRs are dropped and everything else joined.
    {"a;1\rb;2\rc;3\r", "a;1b;2c;3"},
    {"head\na\r\nb\rc\r\n", "bc"},
    {"a\r\rb\r\n", "ab"},
    {"only", "only"},
    {"\nlast", "last"},
    {"", ""},
    {"\r\n\r\n\n", ""},
    {"x\n \n", " "},
    {"x\n\x1A\n", "\x1A"},
};

INSTANTIATE_TEST_SUITE_P(Contents, ReadLastLineTest,
                         testing::Combine(testing::ValuesIn(LastLineCases), BlockSizes));

}  // namespace
}  // namespace vov
