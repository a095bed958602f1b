/*
 * Checks how a log line is cut at semicolons, how a field is looked up by column, and how a header
 * field is reduced to a token. Three suites run one test body over rows of a case struct, so a
 * further rule needs just another row in its Values list. The last test stands alone and covers
 * the space removal that the token cases also expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogFields.h"

namespace vov {
namespace {

struct SplitCase {
    std::string line;
    std::vector<std::string> fields;
};

class SplitFieldsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, GivesOneMoreFieldThanSeparators)
{
    // The fields are views, so the line has to outlive them; the test parameter does. They are
    // copied to strings for the comparison.
    const std::vector<std::string_view> views = SplitFields(GetParam().line);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitFieldsTest,
                         testing::Values(SplitCase{"", {""}}, SplitCase{"a", {"a"}},
                                         SplitCase{"a;b", {"a", "b"}}, SplitCase{"a;;b", {"a", "", "b"}},
                                         SplitCase{"a;", {"a", ""}}, SplitCase{";", {"", ""}},
                                         SplitCase{" a ; b\t", {" a ", " b\t"}}));

struct FieldCase {
    // Without a column the result is empty whatever the offset: nothing with offset 2 gives "",
    // not "f2".
    std::optional<std::size_t> column;
    // Signed and added to the column: column 1 with -1 reads "f0", while column 0 with -1 falls
    // before the line and reads "".
    std::ptrdiff_t offset;
    std::string expected;
};

class FieldAtTest : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldAtTest, ReadsEmptyOutsideTheLine)
{
    const std::vector<std::string_view> fields = SplitFields("f0;f1;f2");
    EXPECT_EQ(FieldAt(fields, GetParam().column, GetParam().offset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Indexes, FieldAtTest,
                         testing::Values(FieldCase{0, 0, "f0"}, FieldCase{1, -1, "f0"}, FieldCase{0, -1, ""},
                                         FieldCase{1, 1, "f2"}, FieldCase{2, 1, ""}, FieldCase{1, 24, ""},
                                         FieldCase{std::nullopt, 0, ""}, FieldCase{std::nullopt, 2, ""}));

struct TokenCase {
    std::string field;
    std::string token;
};

class HeaderTokenTest : public testing::TestWithParam<TokenCase> {};

// The order shows in " 123456": cut to " 12345", then stripped to "12345". The cut counts bytes,
// so a two-byte UTF-8 letter at the sixth byte is split.
TEST_P(HeaderTokenTest, CutsToSixBytesBeforeRemovingSpaces)
{
    EXPECT_EQ(HeaderToken(GetParam().field), GetParam().token);
}

INSTANTIATE_TEST_SUITE_P(Fields, HeaderTokenTest,
                         testing::Values(TokenCase{"1234567", "123456"}, TokenCase{" 123456", "12345"},
                                         TokenCase{"1     7", "1"}, TokenCase{"      ", ""},
                                         TokenCase{"", ""}, TokenCase{"B ARO", "BARO"},
                                         TokenCase{"a\tb c", "a\tbc"},
                                         TokenCase{"aaaaa\xC3\xA9", "aaaaa\xC3"}));

TEST(RemoveSpacesTest, DeletesOnlyByte32)
{
    EXPECT_EQ(RemoveSpaces(" 1 0\t2 \xC2\xA0"), "10\t2\xC2\xA0");
}

}  // namespace
}  // namespace vov
