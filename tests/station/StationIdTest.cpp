/*
 * Checks how a station's identifier is read from the configuration file in a folder, and how it is
 * asked for and stored when there is none. The tests set up a temporary folder with a file, a
 * folder, a link or nothing under the expected name, then call ReadStationId with a scripted
 * prompt, ReadExistingStationId without one, or both. They compare the identifier or the
 * StationError text with what is expected, and many also check how often the prompt ran and what
 * the folder holds afterwards. A second ReadStationId on the same folder shows that a stored
 * answer is found again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "StationError.h"
#include "StationId.h"
#include "CaseName.h"
#include "TempFolder.h"

namespace vov {
namespace {

// A prompt that answers `answer` and counts how often it was asked.
struct ScriptedPrompt {
    std::string answer;
    int calls = 0;

    // The returned function keeps a pointer to this object, so the prompt must outlive it and stay
    // where it is; calls then counts across every function handed out.
    StationIdPrompt Function()
    {
        return [this] {
            ++calls;
            return answer;
        };
    }
};

// One printer for all the case structs below, found by argument-dependent lookup. The constraint
// limits it to types with a name member, so other types keep GoogleTest's own printing.
template <typename Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct FirstStartCase {
    std::string name;
    std::string answer;
};

class FirstStartTest : public testing::TestWithParam<FirstStartCase> {};

// The answer is stored as given plus CR LF. A cancelled prompt answers "" and so leaves a file
// holding just "\r\n", which counts as an identifier already given: the next start does not ask
// again.
TEST_P(FirstStartTest, AsksOnceAndStoresTheAnswerForNextTime)
{
    test::TempFolder folder;
    ScriptedPrompt prompt{GetParam().answer};

    EXPECT_EQ(ReadStationId(folder.Path(), prompt.Function()), GetParam().answer);
    EXPECT_EQ(prompt.calls, 1);
    EXPECT_EQ(folder.Read(StationIdFileName), GetParam().answer + "\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{StationIdFileName});

    // The count is still 1 after this call, so the identifier came from the file and not from the
    // prompt.
    EXPECT_EQ(ReadStationId(folder.Path(), prompt.Function()), GetParam().answer);
    EXPECT_EQ(prompt.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstStartTest,
                         testing::Values(FirstStartCase{"Typed", "123456"}, FirstStartCase{"Cancelled", ""},
                                         FirstStartCase{"TrailingSpaces", " 12 "},
                                         FirstStartCase{"Accents", "\xC3\xA9t\xC3\xA9"}),
                         test::CaseName());

struct ExistingCase {
    std::string name;
    std::string content;
    std::string id;
};

class ExistingFileTest : public testing::TestWithParam<ExistingCase> {};

// The prompt would answer "never", which is no row's identifier, so asking by mistake shows in the
// result as well as in the count. The file must keep its exact bytes, even where it lacks a line
// break.
TEST_P(ExistingFileTest, ReadsTheFirstLineWithoutAskingOrWriting)
{
    test::TempFolder folder;
    folder.Write(StationIdFileName, GetParam().content);
    ScriptedPrompt prompt{"never"};

    EXPECT_EQ(ReadStationId(folder.Path(), prompt.Function()), GetParam().id);
    EXPECT_EQ(ReadExistingStationId(folder.Path()), GetParam().id);
    EXPECT_EQ(prompt.calls, 0);
    EXPECT_EQ(folder.Read(StationIdFileName), GetParam().content);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{StationIdFileName});
}

// The identifier ends at the first CR, LF or 0x1A byte, or at the end of the file; spaces and tabs
// stay. So "first\rsecond" gives "first", and "\r\n1\r\n" gives an empty identifier, not "1". The
// CtrlZ text is split into two literals because a hexadecimal escape would otherwise take in the
// digits 34 after it.
INSTANTIATE_TEST_SUITE_P(Files, ExistingFileTest,
                         testing::Values(ExistingCase{"CrLf", "123456\r\n", "123456"},
                                         ExistingCase{"NoBreak", "123456", "123456"},
                                         ExistingCase{"SeveralLines", "first\nsecond\n", "first"},
                                         ExistingCase{"LoneCr", "first\rsecond", "first"},
                                         ExistingCase{"TrailingSpaces", "12  \r\n", "12  "},
                                         ExistingCase{"Tab", "\t12\r\n", "\t12"},
                                         ExistingCase{"CtrlZ",
                                                      "12\x1A"
                                                      "34\r\n",
                                                      "12"},
                                         ExistingCase{"Empty", "", ""},
                                         ExistingCase{"EmptyLine", "\r\n1\r\n", ""},
                                         ExistingCase{"LongerThanABlock", std::string(100000, '7') + "\r\nx",
                                                      std::string(100000, '7')}),
                         test::CaseName());

struct FolderInTheWayCase {
    std::string name;
    bool throughLink;  // ConfigConsole.txt a link to a folder elsewhere
};

class FolderInTheWayTest : public testing::TestWithParam<FolderInTheWayCase> {};

TEST_P(FolderInTheWayTest, FailsAndLeavesNothingBehind)
{
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / StationIdFileName;
    // Listed in the sorted order of TempFolder::Names(), where capitals come before small letters,
    // so "elsewhere" can simply be added at the end.
    std::vector<std::string> names{StationIdFileName};
    if (GetParam().throughLink) {
        std::filesystem::create_directory(folder.Path() / "elsewhere");
        std::error_code error;
        std::filesystem::create_directory_symlink(folder.Path() / "elsewhere", file, error);
        // Creating links can need a privilege on Windows, so a refusal skips the test instead of
        // failing it.
        if (error) {
            GTEST_SKIP() << "cannot create links here: " << error.message();
        }
        names.push_back("elsewhere");
    } else {
        std::filesystem::create_directory(file);
    }
    ScriptedPrompt prompt{"123456"};

    // A folder under the file's name counts as no identifier, not as an error. That is why
    // ReadStationId goes on to ask once, and fails only afterwards, when it has to store the
    // answer.
    EXPECT_EQ(ReadExistingStationId(folder.Path()), std::nullopt);
    try {
        ReadStationId(folder.Path(), prompt.Function());
        ADD_FAILURE() << "no error";
    } catch (const StationError& error) {
        EXPECT_STREQ(error.what(), "Access denied");
    }
    EXPECT_EQ(prompt.calls, 1);
    EXPECT_EQ(folder.Names(), names);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(std::filesystem::is_symlink(file), GetParam().throughLink);
    // This follows a link, so it covers both rows: nothing was written into the folder itself or
    // into the one the link leads to.
    EXPECT_TRUE(std::filesystem::is_empty(file));
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderInTheWayTest,
                         testing::Values(FolderInTheWayCase{"Folder", false},
                                         FolderInTheWayCase{"LinkToAFolder", true}),
                         test::CaseName());

// A configuration kept in a synced or dotfiles folder and not written yet: missing, so
// asked for, then written there, the link staying.
TEST(StationIdTest, DanglingLinkGetsItsTargetWritten)
{
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "dotfiles");
    const std::filesystem::path file = folder.Path() / StationIdFileName;
    std::error_code error;
    // The target does not exist yet; a symbolic link can be created all the same.
    std::filesystem::create_symlink(folder.Path() / "dotfiles" / "vov.txt", file, error);
    if (error) {
        GTEST_SKIP() << "cannot create links here: " << error.message();
    }
    ScriptedPrompt prompt{"123456"};

    EXPECT_EQ(ReadExistingStationId(folder.Path()), std::nullopt);
    EXPECT_EQ(ReadStationId(folder.Path(), prompt.Function()), "123456");
    EXPECT_EQ(prompt.calls, 1);
    EXPECT_EQ(folder.Read("dotfiles/vov.txt"), "123456\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // Names() lists the top level only, so the new file inside dotfiles is checked by the Read
    // above and no stray file may appear beside the link.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{StationIdFileName, "dotfiles"}));

    EXPECT_EQ(ReadStationId(folder.Path(), prompt.Function()), "123456");
    EXPECT_EQ(prompt.calls, 1);
}

// A missing file gives nullopt, unlike an empty one, which gives "" in the table above. Without a
// prompt there is nothing to store, so the folder stays empty.
TEST(StationIdTest, ExistingIdIsNothingWhenMissingAndWritesNothing)
{
    test::TempFolder folder;
    EXPECT_EQ(ReadExistingStationId(folder.Path()), std::nullopt);
    EXPECT_TRUE(folder.Names().empty());
}

// The folder is not created on the way, and the error text differs from the "Access denied" of a
// folder in the file's place.
TEST(StationIdTest, MissingFolderFailsToCreate)
{
    test::TempFolder folder;
    ScriptedPrompt prompt{"1"};
    try {
        ReadStationId(folder.Path() / "absent", prompt.Function());
        ADD_FAILURE() << "no error";
    } catch (const StationError& error) {
        EXPECT_STREQ(error.what(), "Path not found");
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST(StationIdTest, LinksAreFollowed)
{
    test::TempFolder folder;
    const std::filesystem::path target = folder.Write("elsewhere.txt", "42\r\n");
    // Both links need the same file name, so the one to a folder goes into a subfolder of its own.
    std::filesystem::create_directory(folder.Path() / "sub");
    std::filesystem::create_directory(folder.Path() / "dir");
    std::error_code fileLink;
    std::error_code folderLink;
    std::filesystem::create_symlink(target, folder.Path() / StationIdFileName, fileLink);
    std::filesystem::create_directory_symlink(folder.Path() / "dir",
                                              folder.Path() / "sub" / StationIdFileName, folderLink);
    if (fileLink || folderLink) {
        GTEST_SKIP() << "cannot create links here";
    }
    EXPECT_EQ(ReadExistingStationId(folder.Path()), "42");
    EXPECT_EQ(ReadExistingStationId(folder.Path() / "sub"), std::nullopt);
}

}  // namespace
}  // namespace vov
